/*
 * Hands out stretched copies of pictures, either kept from frame to frame or drawn into one shared
 * scratch texture. A request looks among the kept stretches first, then decides by last frame's
 * requests and two pixel budgets whether to keep a new one, and otherwise overwrites the scratch.
 * The pixels and runs are read back only when asked for, right after the stretch they belong to.
 * The end of each frame drops what went unasked and turns this frame's requests into the next
 * frame's candidates for keeping.
 */
#include "desktop/StretchCache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

namespace desktop {

namespace {

// Enough for every picture of a busy screen at a stretched size, 16 MB.
constexpr std::size_t keptPixelBudget = std::size_t(4) << 20;
// What a steady frame keeps at most, beyond its first keep: about a screen's pixels.
constexpr std::size_t keptPerFrameBudget = std::size_t(1) << 20;

}  // namespace

std::size_t StretchCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash =
        std::hash<std::uint64_t>()(key.texture) ^ (std::hash<std::uint64_t>()(key.version) << 1);
    // Multiplying before each part is mixed in makes the order count, so keys with x and y swapped
    // generally hash apart.
    for (const int part : {key.x, key.y, key.w, key.h, key.wide, key.high}) {
        hash = hash * 1000003u ^ std::hash<int>()(part);
    }
    return hash;
}

StretchCache::StretchCache(SDL_Renderer* renderer) : m_renderer(renderer) {}

StretchCache::~StretchCache() {
    for (auto& [key, kept] : m_kept) {
        SDL_DestroyTexture(kept.texture);
    }
    if (m_scratch != nullptr) {
        SDL_DestroyTexture(m_scratch);
    }
}

SDL_Texture* StretchCache::stretched(SDL_Texture* texture, const Key& key, const SDL_Rect& source) {
    if (const auto found = m_kept.find(key); found != m_kept.end()) {
        found->second.used = true;
        return found->second.texture;
    }
    const std::size_t pixels = static_cast<std::size_t>(key.wide) * static_cast<std::size_t>(key.high);
    // The first keep of a steady frame passes whatever its size, or a picture above the per-frame
    // budget would never be kept by one. With 1,048,576 pixels a frame, a first stretch of 600,000
    // is kept, and a second of the same size makes 1,200,000 and waits.
    const bool keepNow =
        m_keepAtOnce || (m_askedBefore.count(key) != 0 &&
                         (m_keptNowPixels == 0 || m_keptNowPixels + pixels <= keptPerFrameBudget));
    // The total budget holds even when keeping at once; a stretch that would exceed it goes
    // through the scratch.
    if (keepNow && m_keptPixels + pixels <= keptPixelBudget) {
        SDL_Texture* kept = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                              key.wide, key.high);
        if (kept != nullptr && stretchInto(kept, texture, key, source) != nullptr) {
            m_kept[key] = {kept, true, {}, {}};
            m_keptPixels += pixels;
            m_keptNowPixels += pixels;
            return kept;
        }
        if (kept != nullptr) {
            SDL_DestroyTexture(kept);
        }
    }
    // Also reached when keeping was refused or failed, so the key can be tried again next frame.
    m_askedNow.insert(key);
    if (m_scratch == nullptr || m_scratchWide < key.wide || m_scratchHigh < key.high) {
        if (m_scratch != nullptr) {
            SDL_DestroyTexture(m_scratch);
        }
        // Each side only grows, so wide and tall pictures in turn don't remake the scratch: 200x50
        // followed by 100x80 gives 200x80, which then fits both.
        m_scratchWide = std::max(m_scratchWide, key.wide);
        m_scratchHigh = std::max(m_scratchHigh, key.high);
        m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                      m_scratchWide, m_scratchHigh);
    }
    return m_scratch != nullptr ? stretchInto(m_scratch, texture, key, source) : nullptr;
}

// Draws by making `into` the render target for a moment, and puts the former target back on both
// ways out. The source texture keeps the blend mode and modulation set here, so a caller drawing
// it directly must set its own.
SDL_Texture* StretchCache::stretchInto(SDL_Texture* into, SDL_Texture* texture, const Key& key,
                                       const SDL_Rect& source) {
    SDL_Texture* const target = SDL_GetRenderTarget(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, into) != 0) {
        SDL_SetRenderTarget(m_renderer, target);
        return nullptr;
    }
    // A plain stretch: no blend, no colour.
    const SDL_Rect whole{0, 0, key.wide, key.high};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(m_renderer, texture, &source, &whole);
    SDL_SetRenderTarget(m_renderer, target);
    return into;
}

const std::uint8_t* StretchCache::pixels(const Key& key) {
    if (const auto found = m_kept.find(key); found != m_kept.end()) {
        Kept& kept = found->second;
        // Empty pixels mean "not read yet", which is why a failed read clears the buffer that
        // readBack has already sized.
        if (kept.pixels.empty() && !readBack(kept.texture, key, kept.pixels)) {
            kept.pixels.clear();
            return nullptr;
        }
        return kept.pixels.data();
    }
    // The scratch holds just the latest stretch, and nothing checks that it is the one `key`
    // names.
    return m_scratch != nullptr && readBack(m_scratch, key, m_scratchPixels) ? m_scratchPixels.data()
                                                                             : nullptr;
}

const PixelRuns* StretchCache::runs(const Key& key) {
    const auto found = m_kept.find(key);
    // The call to pixels fills kept.pixels, which the runs are built from, and adds nothing to the
    // map, so `found` stays valid.
    if (found == m_kept.end() || pixels(key) == nullptr) {
        return nullptr;
    }
    Kept& kept = found->second;
    if (kept.runs.empty()) {
        kept.runs = PixelRuns(kept.pixels.data(), key.wide, key.high);
    }
    return &kept.runs;
}

bool StretchCache::readBack(SDL_Texture* from, const Key& key, std::vector<std::uint8_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(key.wide) * static_cast<std::size_t>(key.high) * 4);
    SDL_Texture* const target = SDL_GetRenderTarget(m_renderer);
    // Only the top left part is read, as the scratch may be larger than the stretch.
    const SDL_Rect whole{0, 0, key.wide, key.high};
    const bool read =
        SDL_SetRenderTarget(m_renderer, from) == 0 &&
        SDL_RenderReadPixels(m_renderer, &whole, SDL_PIXELFORMAT_RGBA32, pixels.data(), key.wide * 4) == 0;
    SDL_SetRenderTarget(m_renderer, target);
    return read;
}

// To be called once a frame: it clears the marks it goes by, so a second call with no requests
// between would drop every kept stretch.
void StretchCache::endFrame() {
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            m_keptPixels -=
                static_cast<std::size_t>(it->first.wide) * static_cast<std::size_t>(it->first.high);
            it = m_kept.erase(it);
        }
    }
    m_askedBefore.swap(m_askedNow);
    m_askedNow.clear();
    m_keptNowPixels = 0;
}

}  // namespace desktop
