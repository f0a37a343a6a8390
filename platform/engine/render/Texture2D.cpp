/*
 * Creates textures with no pixels, with ready pixels or with a decoder that runs on the first
 * getPixels call. Two process-wide atomics back this: one hands out ids, the other counts the
 * textures that still hold a decoder. Every path that sets or drops m_decode has to adjust that
 * count in step.
 */
#include "engine/render/Texture2D.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_lastTextureId{0};

// The increment is atomic, so textures made on different threads get different ids; the first is
// 1, which leaves 0 to mean no texture.
std::uint64_t nextTextureId() {
    return ++g_lastTextureId;
}

std::atomic<std::size_t> g_pendingDecodes{0};

// Negative sides are rejected before the casts, which would turn them into huge values. Widening
// before multiplying avoids int overflow; a 2 x 3 picture needs 24 bytes.
bool sizeMatches(int wide, int high, const std::vector<std::uint8_t>& rgba) {
    return wide >= 0 && high >= 0 &&
           rgba.size() == static_cast<std::size_t>(wide) * static_cast<std::size_t>(high) * 4;
}
}  // namespace

Texture2D::Texture2D() : m_id(nextTextureId()) {}

// A texture destroyed before its pixels were asked for still counts as pending, so it is taken off
// here.
Texture2D::~Texture2D() {
    if (m_decode) {
        --g_pendingDecodes;
    }
}

std::size_t Texture2D::getPendingDecodeCount() {
    return g_pendingDecodes;
}

std::uint64_t Texture2D::getLastId() {
    return g_lastTextureId;
}

Texture2D* Texture2D::create(int pixelsWide, int pixelsHigh) {
    auto* texture = new Texture2D();
    texture->m_pixelsWide = pixelsWide > 0 ? pixelsWide : 0;
    texture->m_pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 0;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(int pixelsWide, int pixelsHigh, std::vector<std::uint8_t> rgba) {
    if (!sizeMatches(pixelsWide, pixelsHigh, rgba)) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->m_pixelsWide = pixelsWide;
    texture->m_pixelsHigh = pixelsHigh;
    texture->m_pixels = std::move(rgba);
    texture->autorelease();
    return texture;
}

// An empty decode function leaves a plain texture without pixels, and nothing is counted as
// pending.
Texture2D* Texture2D::createDeferred(int pixelsWide, int pixelsHigh,
                                     std::function<std::vector<std::uint8_t>()> decode) {
    Texture2D* texture = create(pixelsWide, pixelsHigh);
    texture->m_decode = std::move(decode);
    if (texture->m_decode) {
        ++g_pendingDecodes;
    }
    return texture;
}

const std::vector<std::uint8_t>& Texture2D::getPixels() const {
    if (m_decode) {
        // Taken out first, so a decoder that reads the texture sees it without pixels, not a loop.
        const auto decode = std::move(m_decode);
        // A moved-from std::function has no specified state, so it is cleared explicitly. The
        // count therefore drops when decoding starts, not when it ends, and a result of the wrong
        // size is not tried again.
        m_decode = nullptr;
        --g_pendingDecodes;
        std::vector<std::uint8_t> rgba = decode();
        if (sizeMatches(m_pixelsWide, m_pixelsHigh, rgba)) {
            m_pixels = std::move(rgba);
        }
    }
    return m_pixels;
}

Size Texture2D::getContentSize() const {
    return {static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)};
}

// An empty buffer passes with whatever size is given, so a texture can keep a size without pixels.
// A decoder still waiting is dropped, as its result would overwrite the new pixels.
bool Texture2D::setPixels(int pixelsWide, int pixelsHigh, std::vector<std::uint8_t> rgba) {
    if (!rgba.empty() && !sizeMatches(pixelsWide, pixelsHigh, rgba)) {
        return false;
    }
    m_pixelsWide = pixelsWide > 0 ? pixelsWide : 0;
    m_pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 0;
    m_pixels = std::move(rgba);
    if (m_decode) {
        m_decode = nullptr;
        --g_pendingDecodes;
    }
    ++m_version;
    return true;
}

}  // namespace engine
