#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

TEST_F(SdlRendererTest, UploadsTheGameStillHoldsForLaterOutliveTheirUnseenFrames) {
    auto* held = solid({255, 0, 0, 255});
    auto* gone = solid({0, 255, 0, 255});
    int asked = 0;
    renderer.setKeptTextures([&] {
        ++asked;
        return std::vector<const engine::Texture2D*>{held};
    });
    renderer.beginFrame({32, 24});
    quad(0, 0, 16, 24, held, Color4B::WHITE);
    quad(16, 0, 32, 24, gone, Color4B::WHITE);
    renderer.endFrame();
    for (int frame = 0; frame < 200; ++frame) {
        renderer.beginFrame({32, 24});
        renderer.endFrame();
    }
    EXPECT_EQ(renderer.cachedTextureCount(), 1u);
    // Asked only when something is about to go, not every frame.
    EXPECT_LE(asked, 3);

    renderer.setKeptTextures(nullptr);
    for (int frame = 0; frame < 200; ++frame) {
        renderer.beginFrame({32, 24});
        renderer.endFrame();
    }
    EXPECT_EQ(renderer.cachedTextureCount(), 0u);
    held->release();
    gone->release();
}

TEST_F(SdlRendererTest, ATextureMadeRoomForBeforeItsPixelsAreDecodedShowsThem) {
    auto* picture = engine::Texture2D::createDeferred(2, 2, [] {
        return std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    });
    picture->retain();
    renderer.prepareTexture(*picture);
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, picture, Color4B::WHITE);
    renderer.endFrame();
    expectNear(pixel(5, 5), {0, 0, 255, 255});
    EXPECT_EQ(renderer.cachedTextureCount(), 1u);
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

TEST_F(SdlRendererTest, APictureStretchedTheSameWayFrameAfterFrameShowsNewPixelsAtOnce) {
    // Not opaque, so it is blended, and the stretch is kept from the second frame on.
    auto* picture = solid({255, 0, 0, 204});
    for (int frame = 0; frame < 3; ++frame) {
        renderer.beginFrame({32, 24});
        quad(0, 0, 16, 12, picture, Color4B::WHITE);
        renderer.endFrame();
    }
    expectNear(pixel(5, 40), {204, 0, 0, 255});
    ASSERT_TRUE(picture->setPixels(2, 2, {0, 0, 255, 204, 0, 0, 255, 204, 0, 0, 255, 204, 0, 0, 255, 204}));
    renderer.beginFrame({32, 24});
    quad(0, 0, 16, 12, picture, Color4B::WHITE);
    renderer.endFrame();
    expectNear(pixel(5, 40), {0, 0, 204, 255});
    picture->release();
}

TEST_F(SdlRendererTest, RowsThatAreClearSolidOrNeitherDrawAsOneBlendedPictureWould) {
    // 16 rows each clear, solid green and half-transparent green, over blue.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 48; ++y) {
        const std::uint8_t alpha = y < 16 ? 0 : y < 32 ? 255 : 128;
        for (int x = 0; x < 64; ++x) {
            rgba.insert(rgba.end(), {0, 255, 0, alpha});
        }
    }
    auto* bands = engine::Texture2D::createWithPixels(64, 48, std::move(rgba));
    bands->retain();
    auto* blue = solid({0, 0, 255, 255});
    struct Case {
        const char* name;
        Color4B vertex;
        int size;  // in halves of the picture's size
        Color4B top, middle, bottom;
    };
    const Case cases[] = {
        {"as it is", Color4B::WHITE, 2, {0, 0, 255, 255}, {0, 255, 0, 255}, {0, 128, 127, 255}},
        {"half faded", {255, 255, 255, 128}, 2, {0, 0, 255, 255}, {0, 128, 127, 255}, {0, 64, 191, 255}},
        {"stretched to half its size",
         Color4B::WHITE,
         1,
         {0, 0, 255, 255},
         {0, 255, 0, 255},
         {0, 128, 127, 255}},
        {"stretched and faded",
         {255, 255, 255, 128},
         1,
         {0, 0, 255, 255},
         {0, 128, 127, 255},
         {0, 64, 191, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn at the top left; rows of pixels from the top: 8, 24 and 40 at full size.
        const float high = 12.0f * static_cast<float>(c.size);
        const int row = 4 * c.size;
        for (int frame = 0; frame < 3; ++frame) {  // a stretch is kept from the second frame on
            renderer.beginFrame({32, 24});
            quad(0, 0, 32, 24, blue, Color4B::WHITE);
            quad(0, 24 - high, 16.0f * static_cast<float>(c.size), 24, bands, c.vertex);
            renderer.endFrame();
            expectNear(pixel(10, row), c.top);
            expectNear(pixel(10, 3 * row), c.middle);
            expectNear(pixel(10, 5 * row), c.bottom);
        }
    }
    bands->release();
    blue->release();
}

TEST_F(SdlRendererTest, AFrameStartsBlackUnlessAnOpaquePictureCoversItWhole) {
    auto* red = solid({255, 0, 0, 255});
    auto* green = solid({0, 255, 0, 255});
    renderer.beginFrame({32, 24});
    quad(0, 0, 32, 24, red, Color4B::WHITE);
    renderer.endFrame();
    // A cover of all but a strip: the strip is black again, not the last frame's red.
    renderer.beginFrame({32, 24});
    quad(2, 0, 32, 24, green, Color4B::WHITE);
    renderer.endFrame();
    expectNear(pixel(1, 10), {0, 0, 0, 255});
    expectNear(pixel(10, 10), {0, 255, 0, 255});
    red->release();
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

// A 64x64 picture in four colours (top left red, top right green, bottom left blue, bottom right white), so
// a picture shows which part of it is drawn and which way round. SDL's triangles round texture coordinates
// to whole texels at the corners, so it has about as many texels as the shapes have pixels.
engine::Texture2D* quadrants() {
    const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, Color4B::WHITE};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B& c = colours[(y / 32) * 2 + x / 32];
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* texture = engine::Texture2D::createWithPixels(64, 64, std::move(rgba));
    texture->retain();
    return texture;
}

// A 64x64 picture whose red grows to the right and green downwards, four steps a texel.
engine::Texture2D* gradient() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128, 255});
        }
    }
    auto* texture = engine::Texture2D::createWithPixels(64, 64, std::move(rgba));
    texture->retain();
    return texture;
}

// A triangle batch in design units, drawn as the engine's nodes hand them over.
struct Shape {
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint16_t> indices;

    Shape moved(float dx, float dy) const {
        Shape copy = *this;
        for (engine::Vertex& v : copy.vertices) {
            v.x += dx;
            v.y += dy;
        }
        return copy;
    }
};

// The sprite's corners (bottom-left, bottom-right, top-left, top-right) turned by `degrees` about the centre.
Shape sprite(float x, float y, float w, float h, float degrees = 0.0f, bool flipX = false,
             bool flipY = false) {
    const float radians = degrees * 3.14159265f / 180.0f;
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    const auto at = [&](float px, float py, float u, float v) {
        const float dx = px - cx, dy = py - cy;
        return engine::Vertex{cx + dx * std::cos(radians) - dy * std::sin(radians),
                              cy + dx * std::sin(radians) + dy * std::cos(radians), flipX ? 1 - u : u,
                              flipY ? 1 - v : v, Color4B::WHITE};
    };
    return {{at(x, y, 0, 1), at(x + w, y, 1, 1), at(x, y + h, 0, 0), at(x + w, y + h, 1, 0)},
            {0, 1, 2, 2, 1, 3}};
}

// What clipping may not change: the target shows exactly the part of the shape that a target three times as
// large, around it, shows with nothing cut.
struct ClippingTest : SdlRendererTest {
    std::unique_ptr<desktop::SdlDisplay> wideDisplay = desktop::SdlDisplay::createOffscreen(192, 144);
    desktop::SdlRenderer wide{wideDisplay->renderer()};
    engine::Texture2D* texture = quadrants();

    void TearDown() override {
        texture->release();
        SdlRendererTest::TearDown();
    }

    static std::vector<std::uint8_t> pixels(desktop::SdlRenderer& from) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(from.readPixels(width, height, rgba));
        return rgba;
    }

    static void draw(desktop::SdlRenderer& into, engine::Size design, const Shape& shape,
                     const engine::Texture2D* picture) {
        into.setPresents(false);
        into.beginFrame(design);
        into.drawTriangles({picture, BlendFunc::ALPHA_NON_PREMULTIPLIED, shape.vertices.data(),
                            shape.vertices.size(), shape.indices.data(), shape.indices.size()});
        into.endFrame();
    }

    // Pixels of the small target whose colour the middle of the wide one shows nowhere within a pixel of the
    // same place. SDL rounds a cut piece's corners, texture coordinates and colours on its own, so an edge
    // may move by a pixel and a colour by a few steps; other texels or colours may not show.
    int misplacedPixels(const Shape& shape, const engine::Texture2D* picture) {
        return misplacedPixels(shape, shape, picture);
    }
    // The same against another shape drawn on the wide target.
    int misplacedPixels(const Shape& shape, const Shape& reference, const engine::Texture2D* picture) {
        draw(renderer, {32, 24}, shape, picture);
        draw(wide, {96, 72}, reference.moved(32, 24), picture);
        const std::vector<std::uint8_t> small = pixels(renderer);
        const std::vector<std::uint8_t> large = pixels(wide);
        const auto same = [&](std::size_t s, std::size_t l) {
            return std::abs(small[s] - large[l]) <= 8 && std::abs(small[s + 1] - large[l + 1]) <= 8 &&
                   std::abs(small[s + 2] - large[l + 2]) <= 8;
        };
        int misplaced = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const std::size_t s = (static_cast<std::size_t>(y) * 64 + x) * 4;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        found = same(s, (static_cast<std::size_t>(y + 48 + dy) * 192 + x + 64 + dx) * 4);
                    }
                }
                misplaced += found ? 0 : 1;
            }
        }
        return misplaced;
    }
};

TEST_F(ClippingTest, AQuadFarLargerThanTheTargetIsOneCopyOfTheTexelsThatShow) {
    // The picture twice the target's size, its centre (where its colours meet) in the middle of the target.
    draw(renderer, {32, 24}, sprite(16 - 64, 12 - 64, 128, 128), texture);
    EXPECT_EQ(renderer.drawCounts().copies, 1u);
    EXPECT_EQ(renderer.drawCounts().geometryCalls, 0u);
    expectNear(pixel(0, 0), {255, 0, 0, 255});
    expectNear(pixel(63, 0), {0, 255, 0, 255});
    expectNear(pixel(0, 47), {0, 0, 255, 255});
    expectNear(pixel(63, 47), {255, 255, 255, 255});
    expectNear(pixel(31, 23), {255, 0, 0, 255});
    expectNear(pixel(32, 24), {255, 255, 255, 255});
}

TEST_F(ClippingTest, QuadsHalfOffEachEdgeShowTheirVisibleHalfFlippedOrNot) {
    struct Case {
        const char* name;
        Shape shape;
    };
    const Case cases[] = {
        {"left", sprite(-5, 4, 10, 12)},
        {"right", sprite(27, 4, 10, 12)},
        {"bottom", sprite(8, -6, 10, 12)},
        {"top", sprite(8, 18, 10, 12)},
        {"left, flipped across", sprite(-5, 4, 10, 12, 0, true)},
        {"top, flipped upside down", sprite(8, 18, 10, 12, 0, false, true)},
        {"corner, both flips, scaled unevenly", sprite(-7.5f, -3.25f, 21, 9.5f, 0, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(misplacedPixels(c.shape, texture), 0);
        EXPECT_EQ(renderer.drawCounts().copies, 1u);
        EXPECT_EQ(renderer.drawCounts().geometryCalls, 0u);
    }
    // Flipped across, the quad's right half, which shows, holds the picture's left half: red above blue.
    draw(renderer, {32, 24}, sprite(-5, 4, 10, 12, 0, true), texture);
    expectNear(pixel(2, 22), {255, 0, 0, 255});
    expectNear(pixel(2, 34), {0, 0, 255, 255});
}

TEST_F(ClippingTest, TurnedAndSkewedQuadsAcrossTheEdgesShowWhatLiesInside) {
    // The picture's centre on the top-left corner: only its bottom-right quarter shows.
    const Shape turned = sprite(-6, 18, 12, 12, 30.0f);
    // Leaning to the right and cut by the left edge, flipped upside down.
    Shape skewed = sprite(-4, 4, 10, 14, 0.0f, false, true);
    skewed.vertices[2].x += 5;
    skewed.vertices[3].x += 5;
    // A corner a shade darker: the triangles are cut to the target one by one, and SDL draws them, so the
    // shapes drawn as one picture are held against SDL's own triangles.
    const auto shaded = [](Shape shape) {
        shape.vertices[0].color = {250, 250, 250, 255};
        return shape;
    };
    struct Case {
        const char* name;
        Shape shape;
        bool asOnePicture;
    };
    const Case cases[] = {
        {"turned", turned, true}, {"skewed", skewed, true}, {"shaded", shaded(turned), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(misplacedPixels(c.shape, shaded(c.shape), texture), 0);
        if (c.asOnePicture) {
            EXPECT_EQ(renderer.drawCounts().parallelograms, 1u);
            EXPECT_EQ(renderer.drawCounts().geometryCalls, 0u);
        } else {
            EXPECT_EQ(renderer.drawCounts().copies, 0u);
            EXPECT_EQ(renderer.drawCounts().geometryCalls, 1u);
            EXPECT_GT(renderer.drawCounts().clippedTriangles, 0u);
        }
    }
    draw(renderer, {32, 24}, turned, texture);
    expectNear(pixel(3, 3), {255, 255, 255, 255});
}

TEST_F(ClippingTest, AMeshPartlyOutsideKeepsItsColoursAndTexturesWhereItShows) {
    // A fan of four triangles with a colour per vertex, reaching past the right and bottom edges.
    Shape mesh{{{26, 2, 0.5f, 0.5f, {255, 255, 255, 255}},
                {40, 6, 1, 0.4f, {255, 0, 0, 255}},
                {30, -9, 0.7f, 1, {0, 255, 0, 255}},
                {18, -3, 0, 1, {0, 0, 255, 255}},
                {16, 10, 0, 0, {255, 255, 0, 255}},
                {36, 20, 1, 0, {0, 255, 255, 255}}},
               {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}};
    engine::Texture2D* smooth = gradient();
    EXPECT_EQ(misplacedPixels(mesh, smooth), 0);
    EXPECT_EQ(renderer.drawCounts().geometryCalls, 1u);
    EXPECT_GT(renderer.drawCounts().clippedTriangles, 0u);
    // Untextured, the colours alone.
    EXPECT_EQ(misplacedPixels(mesh, nullptr), 0);
    smooth->release();
}

TEST_F(ClippingTest, ABatchWhollyOutsideTheTargetMakesNoCall) {
    draw(renderer, {32, 24}, sprite(40, 4, 10, 10, 20.0f), texture);
    EXPECT_EQ(renderer.drawCounts().culledBatches, 1u);
    EXPECT_EQ(renderer.drawCounts().copies + renderer.drawCounts().geometryCalls, 0u);
    EXPECT_EQ(renderer.cachedTextureCount(), 0u);
}

}  // namespace

// Pictures blended straight into the picture in memory land exactly where and as SDL itself blends them:
// copies as they are, cut at the edges, stretched (before and after the stretch is kept) and turned, with
// a colour or opacity or without. The picture's rows hold clear, solid and half-clear runs, long and short.
TEST_F(SdlRendererTest, BlendsOnTheCanvasGiveSdlsOwnPixels) {
    const auto alphaAt = [](int x, int y) {
        if (x < 8 || (y > 50 && x > 30)) {
            return 0;
        }
        if ((x >= 8 && x < 11) || x >= 40 || y < 4) {
            return 255;
        }
        return (x * 7 + y * 3) % 256;
    };
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90,
                                     static_cast<std::uint8_t>(alphaAt(x, y))});
        }
    }
    auto* picture = engine::Texture2D::createWithPixels(64, 64, std::move(rgba));
    picture->retain();
    auto* backdrop = gradient();
    std::unique_ptr<desktop::SdlDisplay> canvasDisplay = desktop::SdlDisplay::createOffscreen(64, 48);
    desktop::SdlRenderer onCanvas{canvasDisplay->renderer()};
    onCanvas.setPresents(false);
    onCanvas.setCanvas(canvasDisplay->surface());
    struct Case {
        const char* name;
        Shape shape;
        Color4B colour;
    };
    const Case cases[] = {
        {"as it is, faded", sprite(4, 2, 32, 32), {255, 255, 255, 254}},
        {"cut at the edges", sprite(-10, -12, 32, 32), {255, 255, 255, 128}},
        {"coloured", sprite(2, 1, 32, 32), {200, 120, 40, 255}},
        {"stretched", sprite(3, 2, 21, 17), {255, 255, 255, 254}},
        {"stretched and cut", sprite(20, 10, 40, 30), {90, 255, 255, 200}},
        {"turned", sprite(6, 3, 20, 16, 30.0f), {255, 255, 255, 254}},
        {"plain", sprite(5, 5, 32, 32), Color4B::WHITE},
        {"plain, cut at the edges", sprite(-10, -12, 32, 32), Color4B::WHITE},
        {"plain, cut on the right", sprite(12, -20, 32, 64), Color4B::WHITE},
        {"plain, stretched", sprite(3, 2, 21, 17), Color4B::WHITE},
        {"plain, stretched and cut", sprite(20, 10, 40, 30), Color4B::WHITE},
        {"plain, turned", sprite(6, 3, 20, 16, 30.0f), Color4B::WHITE},
    };
    const Shape whole = sprite(0, 0, 32, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape = c.shape;
        for (engine::Vertex& v : shape.vertices) {
            v.color = c.colour;
        }
        for (int frame = 0; frame < 3; ++frame) {  // a stretch is kept from the second frame on
            std::vector<std::uint8_t> shown[2];
            desktop::SdlRenderer* both[2] = {&renderer, &onCanvas};
            for (int i = 0; i < 2; ++i) {
                both[i]->beginFrame({32, 24});
                both[i]->drawTriangles({backdrop, BlendFunc::ALPHA_NON_PREMULTIPLIED, whole.vertices.data(),
                                        whole.vertices.size(), whole.indices.data(), whole.indices.size()});
                both[i]->drawTriangles({picture, BlendFunc::ALPHA_NON_PREMULTIPLIED, shape.vertices.data(),
                                        shape.vertices.size(), shape.indices.data(), shape.indices.size()});
                both[i]->endFrame();
                int width = 0, height = 0;
                EXPECT_TRUE(both[i]->readPixels(width, height, shown[i]));
            }
            ASSERT_EQ(shown[0].size(), shown[1].size());
            int differing = 0;
            for (std::size_t i = 0; i < shown[0].size(); ++i) {
                differing += shown[0][i] != shown[1][i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << "frame " << frame;
        }
    }
    picture->release();
    backdrop->release();
}
