/*
 * Draws a small scene into a RenderTexture and compares single pixels with colours worked out by
 * hand, then saves the picture and reads it back. The fixture builds and runs the scene, and shoot
 * does the begin, draw, end and read-back that the drawing tests share. Scene positions count y
 * from the bottom while the flipped image counts rows from the top, so in these 48 rows a point at
 * height y is found in row 47 - y. The writable path is pointed at a temporary folder for the
 * length of each test.
 */
#include "engine/nodes/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TempFolder.h"
#include "support/EngineHarness.h"

namespace {

using engine::RenderTexture;

// Fills size x size pixels with one RGBA colour, four bytes each, so a test can tell from the
// colour alone which square covers a pixel.
engine::Sprite* square(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < size * size; ++i) {
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(size, size, rgba));
}

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(data.path());
        // A 64 x 48 screen: a blue background, a red square at (16, 16) and a hidden green button.
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        auto* background = square(64, 0, 0, 255);
        // The 64 x 64 square is centred here, so it spans y -8..56 and covers the full height of
        // 48.
        background->setPosition({32, 24});
        layer->addChild(background);
        auto* red = square(16, 255, 0, 0);
        red->setPosition({16, 16});
        layer->addChild(red, 1);
        button = square(8, 0, 255, 0);
        button->setPosition({50, 40});
        layer->addChild(button, 2);
        half = square(8, 255, 255, 255, 128);
        // Spans x 46..54 and y 6..14, over the background and clear of the other squares.
        half->setPosition({50, 10});
        layer->addChild(half, 2);
        engine.runScene(scene);
    }
    void TearDown() override { engine::FileUtils::getInstance()->setWritablePath(saved); }

    // Drawing has to happen between begin and end to land in the texture. Passing true to newImage
    // puts the top row first.
    engine::Image shoot(RenderTexture* texture) {
        texture->begin();
        texture->drawNode(layer);
        texture->end();
        return texture->newImage(true);
    }

    harness::EngineHarness engine;
    TempFolder data;
    std::string saved;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    engine::Sprite* button = nullptr;
    engine::Sprite* half = nullptr;
};

TEST_F(RenderTextureTest, DrawsTheVisibleTreeTheRightWayUp) {
    RenderTexture* texture = RenderTexture::create(64, 48);
    ASSERT_NE(texture, nullptr);
    button->setVisible(false);
    const engine::Image image = shoot(texture);
    button->setVisible(true);

    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 48);
    // Rows count from the top: the red square (y 8..24 up) covers rows 24..39.
    EXPECT_EQ(image.pixel(16, 40 - 8), 0xff0000ffu);
    EXPECT_EQ(image.pixel(8, 24), 0xff0000ffu) << "the square's top-left pixel";
    EXPECT_EQ(image.pixel(7, 24), 0x0000ffffu);
    EXPECT_EQ(image.pixel(8, 23), 0x0000ffffu);
    EXPECT_EQ(image.pixel(50, 8), 0x0000ffffu) << "a hidden button is not in the picture";
    // Row 38 is height 9, inside the half-transparent square. A pixel value holds red in its
    // highest byte and alpha in its lowest.
    const uint32_t blended = image.pixel(50, 38);
    EXPECT_NEAR(int(blended >> 24), 128, 1) << "half-transparent white over blue";
    // Blue stays full: about 128 from the white square plus 127 from the background behind it.
    EXPECT_NEAR(int((blended >> 8) & 0xff), 255, 1);

    // Row 23 from the bottom is the row that the flipped image calls 24, so this is the same
    // corner pixel as above.
    EXPECT_EQ(texture->newImage(false).pixel(8, 47 - 24), 0xff0000ffu) << "unflipped: bottom row first";
    EXPECT_EQ(texture->getTexture()->getPixels(), image.getData());
}

TEST_F(RenderTextureTest, TheDrawingFollowsTheScenesScale) {
    RenderTexture* texture = RenderTexture::create(64, 48);
    // With the anchor at the origin, scaling pulls everything down towards y 0. The background's
    // top edge moves from 56 to 28.
    scene->setAnchorPoint({0, 0});
    scene->setScaleY(0.5f);
    const engine::Image image = shoot(texture);
    EXPECT_EQ(image.pixel(16, 47 - 8), 0xff0000ffu) << "the square now spans y 4..12";
    EXPECT_EQ(image.pixel(16, 47 - 14), 0x0000ffffu);
    // Row 10 is height 37, above that edge, so the pixel keeps the cleared value with zero alpha.
    EXPECT_EQ(image.pixel(16, 10), 0u) << "above the squeezed background nothing is drawn";
}

TEST_F(RenderTextureTest, AScreenshotRoundTripsThroughPngAndReplacesTheOldOne) {
    RenderTexture* texture = RenderTexture::create(64, 48);
    const engine::Image image = shoot(texture);
    // Something that is no PNG is put there first, so decoding can succeed only if the save
    // replaced the whole file.
    data.write("Image_Save.png", "an older screenshot");
    ASSERT_TRUE(texture->saveToFile(engine::FileUtils::getInstance()->getWritablePath() + "Image_Save.png"));
    auto saved = engine::Image::decodePng(engine::readWholeFile(data.path() + "Image_Save.png").value());
    ASSERT_TRUE(saved.has_value());
    std::vector<uint8_t> opaque = image.getData();
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    EXPECT_EQ(saved->getData(), opaque) << "the colours are kept, the alpha is dropped";

    // A bare name is taken relative to the writable path, which is why the file is then read from
    // the temporary folder.
    ASSERT_TRUE(texture->saveToFile("second.png"));
    EXPECT_TRUE(
        engine::Image::decodePng(engine::readWholeFile(data.path() + "second.png").value()).has_value());

    engine.clearLog();
    // Both saves must fail and log one line each: the first folder does not exist, and the second
    // name leads out of the writable folder.
    EXPECT_FALSE(texture->saveToFile(data.path() + "no such folder/Image_Save.png"));
    EXPECT_FALSE(texture->saveToFile("../outside.png"));
    EXPECT_EQ(engine.countLogged("not"), 2);
}

TEST_F(RenderTextureTest, ImpossibleSizesMakeNoTexture) {
    // 100000 x 100000 is 10,000,000,000 pixels, a product that does not fit a 32-bit int, so the
    // limit can't rest on a plain int multiplication.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 100000}}) {
        EXPECT_EQ(RenderTexture::create(w, h), nullptr) << w << "x" << h;
    }
}

}  // namespace
