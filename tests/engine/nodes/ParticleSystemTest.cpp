/*
 * Builds particle plists as text, stores them with their pictures in a temporary asset folder, and
 * checks what a ParticleSystem loaded from them emits, draws and reports. The helpers at the top
 * turn numbers and bytes into plist entries, and the fixture writes two ready files, one that
 * emits for 0.1 s and one without an end. A test that watches particles adds its system to the
 * fixture's layer, runs the scene and advances the harness, so the expected counts are the
 * emission rate times the seconds advanced. Positions are read back from the vertices the renderer
 * records.
 */
#include "engine/nodes/ParticleSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TempFolder.h"
#include "support/EngineHarness.h"

namespace {

using engine::ParticleSystem;

// The entries go in unescaped, so the caller must pass complete key and value elements that are
// already valid XML.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>";
}

// std::to_string writes six decimals, so 0.3f becomes 0.300000 and -1 becomes -1.000000. Spellings
// such as 1e30 can't be made this way and have to be written by hand.
std::string real(const char* key, float value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit indices. A short
// last group is padded with '=': the single byte 0x4D gives the indices 19 and 16, so the text is
// TQ==.
std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // The cast to uint8_t comes first because char may be signed; a byte of 0x80 or more would
        // otherwise extend its sign over the whole chunk.
        uint32_t chunk = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1)
            chunk |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2)
            chunk |= uint8_t(bytes[i + 2]);
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        out += n > 1 ? alphabet[(chunk >> 6) & 63] : '=';
        out += n > 2 ? alphabet[chunk & 63] : '=';
        // i grows in steps of 3, so this is true at 54, 111 and so on, after every 19 groups or 76
        // characters. The decoder under test therefore has to skip white space inside the data.
        if (i % 57 == 54)
            out += "\n\t";  // wrapped as plist writers wrap it
    }
    return out;
}

// A burst: 0.1 s of emission at 200 per second, particles living 0.3 s, moving up at 100 units a second.
std::string burst(float duration) {
    // The green and blue keys are left out, and the tests expect them to count as 0. The 20
    // particles of a 0.1 s burst stay below the maximum of 40, so the cap does not shape that
    // count.
    return plist(real("maxParticles", 40) + real("duration", duration) + real("particleLifespan", 0.3f) +
                 real("emissionRate", 200) + real("angle", 90) + real("speed", 100) +
                 real("startParticleSize", 4) + real("finishParticleSize", 4) + real("startColorRed", 1) +
                 real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorAlpha", 1) +
                 real("blendFuncSource", 770) + real("blendFuncDestination", 771) +
                 "<key>textureFileName</key><string>spark.png</string>");
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FileUtils is shared by the whole process, so the old search paths are kept here and put
        // back in TearDown, before the temporary folder is destroyed.
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
        // The 16 bytes are 2 x 2 pixels of 4 channels, all opaque white, so the drawn colour comes
        // from the plist alone.
        assets.write("spark.png", engine::Image(2, 2, std::vector<uint8_t>(16, 255)).encodePng(true).value());
        assets.write("ToolCompleteParticle.plist", burst(0.1f));
        // A duration of -1 means emission without an end.
        assets.write("whitespray.plist", burst(-1));
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
    }
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths(saved); }

    harness::EngineHarness engine;
    TempFolder assets;
    std::vector<std::string> saved;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

TEST_F(ParticleSystemTest, ABurstEndsByItselfAndRemovesItselfWhenAskedTo) {
    ParticleSystem* kept = ParticleSystem::create("ToolCompleteParticle.plist");
    ParticleSystem* removed = ParticleSystem::create("ToolCompleteParticle.plist");
    removed->setAutoRemoveOnFinish(true);
    layer->addChild(kept, 10000);
    layer->addChild(removed, 10000);
    EXPECT_EQ(kept->getDuration(), 0.1f);
    EXPECT_EQ(kept->getTexture()->getPixelsWide(), 2);
    engine.runScene(scene);

    // About 10 particles are due after 0.05 s; asking for more than 5 leaves room for frame
    // rounding.
    engine.advance(0.05);
    EXPECT_TRUE(kept->isActive());
    EXPECT_GT(kept->getParticleCount(), 5);
    engine.advance(0.1);
    EXPECT_FALSE(kept->isActive()) << "emission stops after the duration";
    // At 0.15 s emission has been over for 0.05 s and the oldest particle is half way through its
    // 0.3 s, so the living particles are still the whole burst.
    const int emitted = kept->getParticleCount();
    EXPECT_GE(emitted, 18);
    EXPECT_LE(emitted, 24) << "200 a second for 0.1 s, to the frame";
    // The last particle is born near 0.1 s and dies near 0.4 s; the clock now stands at 0.5 s. The
    // removed system is judged through the layer's child count, because its pointer may no longer
    // be valid.
    engine.advance(0.35);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_EQ(kept->getParent(), layer) << "a burst that does not remove itself stays a child";
    EXPECT_EQ(layer->getChildrenCount(), 1u) << "the self-removing burst left the tree";
}

TEST_F(ParticleSystemTest, ParticlesMoveAsThePlistSaysAndStayWhereTheyWereEmitted) {
    ParticleSystem* spray = ParticleSystem::create("whitespray.plist");
    spray->setPosition({500, 300});
    layer->addChild(spray);
    engine.runScene(scene);
    engine.renderer().setRecording(true);

    engine.advance(0.2);
    spray->setPosition({100, 100});  // a drag moves the spray; particles already out stay put
    // Draws without advancing time, so the vertices show the particles as they were at 0.2 s, with
    // only the node moved.
    engine.director()->drawScene();
    ASSERT_EQ(engine.renderer().getDraws().size(), 1u);
    const auto& quads = engine.renderer().getDraws()[0].vertices;
    // 0.2 s at 200 a second gives about 40 particles, none old enough to have died, and each has
    // four vertices.
    ASSERT_GE(quads.size(), 4u * 30);
    int above = 0;
    for (size_t i = 0; i < quads.size(); i += 4) {
        // Vertices 0 and 3 of a quad are opposite corners, so their average is the particle's
        // centre.
        const float x = (quads[i].x + quads[i + 3].x) / 2, y = (quads[i].y + quads[i + 3].y) / 2;
        EXPECT_NEAR(x, 500.0f, 0.01f);
        EXPECT_GE(y, 300.0f);
        EXPECT_LE(y, 300.0f + 100.0f * 0.3f + 0.5f) << "no particle outlives its life";
        EXPECT_NEAR(quads[i + 3].x - quads[i].x, 4.0f, 0.01f);
        // Above 310 means more than 0.1 s of travel at 100 units a second, which holds for about
        // half the particles. This shows that they move and don't just sit at the emitter.
        above += y > 310.0f;
        EXPECT_EQ(quads[i].color, (engine::Color4B{255, 0, 0, 255}));
    }
    EXPECT_GT(above, 5);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAtOnceAndResetRestartsIt) {
    ParticleSystem* water = ParticleSystem::create("whitespray.plist");
    layer->addChild(water);
    engine.runScene(scene);
    engine.advance(1.0);
    EXPECT_TRUE(water->isActive()) << "an unlimited duration emits all the time";
    EXPECT_GT(water->getParticleCount(), 0);

    water->stopSystem();
    const int left = water->getParticleCount();
    engine.step();
    // Particles already out live on after the stop, so the count may stay the same for a step but
    // must not grow.
    EXPECT_LE(water->getParticleCount(), left);
    // 0.35 s is longer than the 0.3 s lifespan, so the last particle emitted before the stop has
    // died as well.
    engine.advance(0.35);
    EXPECT_EQ(water->getParticleCount(), 0);
    EXPECT_EQ(water->getParent(), layer);

    water->resetSystem();
    engine.advance(0.1);
    EXPECT_TRUE(water->isActive());
    EXPECT_GT(water->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RadiusModeAndEmbeddedPictures) {
    std::string png = engine::Image(3, 5, std::vector<uint8_t>(60, 200)).encodePng(true).value();
    // size starts as the capacity of the buffer and compress2 overwrites it with the length really
    // used. Without the resize below, the zero bytes left at the end would be encoded too.
    uLongf size = compressBound(uLong(png.size()));
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(png.data()), uLong(png.size()), 9),
              Z_OK);
    packed.resize(size);
    // No file called ring_embedded.png is written, so the picture can come only from the embedded
    // data. Equal radii of 50 keep a particle at one distance from the centre whatever its angle
    // and age.
    assets.write("ring.plist",
                 plist(real("maxParticles", 10) + real("duration", -1) + real("particleLifespan", 1) +
                       real("emitterType", 1) + real("maxRadius", 50) + real("minRadius", 50) +
                       real("startParticleSize", 2) + real("startColorAlpha", 1) +
                       "<key>textureFileName</key><string>ring_embedded.png</string>"
                       "<key>textureImageData</key><string>" +
                       base64(packed) + "</string>"));
    ParticleSystem* ring = ParticleSystem::create("ring.plist");
    EXPECT_EQ(ring->getEmitterMode(), ParticleSystem::Mode::Radius);
    ASSERT_NE(ring->getTexture(), nullptr);
    EXPECT_EQ(ring->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(ring->getTexture()->getPixelsHigh(), 5);

    ring->setPosition({200, 200});
    layer->addChild(ring);
    engine.runScene(scene);
    engine.renderer().setRecording(true);
    engine.advance(0.5);
    engine.director()->drawScene();
    ASSERT_EQ(engine.renderer().getDraws().size(), 1u);
    const auto& quads = engine.renderer().getDraws()[0].vertices;
    // The file names no emissionRate, yet particles are expected. Without this check an empty list
    // would let the loop below pass with nothing tested.
    ASSERT_FALSE(quads.empty());
    for (size_t i = 0; i < quads.size(); i += 4) {
        const float x = (quads[i].x + quads[i + 3].x) / 2 - 200, y = (quads[i].y + quads[i + 3].y) / 2 - 200;
        EXPECT_NEAR(std::hypot(x, y), 50.0f, 0.01f);
    }
}

TEST_F(ParticleSystemTest, OutOfRangeCountsInAFileAreCappedNotWrapped) {
    // The numbers are kept as text so that they reach the parser exactly as spelled. Converting an
    // out-of-range float or a NaN to int is undefined in C++, so the limits have to be applied
    // before the conversion; 12.9 is simply cut to 12.
    const struct {
        const char* maxParticles;
        int total;
    } cases[] = {{"1e30", 16000}, {"-1e30", 0}, {"nan", 0}, {"12.9", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxParticles);
        // Each turn overwrites the same file, so create must read it afresh. The emitterType of
        // 1e30 is no known mode and is expected to fall back to Gravity.
        assets.write("odd.plist", plist(std::string("<key>maxParticles</key><real>") + c.maxParticles +
                                        "</real><key>emitterType</key><real>1e30</real>"));
        ParticleSystem* odd = ParticleSystem::create("odd.plist");
        EXPECT_EQ(odd->getTotalParticles(), c.total);
        EXPECT_EQ(odd->getEmitterMode(), ParticleSystem::Mode::Gravity);
    }
}

TEST_F(ParticleSystemTest, AMissingFileGivesAnEmptySystemAndALogLine) {
    // Cleared so that the count below covers this load alone; half a second of frames must not add
    // a second line.
    engine.clearLog();
    ParticleSystem* nothing = ParticleSystem::create("eatingCrumbs.plist");
    ASSERT_NE(nothing, nullptr);
    layer->addChild(nothing);
    engine.runScene(scene);
    engine.advance(0.5);
    EXPECT_EQ(nothing->getParticleCount(), 0);
    EXPECT_EQ(engine.countLogged("[eatingCrumbs.plist]"), 1);
}

}  // namespace
