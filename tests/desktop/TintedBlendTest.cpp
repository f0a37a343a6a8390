/*
 * Blends the same picture over the same background twice, once with SDL's software renderer and
 * once with the functions under test, and requires the results to match byte for byte. SdlCopy
 * owns the SDL side: a test builds it from the texels, checks that it is ready, then passes it a
 * background, a tint and its own result. The count of differing rows comes back, and zero means a
 * match. The inputs are laid out so that the texel's column gives a colour value and its row gives
 * the alpha.
 */
#include "desktop/TintedBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "desktop/PixelRuns.h"

namespace {

// One step for each value of a byte, so x and y can stand for colour and alpha directly. A smaller
// side would leave values untested.
constexpr int side = 256;

// A side x side picture copied by SDL's software renderer over what its canvas holds.
class SdlCopy {
public:
    // The members are initialised in the order they are declared below, not the order written
    // here. Each needs the one before it: the renderer draws into the surface and the texture
    // belongs to the renderer.
    explicit SdlCopy(const std::vector<std::uint8_t>& texels)
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32)),
          m_renderer(SDL_CreateSoftwareRenderer(m_surface)),
          m_texture(
              SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side)) {
        // The constructor cannot report failure, so it leaves the texture null and skips the
        // upload. Callers must ask ready() before they blend.
        if (m_texture != nullptr) {
            SDL_UpdateTexture(m_texture, nullptr, texels.data(), side * 4);
            // Without a blend mode the copy could overwrite the canvas instead of mixing with it.
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Releases in the reverse order of creation, since the renderer still refers to the surface
    // and the texture to the renderer.
    ~SdlCopy() {
        SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    // The object owns raw SDL handles, and a copy would destroy them a second time.
    SdlCopy(const SdlCopy&) = delete;
    SdlCopy& operator=(const SdlCopy&) = delete;

    // Checking the texture alone is enough, because SDL creates none without a renderer, and no
    // software renderer without a surface.
    bool ready() const { return m_texture != nullptr; }
    /// Blends the picture tinted by `tint` over `below`: the rows whose pixels differ from `ours`.
    int rowsDiffering(const std::vector<std::uint8_t>& below, engine::Color4B tint,
                      const std::vector<std::uint8_t>& ours) {
        SDL_LockSurface(m_surface);
        // Copied row by row because SDL may pad its rows: the surface steps by its pitch, while
        // `below` is packed at side * 4 = 1024 bytes a row.
        for (int y = 0; y < side; ++y) {
            std::memcpy(row(y), &below[y * side * 4], side * 4);
        }
        // The surface must be unlocked before the renderer draws into it.
        SDL_UnlockSurface(m_surface);
        // The modulation stays on the texture between calls, so colour and alpha are both set
        // again for each blend.
        SDL_SetTextureColorMod(m_texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(m_texture, tint.a);
        // Null rectangles mean the whole texture onto the whole canvas. Both are side x side, so
        // no scaling mixes neighbouring texels.
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        // SDL may queue draw commands. The flush makes it write the pixels before they are
        // compared.
        SDL_RenderFlush(m_renderer);
        int differing = 0;
        for (int y = 0; y < side; ++y) {
            // A row counts once however many of its pixels differ, so the result lies between 0
            // and 256.
            differing += std::memcmp(row(y), &ours[y * side * 4], side * 4) != 0 ? 1 : 0;
        }
        return differing;
    }

private:
    std::uint8_t* row(int y) const {
        return static_cast<std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    }

    SDL_Surface* m_surface;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture;
};

// Every texel value against every alpha over varied pixels, blended by SDL's software renderer and by us:
// any step that rounds differently changes a screenshot.
TEST(TintedBlendTest, GivesWhatSdlGivesForEveryTexelAlphaAndTint) {
    std::vector<std::uint8_t> texels(side * side * 4);
    std::vector<std::uint8_t> below(side * side * 4);
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* texel = &texels[(y * side + x) * 4];
            std::uint8_t* pixel = &below[(y * side + x) * 4];
            // Red is x and alpha is y, so the picture holds all 65,536 pairs of the two. Blue runs
            // the other way, and green is random.
            texel[0] = static_cast<std::uint8_t>(x);
            texel[1] = static_cast<std::uint8_t>(random());
            texel[2] = static_cast<std::uint8_t>(255 - x);
            texel[3] = static_cast<std::uint8_t>(y);
            for (int c = 0; c < 4; ++c) {
                pixel[c] = static_cast<std::uint8_t>(random());
            }
        }
    }
    SdlCopy sdl(texels);
    ASSERT_TRUE(sdl.ready());
    // The first three change opacity only, the fourth colour only, and the last both at once.
    const engine::Color4B tints[] = {
        {255, 255, 255, 254}, {255, 255, 255, 128}, {255, 255, 255, 0}, {200, 100, 50, 255}, {10, 20, 30, 77},
    };
    for (const engine::Color4B& tint : tints) {
        SCOPED_TRACE(testing::Message() << "tint " << int(tint.r) << " " << int(tint.g) << " " << int(tint.b)
                                        << " " << int(tint.a));
        // The blend works in place, so it gets a copy. SDL must start from the untouched
        // background.
        std::vector<std::uint8_t> ours = below;
        desktop::blendTinted(texels.data(), side * 4, ours.data(), side * 4, side, side, tint);
        EXPECT_EQ(sdl.rowsDiffering(below, tint, ours), 0);
    }
}

// A plain blend (no colour, no opacity) rounds its own way in SDL: every texel channel against every alpha
// over every value below, and every alpha over every alpha below.
TEST(TintedBlendTest, PlainBlendGivesWhatSdlGivesForEveryTexelAlphaAndPixel) {
    std::vector<std::uint8_t> texels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* texel = &texels[(y * side + x) * 4];
            texel[0] = static_cast<std::uint8_t>(x);
            texel[1] = static_cast<std::uint8_t>(255 - x);
            // Wraps at 256, but as 7 is odd the row still takes each byte value once, in another
            // order than red.
            texel[2] = static_cast<std::uint8_t>(x * 7);
            texel[3] = static_cast<std::uint8_t>(y);
        }
    }
    SdlCopy sdl(texels);
    ASSERT_TRUE(sdl.ready());
    std::vector<std::uint8_t> below(side * side * 4);
    int differing = 0;
    for (int value = 0; value < 256; ++value) {
        for (int i = 0; i < side * side; ++i) {
            std::uint8_t* pixel = &below[static_cast<std::size_t>(i) * 4];
            // One value fills the whole channel, so a single pass sets it against each pair of
            // texel colour and alpha. The outer loop then does this for the 256 values.
            pixel[0] = pixel[1] = static_cast<std::uint8_t>(value);
            pixel[2] = static_cast<std::uint8_t>(255 - value);
            // i % side is the column, so each row meets every alpha below. With value 20 and
            // column 10 the sum is 270, which wraps to 14.
            pixel[3] = static_cast<std::uint8_t>(value * 13 + i % side);
        }
        std::vector<std::uint8_t> ours = below;
        desktop::blendPlain(texels.data(), ours.data(), side * side);
        differing += sdl.rowsDiffering(below, engine::Color4B::WHITE, ours);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
