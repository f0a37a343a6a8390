/*
 * Runs the texture cache against real files in a temporary folder: a good picture, a file that is
 * not a PNG, one with a sound header but damaged pixels, and one whose read fails. SetUp points
 * file lookup at that folder, and TearDown drops the cache, so one test's textures do not reach
 * the next. The tests follow a texture from addImage through late decoding to purging, and count
 * captured log lines to see how often a fault is reported.
 */
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace {

using engine::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
        // A 37 x 21 picture, red at the top-left, blue at the bottom-right.
        std::vector<uint8_t> rgba(37 * 21 * 4, 0);
        // Four bytes a pixel make 37 * 21 * 4 = 3108. Bytes 0 and 3 are the first pixel's red and
        // alpha; 3106 and 3107 are the last pixel's blue and alpha.
        rgba[0] = 255;
        rgba[3] = 255;
        rgba[rgba.size() - 2] = 255;
        rgba[rgba.size() - 1] = 255;
        assets.write("Badview_bad.png", engine::Image(37, 21, rgba).encodePng(true).value());
        assets.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
        // A sound header and broken pixel data: the last bytes before the end chunk are the image data's.
        std::string damaged = engine::Image(37, 21, rgba).encodePng(true).value();
        // The end chunk takes the last 12 bytes and the checksum before it 4 more, so the 20th
        // byte from the end falls within the image data.
        damaged[damaged.size() - 20] ^= 0x5a;
        assets.write("damaged.png", damaged);
        // Reading /proc/self/mem from its start is an I/O error.
        std::filesystem::create_symlink("/proc/self/mem", assets.path() + "unreadable.png");
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance()->setSearchPaths(saved);
    }

    TempFolder assets;
    std::vector<std::string> saved;
    // The framework builds a new fixture for each test, so this fetches a fresh cache after the
    // previous TearDown destroyed the old one.
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, DecodesARealPngOnceByItsLiteralName) {
    engine::Texture2D* texture = cache->addImage("Badview_bad.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 37);
    EXPECT_EQ(texture->getPixelsHigh(), 21);
    ASSERT_EQ(texture->getPixels().size(), 37u * 21 * 4);
    EXPECT_EQ(texture->getPixels()[0], 255) << "row 0 is the top row";
    EXPECT_EQ(texture->getPixels()[texture->getPixels().size() - 2], 255);
    EXPECT_EQ(texture->getPath(), "Badview_bad.png");
    EXPECT_FALSE(TextureCache::isPlaceholder(texture));
    EXPECT_EQ(cache->addImage("Badview_bad.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("Badview_bad.png"), texture);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesShowAPlaceholderAndLogOnce) {
    for (const char* name : {"Badview_clock.png", "broken.png", "unreadable.png"}) {
        // A new capture for each name starts the count at zero; the two addImage calls below may
        // add one line between them.
        LogCapture log;
        engine::Texture2D* texture = cache->addImage(name);
        cache->addImage(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(TextureCache::isPlaceholder(texture)) << name;
        EXPECT_EQ(texture->getPixelsWide(), TextureCache::placeholderSize);
        EXPECT_EQ(texture->getPixels()[0], 255) << "magenta: red and blue";
        EXPECT_EQ(texture->getPixels()[2], 255);
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].text.find(name), std::string::npos);
    }
}

TEST_F(TextureCacheTest, PixelsBrokenPastTheHeaderShowThePlaceholderWhenFirstNeeded) {
    LogCapture log;
    engine::Texture2D* texture = cache->addImage("damaged.png");
    EXPECT_EQ(texture->getPixelsWide(), 37) << "the size comes from the header, before any decoding";
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_TRUE(log.lines().empty());

    ASSERT_EQ(texture->getPixels().size(), 37u * 21 * 4);
    EXPECT_EQ(texture->getPixels()[0], 255) << "magenta: red and blue";
    EXPECT_EQ(texture->getPixels()[2], 255);
    texture->getPixels();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("damaged.png"), std::string::npos);
}

TEST_F(TextureCacheTest, PurgingKeepsTexturesThatSomeoneStillHolds) {
    engine::Texture2D* shown = cache->addImage("Badview_bad.png");
    cache->addImage("broken.png");
    shown->retain();  // as a sprite does
    // Lets go of references the pool may still hold, so that the broken picture is left to the
    // cache alone and counts as unused.
    engine::AutoreleasePool::getInstance().clear();

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("Badview_bad.png"), shown);

    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The cache has given up its share; the one reference left is the retain() above, which the
    // last line of the test balances.
    EXPECT_EQ(shown->getReferenceCount(), 1u);
    EXPECT_EQ(shown->getPixelsWide(), 37) << "the sprite's texture still draws";
    EXPECT_NE(cache->addImage("Badview_bad.png"), nullptr);
    shown->release();
}

}  // namespace
