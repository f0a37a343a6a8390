#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace desktop {

/// Blends a straight-alpha RGBA8 texel over an RGBA8 pixel to the very value SDL's software renderer gives
/// for a plain alpha-blended copy (no colour, no opacity).
inline void blendPlainPixel(const std::uint8_t* source, std::uint8_t* destination) {
    const unsigned alpha = source[3];
    if (alpha == 0) {
        return;
    }
    if (alpha == 255) {
        std::memcpy(destination, source, 4);
        return;
    }
    // Each product truncates by a shift of its own, and the alpha channel is weighed by 255: SDL's sums.
    const unsigned keep = 255 - alpha;
    destination[0] = static_cast<std::uint8_t>((source[0] * alpha >> 8) + (destination[0] * keep >> 8));
    destination[1] = static_cast<std::uint8_t>((source[1] * alpha >> 8) + (destination[1] * keep >> 8));
    destination[2] = static_cast<std::uint8_t>((source[2] * alpha >> 8) + (destination[2] * keep >> 8));
    destination[3] = static_cast<std::uint8_t>((alpha * 255 >> 8) + (destination[3] * keep >> 8));
}

/// blendPlainPixel over `count` texels and pixels.
void blendPlain(const std::uint8_t* source, std::uint8_t* destination, int count);

/// Each row of an RGBA8 picture as runs of fully transparent, fully opaque and other texels, so a plain
/// blend of it skips the first, copies the second and blends only the rest.
class PixelRuns {
public:
    PixelRuns() = default;
    PixelRuns(const std::uint8_t* rgba, int wide, int high);

    bool empty() const { return m_rowStarts.empty(); }
    /// Blends `wide` x `high` texels from column `x`, row `y` of `picture` (rows `pitch` bytes apart, the
    /// picture these runs were made from) onto `destination` as blendPlain does.
    void blend(const std::uint8_t* picture, int pitch, int x, int y, int wide, int high,
               std::uint8_t* destination, int destinationPitch) const;

private:
    enum Kind : std::uint8_t { Transparent, Opaque, Mixed };
    struct Run {
        int end = 0;  ///< the column after the run
        Kind kind = Mixed;
    };
    std::vector<std::uint32_t> m_rowStarts;  ///< where each row's runs begin in m_runs, and one more
    std::vector<Run> m_runs;
};

}  // namespace desktop
