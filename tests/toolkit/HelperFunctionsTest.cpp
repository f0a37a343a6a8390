/*
 * Checks the free functions that put pictures and particle systems into a node tree, pulse a node
 * and play the button sounds. Most picture tests first choose a design resolution, because the
 * factors POSX and POSY follow it and the scale of a new sprite depends on them; then they build
 * nodes and read position, scale and order back. Effects that take time are checked by moving the
 * stage's clock with frames or advance between two readings. The particle tests stand apart on
 * another stage and show that a particle system takes no window factor.
 */
#include <functional>

#include "ToolkitStage.h"
#include "engine/GLView.h"
#include "engine/actions/Action.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/HelperFunctions.h"

namespace {

class Helpers : public ToolkitStage {
protected:
    void SetUp() override {
        // This override hides the base version, so the stage has to be prepared by an explicit
        // call before the two pictures are registered.
        ToolkitStage::SetUp();
        picture("Common_Shadow.png", 80, 20);
        picture("Button.png", 100, 50);
    }
    /// Makes the window that size, as a design resolution other than the launch's would.
    void window(float width, float height) {
        stage.director()->getOpenGLView()->setDesignResolutionSize(width, height,
                                                                   engine::ResolutionPolicy::ExactFit);
    }
};

TEST_F(Helpers, WindowFactorsFollowTheWindowsShape) {
    struct Case {
        float width, height, posX, posY;
    };
    // A landscape window is measured against 1024x768 and a portrait one against 768x1024:
    // 1280x768 gives 1280/1024 = 1.25 and 768/768 = 1, while 1536x2048 gives 1536/768 = 2 and
    // 2048/1024 = 2. A square window is neither, and both its sides are divided by 1024.
    const Case cases[] = {
        {1024, 768, 1.0f, 1.0f},  {2048, 1536, 2.0f, 2.0f}, {1536, 2048, 2.0f, 2.0f},
        {1280, 768, 1.25f, 1.0f}, {768, 1024, 1.0f, 1.0f},  {1000, 1000, 1000.0f / 1024, 1000.0f / 1024},
    };
    for (const Case& c : cases) {
        window(c.width, c.height);
        EXPECT_FLOAT_EQ(POSX, c.posX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(POSY, c.posY) << c.width << "x" << c.height;
    }
}

TEST_F(Helpers, PicturesAreScaledToTheWindowOnlyOnALayerAndNeverMoved) {
    window(2048, 1536);
    // The window is twice the base size, so a sprite placed straight on the layer gets scale 2,
    // while its position stays at the numbers passed in.
    engine::Sprite* onLayer = createSprite(layer, "Button.png", 512, 384, 4);
    // A sprite on another sprite keeps scale 1, since it already inherits the doubling of its
    // parent; a second factor would draw it four times as large.
    engine::Sprite* onPicture = createSprite(onLayer, "Common_Shadow.png", engine::Vec2{19, 43}, -1);
    engine::Node* plain = engine::Node::create();
    layer->addChild(plain);
    engine::Sprite* onNode = createSprite(plain, "Common_Shadow.png", 10, 20);
    // Leaving out the last argument gives local order 0, as the table below expects.
    engine::Sprite* atZero = createSprite(layer, "Common_Shadow.png", engine::Vec2{1, 2});

    struct Case {
        engine::Sprite* sprite;
        engine::Node* parent;
        engine::Vec2 position;
        float scale;
        int z;
    };
    const Case cases[] = {
        {onLayer, layer, {512, 384}, 2.0f, 4},
        {onPicture, onLayer, {19, 43}, 1.0f, -1},
        {onNode, plain, {10, 20}, 1.0f, 0},
        {atZero, layer, {1, 2}, 2.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sprite->getParent(), c.parent);
        EXPECT_EQ(c.sprite->getPosition(), c.position);
        EXPECT_EQ(c.sprite->getScaleX(), c.scale);
        EXPECT_EQ(c.sprite->getScaleY(), c.scale);
        EXPECT_EQ(c.sprite->getLocalZOrder(), c.z);
        EXPECT_EQ(c.sprite->getTag(), engine::Node::INVALID_TAG);
        EXPECT_EQ(c.sprite->getOpacity(), 255);
        EXPECT_TRUE(c.sprite->isVisible());
    }
    // The content size is the picture's own width before scaling, so it stays 100 although the
    // sprite is drawn 200 wide.
    EXPECT_EQ(onLayer->getContentSize().width, 100.0f);
}

TEST_F(Helpers, AMissingPictureOrParentStillGivesANode) {
    engine::Sprite* missing = createSprite(layer, "Nowhere.png", 5, 6, 2);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getParent(), layer);

    // No parent holds a reference here, so the sprite outlives the frame only if the helper leaves
    // one on it.
    engine::Sprite* orphan = createSprite(nullptr, "Button.png", 5, 6);
    ASSERT_NE(orphan, nullptr);
    frames(2);
    orphan->setPosition(7, 8);  // still alive after the frame's release pool has drained
    EXPECT_EQ(orphan->getPositionX(), 7.0f);
}

TEST_F(Helpers, PulseEndsAtTheWindowScaleWhateverScaleTheNodeHad) {
    // The pulse peaks at 1.1 times the window factor after 0.2 s and is back at the factor after
    // 0.4 s: in the doubled window that is 2.2, then 2.0.
    for (const float windowScale : {1.0f, 2.0f}) {
        window(1024 * windowScale, 768 * windowScale);
        engine::Sprite* button = createSprite(layer, "Button.png", 300, 300);
        // An odd starting scale on one axis shows that the pulse takes its targets from the window
        // and not from what the node had before.
        button->setScaleX(0.75f);
        ScaleInOutEffectOnce(button);
        ASSERT_NE(button->getActionByTag(5556), nullptr);
        advance(0.2);
        EXPECT_NEAR(button->getScaleX(), 1.1f * windowScale, 1e-4);
        EXPECT_NEAR(button->getScaleY(), 1.1f * windowScale, 1e-4);
        advance(0.2);
        EXPECT_FLOAT_EQ(button->getScaleX(), windowScale);
        EXPECT_FLOAT_EQ(button->getScaleY(), windowScale);
        EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    }
    // A null node has to be accepted without a crash.
    ScaleInOutEffectOnce(nullptr);
}

TEST_F(Helpers, ButtonSoundsPlayOnceAtFullGainWhateverTheVolume) {
    // With the effects volume at zero, a gain of 1 in the recorded calls can't have come from that
    // setting.
    engine::AudioEngine::getInstance()->setEffectsVolume(0.0f);
    TapSound();
    TapButtonSound();
    ASSERT_EQ(audio->effectFiles(), (std::vector<std::string>{"Tap button.mp3", "Other button.mp3"}));
    // The list can hold other kinds of call as well, so the loop picks out the effects; the
    // assertion above makes sure that there are some to look at.
    for (const engine::AudioCall& call : audio->calls()) {
        if (call.kind == engine::AudioCallKind::PlayEffect) {
            EXPECT_FALSE(call.loop);
            EXPECT_EQ(call.pitch, 1.0f);
            EXPECT_EQ(call.pan, 0.0f);
            EXPECT_EQ(call.gain, 1.0f);
        }
    }
}

}  // namespace

namespace {

using Particles = SkeletonStage;

TEST_F(Particles, AParticleSystemStandsWhereItIsPutAndCanStopOrLeaveWhenDone) {
    // Both window factors are 2 here, so the scale of 1 checked below would fail if the helper
    // applied them.
    stage.director()->getOpenGLView()->setDesignResolutionSize(2048, 1536,
                                                               engine::ResolutionPolicy::ExactFit);
    struct Case {
        bool stopNow;
        bool autoRemove;
        bool emitsAfterAFrame;
        bool inTreeAfterASecond;
    };
    // The three cases are: left alone, stopped at once, and removed when done. A stopped system
    // has no particles after a frame but stays in the tree; an auto-removed one emits first and is
    // gone within the second.
    for (const Case& c :
         {Case{false, false, true, true}, Case{true, false, false, true}, Case{false, true, true, false}}) {
        engine::ParticleSystem* crumbs =
            AddParticle(layer, "Crumbs.plist", engine::Vec2{300, 200}, c.stopNow, c.autoRemove, 3);
        // The auto-removing system may lose its last reference when it leaves the layer, and it is
        // still read after that, so the test holds one of its own until the release below.
        crumbs->retain();
        EXPECT_EQ(crumbs->getPosition(), (engine::Vec2{300, 200}));
        EXPECT_EQ(crumbs->getScaleX(), 1.0f) << "no window factor";
        EXPECT_EQ(crumbs->getLocalZOrder(), 3);
        frames(1);
        EXPECT_EQ(crumbs->getParticleCount() > 0, c.emitsAfterAFrame);
        advance(1.0);
        EXPECT_EQ(crumbs->getParent() == layer, c.inTreeAfterASecond);
        crumbs->removeFromParent();
        crumbs->release();
    }
}

// A file that can't be found gives a system that hangs in the tree and emits nothing, so callers
// get a usable pointer.
TEST_F(Particles, AMissingParticleFileStillGivesASystemInTheTree) {
    engine::ParticleSystem* none = AddParticle(layer, "Nowhere.plist", engine::Vec2{1, 2}, false, false, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getParent(), layer);
    advance(0.2);
    EXPECT_EQ(none->getParticleCount(), 0);
}

}  // namespace
