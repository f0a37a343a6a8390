#include <gtest/gtest.h>

#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;

// A 64x48 picture showing a 32x24 design space: every design unit is 2x2 pixels.
struct SdlRendererTest : ::testing::Test {
    std::unique_ptr<desktop::SdlDisplay> display = desktop::SdlDisplay::createOffscreen(64, 48);
    desktop::SdlRenderer renderer{display->renderer()};

    void SetUp() override { renderer.setPresents(false); }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    void quad(float x0, float y0, float x1, float y1, const engine::Texture2D* texture, Color4B colour,
              BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        const engine::Vertex v[4] = {
            {x0, y0, 0, 1, colour}, {x1, y0, 1, 1, colour}, {x1, y1, 1, 0, colour}, {x0, y1, 0, 0, colour}};
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        renderer.drawTriangles({texture, blend, v, 4, indices, 6});
    }

    Color4B pixel(int x, int y) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer.readPixels(width, height, rgba));
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    static engine::Texture2D* solid(Color4B c, bool premultiplied = false) {
        auto* texture = engine::Texture2D::createWithPixels(
            2, 2, {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a});
        texture->retain();
        texture->setPremultipliedAlpha(premultiplied);
        return texture;
    }
};

void expectNear(Color4B actual, Color4B expected) {
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
}

TEST_F(SdlRendererTest, StretchesTheDesignSpaceOverTheOutputWithYUp) {
    auto* red = solid({255, 0, 0, 255});
    renderer.beginFrame({32, 24});
    quad(0, 0, 16, 12, red, Color4B::WHITE);  // bottom-left quarter of the design space
    renderer.endFrame();
    expectNear(pixel(1, 47), {255, 0, 0, 255});
    expectNear(pixel(31, 24), {255, 0, 0, 255});
    expectNear(pixel(33, 24), {0, 0, 0, 255});
    expectNear(pixel(31, 22), {0, 0, 0, 255});
    red->release();
}

TEST_F(SdlRendererTest, ColourOpacityAndBlendModesCombineAsPicturesParticlesAndSkeletonsNeed) {
    struct Case {
        const char* name;
        Color4B under;  // drawn first, opaque
        Color4B texel;
        bool premultipliedTexture;
        Color4B vertex;
        BlendFunc blend;
        Color4B expected;
    };
    const Case cases[] = {
        {"opaque picture",
         {0, 0, 255, 255},
         {0, 255, 0, 255},
         false,
         Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED,
         {0, 255, 0, 255}},
        {"half opacity",
         {0, 0, 0, 255},
         {255, 255, 255, 255},
         false,
         {255, 255, 255, 128},
         BlendFunc::ALPHA_NON_PREMULTIPLIED,
         {128, 128, 128, 255}},
        {"tinted",
         {0, 0, 0, 255},
         {255, 255, 255, 255},
         false,
         {255, 0, 0, 255},
         BlendFunc::ALPHA_NON_PREMULTIPLIED,
         {255, 0, 0, 255}},
        {"half-transparent texel",
         {0, 0, 255, 255},
         {255, 0, 0, 128},
         false,
         Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED,
         {128, 0, 127, 255}},
        {"premultiplied page",
         {0, 0, 0, 255},
         {128, 0, 0, 128},
         true,
         Color4B::WHITE,
         BlendFunc::ALPHA_PREMULTIPLIED,
         {128, 0, 0, 255}},
        {"premultiplied colour",
         {0, 0, 0, 255},
         {255, 255, 255, 255},
         true,
         {64, 64, 64, 128},
         BlendFunc::ALPHA_PREMULTIPLIED,
         {64, 64, 64, 255}},
        {"additive",
         {100, 0, 0, 255},
         {100, 100, 0, 255},
         false,
         Color4B::WHITE,
         BlendFunc::ADDITIVE,
         {200, 100, 0, 255}},
        {"disabled",
         {0, 0, 255, 255},
         {255, 0, 0, 0},
         false,
         Color4B::WHITE,
         BlendFunc::DISABLE,
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* under = solid(c.under);
        auto* over = solid(c.texel, c.premultipliedTexture);
        renderer.beginFrame({32, 24});
        quad(0, 0, 32, 24, under, Color4B::WHITE);
        quad(0, 0, 32, 24, over, c.vertex, c.blend);
        renderer.endFrame();
        expectNear(pixel(10, 10), c.expected);
        under->release();
        over->release();
    }
}

TEST_F(SdlRendererTest, TrianglesWithoutPixelsDrawTheirColourAndBadIndicesAreDropped) {
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, nullptr, {0, 0, 200, 255});
    const engine::Vertex v[3] = {
        {0, 0, 0, 0, Color4B::WHITE}, {32, 0, 0, 0, Color4B::WHITE}, {0, 24, 0, 0, Color4B::WHITE}};
    const std::uint16_t bad[3] = {0, 1, 7};
    renderer.drawTriangles({nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, 3, bad, 3});
    renderer.endFrame();
    expectNear(pixel(2, 46), {0, 0, 200, 255});
}

TEST_F(SdlRendererTest, NewPixelsAreUploadedAgainAndUnusedTexturesLetGo) {
    auto* picture = solid({255, 0, 0, 255});
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, picture, Color4B::WHITE);
    renderer.endFrame();
    expectNear(pixel(5, 5), {255, 0, 0, 255});

    ASSERT_TRUE(picture->setPixels(1, 1, {0, 255, 0, 255}));
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, picture, Color4B::WHITE);
    renderer.endFrame();
    expectNear(pixel(5, 5), {0, 255, 0, 255});
    EXPECT_EQ(renderer.cachedTextureCount(), 1u);

    for (int frame = 0; frame < 200; ++frame) {
        renderer.beginFrame({32, 24});
        renderer.endFrame();
    }
    EXPECT_EQ(renderer.cachedTextureCount(), 0u);
    picture->release();
}

TEST_F(SdlRendererTest, DrawingIntoATextureLeavesItsPixelsThereAndTheFrameUntouched) {
    auto* target = engine::Texture2D::create(4, 4);
    target->retain();
    auto* green = solid({0, 255, 0, 255});
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, nullptr, {200, 0, 0, 255});
    renderer.beginTarget(target, true, {0, 0, 1, 1});
    quad(0, 0, 2, 4, green, Color4B::WHITE);  // left half of the target
    renderer.endTarget();
    renderer.endFrame();

    ASSERT_TRUE(target->hasPixels());
    const auto& px = target->getPixels();
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin() + 12, px.begin() + 16)),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
    expectNear(pixel(5, 5), {200, 0, 0, 255});
    target->release();
    green->release();
}

TEST_F(SdlRendererTest, WhatIsDrawnIntoATextureThatCannotBeMadeLandsNowhere) {
    auto* empty = engine::Texture2D::create(0, 0);
    empty->retain();
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, nullptr, {200, 0, 0, 255});
    renderer.beginTarget(empty, true, {0, 0, 1, 1});
    quad(0, 0, 32, 24, nullptr, {0, 200, 0, 255});
    renderer.endTarget();
    quad(0, 0, 16, 12, nullptr, {0, 0, 200, 255});
    renderer.endFrame();
    expectNear(pixel(50, 10), {200, 0, 0, 255});
    expectNear(pixel(10, 40), {0, 0, 200, 255});
    empty->release();
}

}  // namespace
