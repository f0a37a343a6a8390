/*
 * Blends a tinted picture over pixels in whole-number arithmetic, row by row, with both pitches
 * free to exceed the width drawn.
 */
#include "desktop/TintedBlend.h"

namespace desktop {

void blendTinted(const std::uint8_t* source, int sourcePitch, std::uint8_t* destination, int destinationPitch,
                 int wide, int high, engine::Color4B tint) {
    const unsigned r = tint.r;
    const unsigned g = tint.g;
    const unsigned b = tint.b;
    const unsigned a = tint.a;
    for (int y = 0; y < high; ++y) {
        const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * sourcePitch;
        std::uint8_t* to = destination + static_cast<std::ptrdiff_t>(y) * destinationPitch;
        for (int x = 0; x < wide; ++x, from += 4, to += 4) {
            // Each step truncates, as SDL does: tint, then premultiply, then blend.
            const unsigned alpha = from[3] * a / 255;
            if (alpha == 0) {
                continue;  // leaves the pixel as it was
            }
            const unsigned keep = 255 - alpha;
            // The two terms are at most alpha and 255 - alpha, so the sum fits a byte. Texel 200,
            // tint 128, alpha 128 over 100: 200 * 128 / 255 = 100, then 100 * 128 / 255 = 50, plus
            // 127 * 100 / 255 = 49, gives 99.
            to[0] = static_cast<std::uint8_t>(from[0] * r / 255 * alpha / 255 + keep * to[0] / 255);
            to[1] = static_cast<std::uint8_t>(from[1] * g / 255 * alpha / 255 + keep * to[1] / 255);
            to[2] = static_cast<std::uint8_t>(from[2] * b / 255 * alpha / 255 + keep * to[2] / 255);
            to[3] = static_cast<std::uint8_t>(alpha + keep * to[3] / 255);
        }
    }
}

}  // namespace desktop
