#include "desktop/TintedBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Every texel value against every alpha over varied pixels, blended by SDL's software renderer and by us:
// any step that rounds differently changes a screenshot.
TEST(TintedBlendTest, GivesWhatSdlGivesForEveryTexelAlphaAndTint) {
    constexpr int side = 256;
    std::vector<std::uint8_t> texels(side * side * 4);
    std::vector<std::uint8_t> below(side * side * 4);
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* texel = &texels[(y * side + x) * 4];
            std::uint8_t* pixel = &below[(y * side + x) * 4];
            texel[0] = static_cast<std::uint8_t>(x);
            texel[1] = static_cast<std::uint8_t>(random());
            texel[2] = static_cast<std::uint8_t>(255 - x);
            texel[3] = static_cast<std::uint8_t>(y);
            for (int c = 0; c < 4; ++c) {
                pixel[c] = static_cast<std::uint8_t>(random());
            }
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    ASSERT_NE(texture, nullptr);
    SDL_UpdateTexture(texture, nullptr, texels.data(), side * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const engine::Color4B tints[] = {
        {255, 255, 255, 254}, {255, 255, 255, 128}, {255, 255, 255, 0}, {200, 100, 50, 255}, {10, 20, 30, 77},
    };
    for (const engine::Color4B& tint : tints) {
        SCOPED_TRACE(testing::Message() << "tint " << int(tint.r) << " " << int(tint.g) << " " << int(tint.b)
                                        << " " << int(tint.a));
        SDL_LockSurface(surface);
        for (int y = 0; y < side; ++y) {
            std::copy_n(&below[y * side * 4], side * 4,
                        static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        }
        SDL_UnlockSurface(surface);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);

        std::vector<std::uint8_t> ours = below;
        desktop::blendTinted(texels.data(), side * 4, ours.data(), side * 4, side, side, tint);
        int differing = 0;
        for (int y = 0; y < side; ++y) {
            const auto* theirs = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int i = 0; i < side * 4; ++i) {
                differing += theirs[i] != ours[y * side * 4 + i] ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
