#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "desktop/PixelRuns.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

/// Stretched copies of pictures for SDL's software renderer, which blends a stretched copy one pixel at a
/// time: a plain stretch into a picture of its own, then a blended copy of that as it is, is six times
/// faster. A stretch asked for in two frames running is kept while it goes on being asked for, so a
/// picture that keeps its size is stretched once. Keeping costs more than a stretch (new memory, read back
/// with its runs), so a steady frame keeps only so much and leaves the rest to the frames after it.
class StretchCache {
public:
    /// What is stretched: part of a texture (by the engine texture's id and pixel version) to a size.
    struct Key {
        std::uint64_t texture = 0;
        std::uint64_t version = 0;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int wide = 0;
        int high = 0;
        bool operator==(const Key& other) const = default;
    };

    /// Stretches with `renderer`, which must outlive this object.
    explicit StretchCache(SDL_Renderer* renderer);
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    /// `source` of `texture` stretched to key.wide x key.high at the top left of the returned picture;
    /// null when it cannot be made. A picture not kept is only good until the next call. The renderer's
    /// target is left as it was.
    SDL_Texture* stretched(SDL_Texture* texture, const Key& key, const SDL_Rect& source);
    /// The RGBA8 pixels of the stretch `stretched` just gave for `key`, key.wide x key.high, top row first;
    /// null when they cannot be read. A kept stretch is read once; the others, every time.
    const std::uint8_t* pixels(const Key& key);
    /// The runs of a kept stretch's pixels, made with them; null for a stretch not kept or not read.
    const PixelRuns* runs(const Key& key);
    /// Lets go of the stretches the frame did not ask for.
    void endFrame();
    /// While set, a stretch is kept the first time it is asked for, however many: a frame that builds a
    /// scene, whose slowness nobody minds, takes on the work its next frames would do.
    void setKeepAtOnce(bool keep) { m_keepAtOnce = keep; }
    /// Stretches kept (for tests).
    std::size_t keptCount() const { return m_kept.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Kept {
        SDL_Texture* texture = nullptr;
        bool used = true;
        std::vector<std::uint8_t> pixels;  ///< read back when first asked for
        PixelRuns runs;
    };

    SDL_Texture* stretchInto(SDL_Texture* into, SDL_Texture* texture, const Key& key, const SDL_Rect& source);
    bool readBack(SDL_Texture* from, const Key& key, std::vector<std::uint8_t>& pixels);

    SDL_Renderer* m_renderer;
    SDL_Texture* m_scratch = nullptr;
    int m_scratchWide = 0;
    int m_scratchHigh = 0;
    std::vector<std::uint8_t> m_scratchPixels;
    std::unordered_map<Key, Kept, KeyHash> m_kept;
    std::size_t m_keptPixels = 0;
    std::size_t m_keptNowPixels = 0;  ///< kept during this frame
    bool m_keepAtOnce = false;
    std::unordered_set<Key, KeyHash> m_askedBefore;
    std::unordered_set<Key, KeyHash> m_askedNow;
};

}  // namespace desktop
