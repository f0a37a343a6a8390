/*
 * Pairs a texture with a rectangle of it, for sprites to show. The creators all end in
 * createWithTexture with a rectangle, which takes the reference that the destructor gives back;
 * loading by file goes through the texture cache first.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/services/TextureCache.h"

namespace engine {

SpriteFrame::~SpriteFrame() {
    safeRelease(m_texture);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    // A failed load passes null on, and createWithTexture answers null, hence the test below.
    SpriteFrame* frame = createWithTexture(TextureCache::getInstance()->addImage(file), rect);
    if (frame) {
        frame->m_fileName = file;
    }
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        return nullptr;
    }
    SpriteFrame* frame = createWithTexture(texture);
    frame->m_fileName = file;
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->m_texture = texture;
    frame->m_rect = rect;
    // Default name; the creators that take a file overwrite it with the requested name.
    frame->m_fileName = texture->getPath();
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, Rect{Vec2{}, texture->getContentSize()});
}

}  // namespace engine
