#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

/// A rectangle of a texture (in pixels) that a sprite can show.
class SpriteFrame : public Ref {
public:
    /// The rectangle of the picture loaded through the texture cache; null when it cannot load.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    /// The whole picture; null when it cannot load.
    static SpriteFrame* create(const std::string& file);
    /// Null when `texture` is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    /// The file the frame came from, or the texture's path.
    const std::string& getFileName() const { return m_fileName; }

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    std::string m_fileName;
};

}  // namespace engine
