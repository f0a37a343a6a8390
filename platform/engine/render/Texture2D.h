#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

/// A picture's pixels as the renderers see them: a size in pixels, a unique id, and optionally an RGBA8
/// pixel buffer (row 0 is the top row). A texture without pixels still has its size, so headless runs and
/// tests can lay out and hit-test pictures without decoding anything.
class Texture2D : public Ref {
public:
    /// A texture of the given size without pixels.
    static Texture2D* create(int pixelsWide, int pixelsHigh);
    /// A texture holding a copy of `rgba` (pixelsWide * pixelsHigh * 4 bytes, not premultiplied);
    /// null when the buffer has the wrong size.
    static Texture2D* createWithPixels(int pixelsWide, int pixelsHigh, std::vector<std::uint8_t> rgba);
    /// A texture of the given size whose pixels `decode` makes when they are first asked for, so a run
    /// that draws nothing decodes nothing. What `decode` gives must hold pixelsWide * pixelsHigh * 4
    /// bytes; anything else leaves the texture without pixels.
    static Texture2D* createDeferred(int pixelsWide, int pixelsHigh,
                                     std::function<std::vector<std::uint8_t>()> decode);

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// Size in design units (one pixel is one unit).
    Size getContentSize() const;
    /// An id no other texture of this process has.
    std::uint64_t getId() const { return m_id; }
    /// The id of the newest texture made so far (ids grow; 0 before the first).
    static std::uint64_t getLastId();
    /// Grows whenever the pixels change, so a renderer knows to upload them again.
    std::uint64_t getVersion() const { return m_version; }
    /// True while the pixels of a deferred texture wait to be decoded.
    bool isDecodePending() const { return m_decode != nullptr; }
    /// Deferred textures of the process still waiting to be decoded. Decoding several at once, each on a
    /// thread of its own, is safe; one texture must not be decoded from two threads.
    static std::size_t getPendingDecodeCount();
    /// True when the texture has pixels, or will have them once asked for.
    bool hasPixels() const { return !m_pixels.empty() || m_decode != nullptr; }
    /// The RGBA8 pixels (decoded now if they were deferred), empty when the texture has none.
    const std::vector<std::uint8_t>& getPixels() const;
    /// Replaces size and pixels (an empty buffer drops them); false and unchanged when the buffer's size
    /// does not match.
    bool setPixels(int pixelsWide, int pixelsHigh, std::vector<std::uint8_t> rgba);
    /// True when the colour channels are already multiplied by alpha.
    bool hasPremultipliedAlpha() const { return m_premultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { m_premultipliedAlpha = premultiplied; }
    /// The file the texture was loaded from, or the cache key it was added under.
    const std::string& getPath() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }

    ~Texture2D() override;

private:
    Texture2D();

    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    std::uint64_t m_id = 0;
    std::uint64_t m_version = 0;
    bool m_premultipliedAlpha = false;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::function<std::vector<std::uint8_t>()> m_decode;  ///< pending until the pixels are needed
    std::string m_path;
};

}  // namespace engine
