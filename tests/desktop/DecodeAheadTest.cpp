/*
 * Checks the decoding of deferred pictures before they are drawn, by three routes: through the
 * director for what the next drawing shows, through the texture cache for what came in after a
 * mark, and through a scene that is still hidden. Each test builds textures whose pixels come from
 * a callback, calls one of the routes and then asks the textures whether their decoding is still
 * pending. A recording renderer stands in where the order of decoding and telling the renderer
 * matters. An engine harness has to exist before textures, sprites or scenes are made.
 */
#include "desktop/DecodeAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/TextureCache.h"
#include "support/EngineHarness.h"

namespace {

// The counter is atomic, so the count holds even if pictures are decoded on several threads. Four
// shown sprites give four decodes of 4 x 4 x 4 = 64 bytes; the invisible fifth must stay pending.
TEST(DecodeAhead, DecodesWhatTheNextDrawingShowsAndNothingElse) {
    harness::EngineHarness stage;
    std::atomic<int> decodes{0};
    const auto picture = [&] {
        return engine::Texture2D::createDeferred(4, 4, [&] {
            ++decodes;
            return std::vector<std::uint8_t>(4 * 4 * 4, 255);
        });
    };
    auto* scene = engine::Scene::create();
    std::vector<engine::Sprite*> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(engine::Sprite::createWithTexture(picture()));
        scene->addChild(shown.back());
    }
    auto* hidden = engine::Sprite::createWithTexture(picture());
    hidden->setVisible(false);
    scene->addChild(hidden);
    stage.runScene(scene);

    desktop::decodeAhead(*stage.director(), stage.renderer());
    for (engine::Sprite* sprite : shown) {
        EXPECT_FALSE(sprite->getTexture()->isDecodePending());
        EXPECT_EQ(sprite->getTexture()->getPixels().size(), 64u);
    }
    EXPECT_TRUE(hidden->getTexture()->isDecodePending());
    EXPECT_EQ(decodes, 4);
    // Finding the pictures must leave the director with the renderer it had before the call.
    EXPECT_EQ(stage.director()->getRenderer(), &stage.renderer());

    // What was decoded is not decoded again.
    desktop::decodeAhead(*stage.director(), stage.renderer());
    EXPECT_EQ(decodes, 4);
}

// Records what it is told of decoded pictures, and whether their pixels were there by then.
class DecodedPictures final : public engine::Renderer {
public:
    void beginFrame(const engine::Size&) override {}
    void drawTriangles(const engine::TriangleBatch&) override {}
    void endFrame() override {}
    void prepareTexture(const engine::Texture2D& texture) override { prepared.push_back(&texture); }
    void textureDecoded(const engine::Texture2D& texture) override {
        told.push_back(&texture);
        // Once false it stays false, so a single picture reported too early fails the test
        // whatever comes after it.
        allDecoded = allDecoded && !texture.isDecodePending();
    }
    std::vector<const engine::Texture2D*> prepared;
    std::vector<const engine::Texture2D*> told;
    bool allDecoded = true;
};

TEST(DecodeAhead, TheRendererIsToldOfEachPictureOnceItsPixelsAreDecoded) {
    harness::EngineHarness stage;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::uint64_t mark = engine::Texture2D::getLastId();
    // The heights cycle through 64, 128 and 192, so a picture has 16384, 32768 or 49152 bytes to
    // fill.
    for (int i = 0; i < 12; ++i) {
        // Some slower than others, so they finish out of order.
        cache->addTexture("picture" + std::to_string(i) + ".png",
                          engine::Texture2D::createDeferred(64, 64 + i % 3 * 64, [i] {
                              return std::vector<std::uint8_t>(64 * (64 + i % 3 * 64) * 4, 255);
                          }));
    }
    DecodedPictures renderer;
    const std::vector<const engine::Texture2D*> decoded = desktop::decodeCachedAfter(mark, renderer);
    ASSERT_EQ(decoded.size(), 12u);
    // The order in which pictures are reported is left open, so both lists are sorted by address
    // and compared as sets. A picture told twice or left out would still show.
    std::vector<const engine::Texture2D*> told = renderer.told;
    std::sort(told.begin(), told.end());
    std::vector<const engine::Texture2D*> expected = decoded;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
    EXPECT_EQ(renderer.prepared.size(), 12u);
    EXPECT_TRUE(renderer.allDecoded);
}

// The three pictures separate the two conditions: the older one is cached but made before the
// mark, the uncached one is made after it but not in the cache, and the newer one alone meets
// both.
TEST(DecodeAhead, ThePicturesCachedSinceAMarkAreDecodedWhetherShownOrNot) {
    harness::EngineHarness stage;
    const auto picture = [] {
        return engine::Texture2D::createDeferred(4, 4, [] { return std::vector<std::uint8_t>(64, 255); });
    };
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* older = picture();
    cache->addTexture("older.png", older);
    const std::uint64_t mark = engine::Texture2D::getLastId();
    engine::Texture2D* newer = picture();
    cache->addTexture("newer.png", newer);
    engine::Texture2D* uncached = picture();
    // Neither the cache nor a node holds this picture, so the test keeps a reference of its own
    // until its last check.
    uncached->retain();

    const std::vector<const engine::Texture2D*> decoded = desktop::decodeCachedAfter(mark, stage.renderer());
    EXPECT_EQ(decoded, (std::vector<const engine::Texture2D*>{newer}));
    EXPECT_FALSE(newer->isDecodePending());
    EXPECT_TRUE(older->isDecodePending());
    EXPECT_TRUE(uncached->isDecodePending());
    // With the newest identifier as the mark nothing can be later, so the result is empty.
    EXPECT_TRUE(desktop::decodeCachedAfter(engine::Texture2D::getLastId(), stage.renderer()).empty());
    uncached->release();
}

}  // namespace

// The scene itself is invisible, which must not count, while an invisible child within it must. So
// the scene's own flag is looked past for the search, and the last check wants it unchanged
// afterwards.
TEST(DecodeAhead, AHiddenSceneGivesEveryPictureItWouldDrawDecodedAndStaysHidden) {
    harness::EngineHarness stage;
    auto* decoded = engine::Texture2D::createWithPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    auto* deferred =
        engine::Texture2D::createDeferred(4, 4, [] { return std::vector<std::uint8_t>(64, 255); });
    auto* incoming = engine::Scene::create();
    incoming->addChild(engine::Sprite::createWithTexture(decoded));
    incoming->addChild(engine::Sprite::createWithTexture(deferred));
    auto* hiddenPart = engine::Sprite::createWithTexture(
        engine::Texture2D::createDeferred(4, 4, [] { return std::vector<std::uint8_t>(64, 255); }));
    hiddenPart->setVisible(false);
    incoming->addChild(hiddenPart);
    incoming->setVisible(false);  // as a transition keeps it until it shows

    DecodedPictures renderer;
    const std::vector<const engine::Texture2D*> textures = desktop::decodeSceneAhead(*incoming, renderer);
    // The order matters here: the textures come in the order their sprites were added, including
    // the one that had its pixels from the start.
    EXPECT_EQ(textures, (std::vector<const engine::Texture2D*>{decoded, deferred}));
    EXPECT_FALSE(deferred->isDecodePending());
    // Both are handed over to be uploaded, the one decoded before as well.
    EXPECT_EQ(renderer.told, (std::vector<const engine::Texture2D*>{decoded, deferred}));
    EXPECT_TRUE(renderer.allDecoded);
    EXPECT_TRUE(hiddenPart->getTexture()->isDecodePending());
    EXPECT_FALSE(incoming->isVisible());
}
