#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/services/Image.h"

namespace engine {

class Sprite;
class Texture2D;

/// Draws node trees into a picture of its own, in software, whatever renderer shows the screen, so a
/// screenshot looks the same headless and in a window. One pixel is one design unit; y goes up as on
/// the screen. The node shows the picture through a centred sprite child.
class RenderTexture : public Node {
public:
    /// A transparent picture of `width` x `height` pixels; null when either side is not positive or
    /// the picture would be too large.
    static RenderTexture* create(int width, int height);

    /// Starts drawing into the picture, clearing it to transparent black.
    void begin();
    /// Starts drawing into the picture, clearing it to the colour (components 0 to 1).
    void beginWithClear(float red, float green, float blue, float alpha);
    /// Draws the node and its visible descendants as the screen places them (through the node's parents'
    /// transforms), at full opacity for the node itself. Only between `begin` and `end`.
    void drawNode(Node* node);
    /// Finishes drawing; the picture's pixels are then in the texture.
    void end();

    /// The picture, right way up (the top row first) when `flipImage` is set, bottom row first otherwise.
    Image newImage(bool flipImage = true) const;
    /// Saves the picture as PNG (RGB unless `withAlpha`) through a temporary file renamed over the target.
    /// A relative name goes into the writable folder; a full path is used as it is. Reports success.
    bool saveToFile(const std::string& fileName, bool withAlpha = false);

    Texture2D* getTexture() const { return m_texture; }
    Sprite* getSprite() const { return m_sprite; }

protected:
    RenderTexture();
    ~RenderTexture() override;

private:
    class Rasterizer;

    bool initWithSize(int width, int height);

    std::unique_ptr<Rasterizer> m_rasterizer;
    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    bool m_drawing = false;
};

}  // namespace engine
