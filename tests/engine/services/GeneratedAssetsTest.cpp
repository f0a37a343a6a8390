// The services on the files the asset generator makes, as the game finds them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "engine/services/TextRenderer.h"
#include "engine/services/TextureCache.h"
#include "support/EngineHarness.h"

namespace {

// Slot numbers in each text array of MultiLanguage.plist. The arrays have 55 slots, but the text
// and glyph checks run just for these.
constexpr int supportedLanguages[] = {2, 10, 13, 15, 19, 21, 26, 29, 34, 41, 54};

class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to the shared FileUtils instance, so they outlive this fixture.
        // They must be read before the next line replaces them, or TearDown would have nothing to
        // put back.
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_GENERATED_ASSETS});
    }
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths(saved); }

    harness::EngineHarness engine;
    std::vector<std::string> saved;
};

TEST_F(GeneratedAssetsTest, TheDictionaryHoldsATextForEveryLanguageOfEachKey) {
    const engine::Value dictionary = engine::PlistReader::readFile("MultiLanguage.plist");
    ASSERT_EQ(dictionary.getType(), engine::Value::Type::Map);
    for (const char* key : {"Are You Sure You want To Exit?", "Yes", "No"}) {
        const auto& texts = dictionary[key].asValueVector();
        // Stops the test before any slot is read: the highest language number is 54, which needs
        // all 55 entries.
        ASSERT_EQ(texts.size(), 55u) << key;
        // Slot 13 holds the key itself, so a key doubles as the text of that language.
        EXPECT_EQ(texts[13].asStringRef(), key);
        for (int language : supportedLanguages) {
            const std::string& text = texts[size_t(language)].asStringRef();
            EXPECT_FALSE(text.empty()) << key << " " << language;
            for (const char* font : {"Cookies.ttf", ""}) {
                engine::TextStyle style;
                style.fontFile = font;
                style.systemFontName = "Arial Rounded MT Bold";
                style.fontSize = 32;
                EXPECT_EQ(engine::TextRenderer::getInstance().render(text, style).missingGlyphs, 0)
                    << key << " in language " << language << " with [" << font << "]";
            }
        }
    }
    engine::TextStyle cookies;
    cookies.fontFile = "Cookies.ttf";
    // Missing glyphs can be filled from other fonts, so a count of zero does not show that
    // Cookies.ttf was found. Its place at the front of the chain does.
    EXPECT_EQ(engine::TextRenderer::getInstance().fontChain(cookies).front(),
              engine::FileUtils::getInstance()->fullPathForFilename("Cookies.ttf"));
}

TEST_F(GeneratedAssetsTest, EveryParticleFileHasItsPictureAndBurstsEndByThemselves) {
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    scene->addChild(layer);
    engine.runScene(scene);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PEBBLE_GENERATED_ASSETS)) {
        const std::string name = entry.path().filename().string();
        // The dictionary shares the extension of the particle files but describes no particle
        // system.
        if (entry.path().extension() != ".plist" || name == "MultiLanguage.plist") {
            continue;
        }
        ++files;
        engine::ParticleSystem* system = engine::ParticleSystem::create(name);
        layer->addChild(system);
        engine.step();
        EXPECT_GT(system->getTotalParticles(), 0) << name;
        EXPECT_FALSE(engine::TextureCache::isPlaceholder(system->getTexture())) << name;
        // A negative duration means emission without end, so such a system is checked for live
        // particles after a second and skips the test for finishing.
        if (system->getDuration() < 0) {
            engine.advance(1.0);
            EXPECT_GT(system->getParticleCount(), 0) << name << " emits all the time";
            continue;
        }
        // Just after emission stops, the last particles must still be alive; ten seconds later
        // they must be gone. With a duration of 0.5 the two looks come 0.6 and 10.6 seconds after
        // the first step.
        engine.advance(system->getDuration() + 0.1);
        EXPECT_GT(system->getParticleCount(), 0) << name;
        engine.advance(10.0);
        EXPECT_TRUE(system->isFinished()) << name << " is a burst that ends";
    }
    // Without this the loop would pass on a folder that holds no particle files.
    EXPECT_GE(files, 3);
    // Turns each line the harness has logged during the run into a failure of its own, so a
    // complaint that changes no checked value still shows.
    for (const auto& line : engine.logLines()) {
        ADD_FAILURE() << line.text;
    }
}

TEST_F(GeneratedAssetsTest, PicturesHaveTheirPngSizes) {
    engine::Texture2D* star = engine::TextureCache::getInstance()->addImage("particle_star.png");
    // Checked before the sizes, since the measurements of a placeholder would say nothing about
    // the picture file.
    EXPECT_FALSE(engine::TextureCache::isPlaceholder(star));
    EXPECT_EQ(star->getPixelsWide(), 32);
    EXPECT_EQ(star->getPixelsHigh(), 32);
    engine::Texture2D* drop = engine::TextureCache::getInstance()->addImage("particle_drop.png");
    EXPECT_EQ(drop->getPixelsWide(), 16);
    EXPECT_EQ(drop->getPixelsHigh(), 24);
}

}  // namespace
