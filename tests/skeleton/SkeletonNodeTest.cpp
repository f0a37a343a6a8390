#include <gtest/gtest.h>

#include <filesystem>

#include "Fixture.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "skeleton/SkeletonFiles.h"
#include "skeleton/SkeletonNode.h"
#include "support/EngineHarness.h"

namespace skeleton {
namespace {

class SkeletonNodes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_SKELETON_FIXTURES});
        scene = engine::Scene::create();
        h.runScene(scene);
        h.renderer().setRecording(true);
    }

    SkeletonNode* addNode(engine::Node* parent = nullptr) {
        SkeletonNode* node = SkeletonNode::createWithData(data);
        (parent ? parent : scene)->addChild(node, 2);
        return node;
    }
    void step(int frames = 1) { h.step(frames); }
    static float rotationOf(SkeletonNode* node, const char* bone) { return node->findBone(bone)->rotation; }

    harness::EngineHarness h;
    engine::NullRenderer& renderer = h.renderer();
    std::shared_ptr<const SkeletonData> data = test::fixtureData();
    engine::Scene* scene = nullptr;
};

TEST_F(SkeletonNodes, AnimateFromTheirOwnScheduleAndIndependently) {
    SkeletonNode* a = addNode();
    SkeletonNode* b = addNode();
    a->setAnimation(1, "idle", true);
    b->setAnimation(1, "jump", false);
    b->setSlotAlpha("arm", 0.0f);
    a->setVisible(false);  // hidden or transparent skeletons keep animating
    b->setOpacity(0);
    step(30);  // half a second
    EXPECT_NEAR(rotationOf(a, "body"), 5.0f, 0.2f);
    EXPECT_FLOAT_EQ(rotationOf(b, "body"), 0.0f);
    EXPECT_NEAR(b->getCurrent(1)->getTrackTime(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(a->getSlotAlpha("arm"), 192 / 255.0f);  // the file's alpha, untouched by b
    EXPECT_FLOAT_EQ(b->getSlotAlpha("arm"), 0.0f);
    step();
    EXPECT_EQ(b->getCurrent(1), nullptr);
}

TEST_F(SkeletonNodes, APerFrameWatchSeesTheEndedEntryBeforeItsSuccessorTakesOver) {
    // A ride's slow-down watch: every frame, once the current entry has played through while more is
    // queued, it drops the rest and queues its own chain.
    SkeletonNode* node = addNode();
    node->setAnimation(0, "jump", false);
    node->addAnimation(0, "idle", false);
    node->addAnimation(0, "idle", false);
    int fired = 0;
    int frames = 0;
    scene->schedule(
        [&](float) {
            ++frames;
            TrackEntry* current = node->getCurrent(0);
            if (current == nullptr || current->getNext() == nullptr ||
                current->getTrackTime() < current->getAnimationEnd()) {
                return;
            }
            ++fired;
            EXPECT_EQ(current->getAnimationName(), "jump");
            EXPECT_EQ(frames, 30);  // the frame whose update passed the 0.5 s end
            node->clearTrack(0);
            node->addAnimation(0, "wave", false);
        },
        "watch");
    step(45);
    EXPECT_EQ(fired, 1);
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "wave");
    EXPECT_EQ(node->getCurrent(0)->getNext(), nullptr);
}

TEST_F(SkeletonNodes, BoneWorldPositionFollowsTheAnimationInNodeSpace) {
    SkeletonNode* node = addNode();
    node->setPosition(300, 200);
    node->setScale(2.0f);  // node space: the node's own transform does not enter
    EXPECT_NEAR(node->getBoneWorldPosition("Face/Ohh_Lip").y, 110.0f, 1e-3);
    node->setAnimation(1, "jump", false);
    step(15);
    EXPECT_NEAR(node->getBoneWorldPosition("Face/Ohh_Lip").y, 160.0f, 0.5f);
    const engine::Vec2 onScreen = node->convertToWorldSpace(node->getBoneWorldPosition("Face/Ohh_Lip"));
    EXPECT_NEAR(onScreen.x, 300.0f, 1e-3);
    EXPECT_NEAR(onScreen.y, 200.0f + 2 * 160.0f, 1.0f);
    EXPECT_EQ(node->getBoneWorldPosition("face/ohh_lip").y, 0.0f);
}

TEST_F(SkeletonNodes, BoundingBoxIsInTheParentsSpaceAndHoldsUnderAMirror) {
    SkeletonNode* node = addNode();
    node->setPosition(100, 50);
    struct Case {
        float scaleX, scaleY;
        engine::Rect expected;
    };
    // Setup pose extent: x -20..20, y 0..126.
    const Case cases[] = {
        {1.0f, 1.0f, {80, 50, 40, 126}},
        {-0.5f, 0.5f, {90, 50, 20, 63}},
        {-1.0f, 1.0f, {80, 50, 40, 126}},
    };
    for (const Case& c : cases) {
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        const engine::Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.scaleX;
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.scaleX;
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.scaleX;
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.scaleX;
    }
    // The box follows the current pose.
    node->setAnimation(1, "jump", false);
    step(15);
    EXPECT_NEAR(node->getBoundingBox().origin.y, 50 + 50, 0.5f);
}

TEST_F(SkeletonNodes, StandStillUnderAPushedSceneAndGoOnAfterThePop) {
    SkeletonNode* node = addNode();
    node->setAnimation(1, "idle", true);
    step(10);
    h.director()->pushScene(engine::Scene::create());
    step();
    const float time = node->getCurrent(1)->getTrackTime();
    step(60);
    EXPECT_FLOAT_EQ(node->getCurrent(1)->getTrackTime(), time);
    h.director()->popScene();
    step(2);
    EXPECT_GT(node->getCurrent(1)->getTrackTime(), time);
}

TEST_F(SkeletonNodes, DrawSlotColourAlphaAndOwnOpacity) {
    SkeletonNode* node = addNode();
    step();
    // Setup pose: body, arm and head are drawn (the bag slot is empty); additive arm gets its own batch.
    std::size_t triangles = 0;
    for (const auto& draw : renderer.getDraws()) {
        triangles += draw.triangleCount;
    }
    EXPECT_EQ(triangles, 6u);
    EXPECT_EQ(renderer.getDraws().size(), 3u);

    node->setSlotAlpha("arm", 0.0f);
    node->setSlotAlpha("head", 0.5f);
    node->setOpacity(128);
    step();
    ASSERT_EQ(renderer.getDraws().size(), 1u);  // body and head share a batch once the arm is hidden
    const auto& vertices = renderer.getDraws()[0].vertices;
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].color.a, 128);
    EXPECT_EQ(vertices[4].color.a, 64);
    // The fixture's page is premultiplied: colour fades with alpha, and the blend adds it as it is.
    EXPECT_EQ(vertices[0].color.r, 128);
    EXPECT_EQ(vertices[4].color.g, 64);
    EXPECT_EQ(renderer.getDraws()[0].blend.src, engine::BlendFactor::One);
    EXPECT_EQ(renderer.getDraws()[0].blend.dst, engine::BlendFactor::OneMinusSrcAlpha);

    node->setOpacity(0);
    step();
    EXPECT_TRUE(renderer.getDraws().empty());
}

TEST_F(SkeletonNodes, ShadowChildDrawsBehindWithTheMirrorButNotTheOpacity) {
    SkeletonNode* node = addNode();
    node->setPosition(500, 100);
    node->setScaleX(-1.0f);
    engine::Texture2D* picture = h.addPicture("Common_Shadow.png", 20, 10);
    engine::Sprite* shadow = engine::Sprite::create("Common_Shadow.png");
    ASSERT_NE(shadow, nullptr);
    shadow->setPosition(30, 0);
    node->addChild(shadow, -1);
    node->setOpacity(128);
    step();
    ASSERT_GE(renderer.getDraws().size(), 2u);
    const auto& first = renderer.getDraws().front();
    EXPECT_EQ(first.textureId, picture->getId());  // behind the skeleton: drawn first
    float sumX = 0;
    for (const auto& v : first.vertices) {
        EXPECT_EQ(v.color.a, 255);
        sumX += v.x;
    }
    EXPECT_NEAR(sumX / static_cast<float>(first.vertices.size()), 470.0f, 1e-3);  // mirrored to the left
    EXPECT_EQ(renderer.getDraws()[1].vertices[0].color.a, 128);
}

TEST_F(SkeletonNodes, ASkinShowsOverTheDefaultSkinAndBringsItsBonesAndConstraints) {
    data = SkeletonJson::read(test::readFixture("skins.json"), test::fixtureAtlas()).value;
    ASSERT_NE(data, nullptr);
    SkeletonNode* node = addNode();
    const Skin& byDefault = *data->defaultSkin();
    const Skin& knight = *data->findSkin("knight");
    const Skin& farmer = *data->findSkin("farmer");
    auto shown = [&](const char* slot) { return node->findSlot(slot)->attachment; };
    auto slot = [&](const char* name) { return data->findSlotIndex(name); };
    auto drawnTriangles = [&] {
        step();
        std::size_t triangles = 0;
        for (const auto& draw : renderer.getDraws()) {
            triangles += draw.triangleCount;
        }
        return triangles;
    };
    const Bone& arm = *node->findBone("arm");

    // The default skin alone: the hat needs a skin and the plume hangs from it, so neither is posed nor
    // drawn; the raising IK needs a skin too. Only the body and the arm are drawn.
    EXPECT_FALSE(node->findBone("hat")->active);
    EXPECT_FALSE(node->findBone("plume")->active);
    EXPECT_TRUE(arm.active);
    EXPECT_FALSE(node->getSkeleton()->ikConstraints()[0].active);
    EXPECT_EQ(shown("body"), byDefault.find(slot("body"), "body"));
    EXPECT_EQ(shown("hat"), nullptr);
    EXPECT_EQ(drawnTriangles(), 4u);
    EXPECT_NEAR(arm.c, 0.0f, 1e-5);  // along the body's x axis

    // The knight brings the hat (so the plume below it) and the IK, which raises the arm at its target
    // straight above; its own body shows over the default one, the default arm is mixed in under it.
    EXPECT_TRUE(node->setSkin("knight"));
    EXPECT_TRUE(node->findBone("hat")->active);
    EXPECT_TRUE(node->findBone("plume")->active);
    EXPECT_EQ(shown("body"), knight.find(slot("body"), "body"));
    EXPECT_EQ(shown("hat"), knight.find(slot("hat"), "hat"));
    EXPECT_EQ(shown("plume"), knight.find(slot("plume"), "plume"));
    EXPECT_EQ(shown("arm"), byDefault.find(slot("arm"), "arm"));
    EXPECT_EQ(drawnTriangles(), 8u);
    EXPECT_NEAR(arm.c, 1.0f, 1e-5);

    // Attachment keys look their names up in the skin first.
    node->setAnimation(0, "change", false);
    step();
    EXPECT_EQ(shown("body"), nullptr);
    step(30);
    EXPECT_EQ(shown("body"), knight.find(slot("body"), "body"));

    // The farmer's body replaces the knight's; the hat is no longer posed or drawn.
    EXPECT_TRUE(node->setSkin("farmer"));
    EXPECT_EQ(shown("body"), farmer.find(slot("body"), "body"));
    EXPECT_FALSE(node->findBone("hat")->active);
    EXPECT_EQ(drawnTriangles(), 4u);

    EXPECT_FALSE(node->setSkin("wizard"));
    EXPECT_TRUE(h.logged("Skin not found: wizard"));
    EXPECT_EQ(node->getSkeleton()->getSkin(), &farmer);
}

TEST_F(SkeletonNodes, AClippingAttachmentClipsTheSlotsUpToItsEndSlot) {
    // The mask, a square x 0..20, y 0..20, clips the body (x -20..20, y 0..80) but not the head above it
    // (y 93..127), which comes after the end slot; moved before the end slot, the head is clipped away.
    data = SkeletonJson::read(test::readFixture("clipping.json"), test::fixtureAtlas()).value;
    ASSERT_NE(data, nullptr);
    SkeletonNode* node = addNode();
    step();
    ASSERT_EQ(renderer.getDraws().size(), 1u);
    int headCorners = 0;
    for (const engine::Vertex& v : renderer.getDraws()[0].vertices) {
        if (v.y > 90) {
            ++headCorners;
            continue;
        }
        EXPECT_GE(v.x, -1e-4f);
        EXPECT_LE(v.x, 20 + 1e-4f);
        EXPECT_GE(v.y, -1e-4f);
        EXPECT_LE(v.y, 20 + 1e-4f);
    }
    EXPECT_EQ(headCorners, 4);

    node->setAnimation(0, "duck", false);
    step();
    ASSERT_EQ(renderer.getDraws().size(), 1u);
    for (const engine::Vertex& v : renderer.getDraws()[0].vertices) {
        EXPECT_LE(v.y, 20 + 1e-4f);
    }
}

TEST_F(SkeletonNodes, EmptyNodeDrawsNothingAndLogsEachKindOfIgnoredCallOnce) {
    SkeletonNode* nodes[] = {SkeletonNode::createEmpty(), SkeletonNode::createEmpty()};
    for (SkeletonNode* node : nodes) {
        scene->addChild(node);
        EXPECT_TRUE(node->isEmpty());
    }
    // As a scene's per-frame check calls them, frame after frame.
    for (int frame = 0; frame < 3; ++frame) {
        for (SkeletonNode* node : nodes) {
            EXPECT_EQ(node->setAnimation(1, "Idle", true), nullptr);
            EXPECT_EQ(node->addAnimation(1, "Idle", true), nullptr);
            EXPECT_EQ(node->setAnimation(0, "Walk", true), nullptr);
            node->clearTracks();
            EXPECT_EQ(node->findSlot("Bag"), nullptr);
            EXPECT_FALSE(node->setSlotAlpha("Bag", 0.0f));
            EXPECT_EQ(node->getAnimationDuration("Idle"), 0.0f);
            EXPECT_TRUE(node->getSlotNames().empty());
        }
        step();
    }
    EXPECT_TRUE(renderer.getDraws().empty());
    // setAnimation, addAnimation, clearTracks and findSlot, once for each node.
    EXPECT_EQ(h.countLogged("on an empty skeleton is ignored"), 8);
}

TEST_F(SkeletonNodes, UnknownAnimationIsLoggedAndTheTrackKeepsPlaying) {
    SkeletonNode* node = addNode();
    node->setAnimation(1, "idle", true);
    EXPECT_EQ(node->addAnimation(1, "Missing", false), nullptr);
    EXPECT_EQ(node->getCurrent(1)->getNext(), nullptr);
    EXPECT_TRUE(h.logged("Animation not found: Missing"));
    EXPECT_FLOAT_EQ(node->getAnimationDuration("idle"), 2.0f);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("Idle"), 0.0f);
    EXPECT_EQ(node->getBoneNames(), (std::vector<std::string>{"root", "body", "arm", "Face/Ohh_Lip"}));
}

TEST_F(SkeletonNodes, LoadedAtlasKeepsItsPagesThroughTextureCachePurges) {
    const auto atlas = loadAtlas("fixture.atlas");
    ASSERT_TRUE(atlas) << atlas.error;
    const auto loaded = loadSkeletonData("fixture.json", atlas.value);
    ASSERT_TRUE(loaded) << loaded.error;
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    const engine::Texture2D* page = atlas.value->pages()[0].texture.get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 256);

    data = loaded.value;
    addNode();
    step();
    ASSERT_FALSE(renderer.getDraws().empty());
    EXPECT_EQ(renderer.getDraws()[0].textureId, page->getId());
}

TEST_F(SkeletonNodes, FileErrorsNameTheFile) {
    struct Case {
        const char* atlas;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"missing.atlas", nullptr, "missing.atlas: cannot be read"},
        {"fixture.atlas", "missing.json", "missing.json: cannot be read"},
        {"fixture.atlas", "fixture.atlas", "fixture.atlas: not valid JSON"},
        {"fixture.json", nullptr, "fixture.json: "},
    };
    for (const Case& c : cases) {
        const auto atlas = loadAtlas(c.atlas);
        if (c.json == nullptr) {
            EXPECT_FALSE(atlas) << c.atlas;
            EXPECT_EQ(atlas.error.rfind(c.error, 0), 0u) << atlas.error;
            continue;
        }
        ASSERT_TRUE(atlas) << atlas.error;
        const auto loaded = loadSkeletonData(c.json, atlas.value);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.error.rfind(c.error, 0), 0u) << loaded.error;
    }
}

TEST_F(SkeletonNodes, EveryGeneratedSkeletonLoadsAnimatesAndDraws) {
#ifndef PEBBLE_GENERATED_ASSETS
    GTEST_SKIP() << "built without the generated assets";
#else
    engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_GENERATED_ASSETS});
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PEBBLE_GENERATED_ASSETS)) {
        if (entry.path().extension() != ".atlas") {
            continue;
        }
        const std::string base = entry.path().stem().string();
        const auto atlas = loadAtlas(base + ".atlas");
        ASSERT_TRUE(atlas) << atlas.error;
        const auto loadedData = loadSkeletonData(base + ".json", atlas.value);
        ASSERT_TRUE(loadedData) << loadedData.error;
        ASSERT_FALSE(loadedData.value->animations().empty()) << base;
        data = loadedData.value;
        SkeletonNode* node = addNode();
        for (const Animation& animation : data->animations()) {
            node->addAnimation(1, animation.getName(), false);
        }
        step(2);
        EXPECT_FALSE(renderer.getDraws().empty()) << base;
        node->removeFromParent();
        ++loaded;
    }
    EXPECT_GE(loaded, 30);
#endif
}

}  // namespace
}  // namespace skeleton
