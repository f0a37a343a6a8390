#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

/// A picture: a texture (or a rectangle of one) drawn over its content size, which is the picture's
/// size in pixels. The anchor is the centre. The flips mirror the picture only, not the scale or the
/// children.
class Sprite : public Node {
public:
    /// An empty sprite (no picture, size 0).
    static Sprite* create();
    /// The picture from the texture cache; null when it cannot load.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    /// Null when `texture` is null.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    /// Null when `frame` is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    /// Swaps the picture for the file's, whole; the content size follows. Keeps the old one when the file
    /// cannot load.
    void setTexture(const std::string& file);
    /// Swaps in the whole texture (null removes the picture).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    /// Shows a rectangle of the current texture; the content size becomes the rectangle's.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& file);
    /// The frame currently shown (a new frame object describing texture and rectangle).
    SpriteFrame* getSpriteFrame() const;
    /// The file of the picture shown ("" when it came from a bare texture).
    const std::string& getFileName() const { return m_fileName; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform,
              std::uint8_t displayedOpacity) override;

protected:
    Sprite();
    ~Sprite() override;

private:
    void replaceTexture(Texture2D* texture);

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    std::string m_fileName;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
