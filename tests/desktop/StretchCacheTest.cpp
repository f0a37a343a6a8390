#include "desktop/StretchCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Stretches of one 2x2 picture with SDL's software renderer, frame by frame.
class StretchCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_surface, nullptr);
        ASSERT_NE(m_renderer, nullptr);
        ASSERT_NE(m_texture, nullptr);
        const std::vector<std::uint8_t> red(16, 200);
        SDL_UpdateTexture(m_texture, nullptr, red.data(), 8);
    }
    void TearDown() override {
        m_cache.reset();
        SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }

    // One frame asking for the picture stretched to each of `sides` (squares).
    void frame(const std::vector<int>& sides) {
        for (const int side : sides) {
            const desktop::StretchCache::Key key{1, 1, 0, 0, 2, 2, side, side};
            const SDL_Rect source{0, 0, 2, 2};
            ASSERT_NE(m_cache->stretched(m_texture, key, source), nullptr);
        }
        m_cache->endFrame();
    }

    SDL_Surface* m_surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    SDL_Texture* m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    std::unique_ptr<desktop::StretchCache> m_cache = std::make_unique<desktop::StretchCache>(m_renderer);
};

TEST_F(StretchCacheTest, AStretchIsKeptFromItsSecondFrameAndLetGoWhenNoLongerAsked) {
    frame({40});
    EXPECT_EQ(m_cache->keptCount(), 0u);
    frame({40});
    EXPECT_EQ(m_cache->keptCount(), 1u);
    frame({});
    EXPECT_EQ(m_cache->keptCount(), 0u);
}

TEST_F(StretchCacheTest, AFrameThatBuildsASceneKeepsEveryStretchAtOnce) {
    m_cache->setKeepAtOnce(true);
    frame({40, 41, 600, 700});
    EXPECT_EQ(m_cache->keptCount(), 4u);
}

TEST_F(StretchCacheTest, ASteadyFrameKeepsAboutAScreensPixelsAndLeavesTheRestToTheNext) {
    // 490,000 pixels each: two fit a frame's share, the third waits a frame.
    frame({700, 701, 702});
    frame({700, 701, 702});
    EXPECT_EQ(m_cache->keptCount(), 2u);
    frame({700, 701, 702});
    EXPECT_EQ(m_cache->keptCount(), 3u);
    // One larger than the share is still kept, alone in its frame.
    frame({1100});
    frame({1100});
    EXPECT_EQ(m_cache->keptCount(), 1u);
}

}  // namespace
