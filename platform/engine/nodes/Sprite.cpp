/*
 * Shows a rectangle of a texture as a quad of two triangles. The creators and setters end in
 * replaceTexture, which manages the reference, and setTextureRect, which stores the rectangle and
 * makes the content size follow it. draw then combines the two: the rectangle picks the part of
 * the texture, the content size and world transform place the corners. m_fileName has to be kept
 * in step with the texture by each path that changes it.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {
// The triangles share the diagonal from bottom-right to top-left and have the same winding, given
// the corner order used in draw.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite::~Sprite() {
    safeRelease(m_texture);
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture);
    // Replaces the texture's own path, which initWithTexture stored, with the name the caller
    // asked for.
    sprite->m_fileName = file;
    return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture, rect);
    sprite->m_fileName = file;
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, Rect{Vec2{}, texture->getContentSize()});
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto* sprite = new Sprite();
    if (!sprite->initWithTexture(texture, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    Sprite* sprite = createWithTexture(frame->getTexture(), frame->getRect());
    if (sprite) {
        sprite->m_fileName = frame->getFileName();
    }
    return sprite;
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) {
        return false;
    }
    replaceTexture(texture);
    m_fileName = texture ? texture->getPath() : std::string();
    setTextureRect(rect);
    return true;
}

// Holds one reference to the current texture. The new one is retained before the old one is
// released, so releasing the old cannot take the new one down with it.
void Sprite::replaceTexture(Texture2D* texture) {
    if (texture == m_texture) {
        return;
    }
    safeRetain(texture);
    safeRelease(m_texture);
    m_texture = texture;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        return;
    }
    setTexture(texture);
    // Must follow setTexture, which overwrites the name with the texture's path.
    m_fileName = file;
}

void Sprite::setTexture(Texture2D* texture) {
    replaceTexture(texture);
    m_fileName = texture ? texture->getPath() : std::string();
    // Without a texture the rectangle and content size become zero, so no stale size remains after
    // the picture is removed.
    setTextureRect(texture ? Rect{Vec2{}, texture->getContentSize()} : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    // A content size set separately afterwards stretches the picture, since draw takes the corners
    // from it and the texture coordinates from m_rect.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    replaceTexture(frame->getTexture());
    m_fileName = frame->getFileName();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& file) {
    // When the file cannot load, the frame is null and the overload above leaves the sprite as it
    // was.
    setSpriteFrame(SpriteFrame::create(file));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Gives null for a sprite without a texture. The new frame does not carry the flips.
    SpriteFrame* frame = SpriteFrame::createWithTexture(m_texture, m_rect);
    return frame;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, std::uint8_t displayedOpacity) {
    if (m_texture == nullptr || getContentSize().width == 0.0f || getContentSize().height == 0.0f) {
        return;
    }
    const float texWide = static_cast<float>(m_texture->getPixelsWide());
    const float texHigh = static_cast<float>(m_texture->getPixelsHigh());
    // Turns the pixel rectangle into fractions of the texture: x 32 and width 64 in a texture 128
    // wide give 0.25 and 0.75. The size test avoids dividing by zero.
    float left = texWide > 0 ? m_rect.getMinX() / texWide : 0.0f;
    float right = texWide > 0 ? m_rect.getMaxX() / texWide : 1.0f;
    float top = texHigh > 0 ? m_rect.getMinY() / texHigh : 0.0f;
    float bottom = texHigh > 0 ? m_rect.getMaxY() / texHigh : 1.0f;
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite's position
    // and children are unaffected.
    if (m_flippedX) {
        std::swap(left, right);
    }
    if (m_flippedY) {
        std::swap(top, bottom);
    }
    const Color4B color{getColor(), displayedOpacity};
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // Corners: bottom-left, bottom-right, top-left, top-right.
    const Vec2 bl = world.apply(Vec2{0.0f, 0.0f});
    const Vec2 br = world.apply(Vec2{w, 0.0f});
    const Vec2 tl = world.apply(Vec2{0.0f, h});
    const Vec2 tr = world.apply(Vec2{w, h});
    // The bottom corners take the rectangle's larger y, because y grows downwards in the texture
    // and upwards in the node.
    const Vertex vertices[4] = {
        {bl.x, bl.y, left, bottom, color},
        {br.x, br.y, right, bottom, color},
        {tl.x, tl.y, left, top, color},
        {tr.x, tr.y, right, top, color},
    };
    // The batch points at the local vertices array, so its pointers are valid only until this
    // method returns.
    TriangleBatch batch;
    batch.texture = m_texture;
    batch.blend = m_blend;
    batch.vertices = vertices;
    batch.vertexCount = 4;
    batch.indices = kQuadIndices;
    batch.indexCount = 6;
    renderer.drawTriangles(batch);
}

}  // namespace engine
