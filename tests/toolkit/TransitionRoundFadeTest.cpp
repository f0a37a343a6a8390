/*
 * Drives a one-second round-fade transition on the stage's stepped clock and checks what is
 * visible, what has finished and which touches arrive at chosen moments. Each test gets a fresh
 * incoming scene from SetUp, with a timer and a touch listener that record into clipAt and
 * touches. The tests replace the running scene with a transition and advance the clock. Two of
 * them share checkTimeline, so both colour variants must pass the same checks.
 */
#include <functional>

#include "ToolkitStage.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

class RoundFade : public ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        picture("TransitionRoundFade.png", 1024, 768);
        incoming = engine::Scene::create();
        incomingLayer = engine::Layer::create();
        incoming->addChild(incomingLayer);
        // The incoming scene's opening clip, scheduled while it is built.
        incomingLayer->scheduleOnce([this](float) { clipAt = stage.now(); }, 1.0f, "Start_Vocal");
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        stage.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                       incomingLayer);
    }

    // Walks one transition through its samples. The first frame puts the clock near 0.017 s, and
    // the later steps bring it to about 0.467, 0.567 and 1.067 s, just before and after the swap
    // at 0.5 s and past the end at 1 s.
    void checkTimeline(TransitionRoundFade* transition) {
        const double start = stage.now();
        // The extra reference keeps the transition readable after the director has moved on to the
        // incoming scene.
        transition->retain();
        stage.director()->replaceScene(transition);
        frames(1);
        engine::Sprite* round = fadePicture();
        ASSERT_NE(round, nullptr);
        // Held separately because the transition drops this child at its end, and the final scale
        // is read after that.
        round->retain();
        EXPECT_EQ(round->getLocalZOrder(), 2);
        EXPECT_EQ(round->getPosition(), (engine::Vec2{512, 384}));
        EXPECT_NEAR(round->getScaleX(), 17.0f, 0.3f);
        EXPECT_FALSE(incoming->isVisible());
        EXPECT_TRUE(scene->isVisible());

        advance(0.45);
        EXPECT_FALSE(incoming->isVisible());
        EXPECT_LT(round->getScaleX(), 3.0f);
        advance(0.1);
        EXPECT_TRUE(incoming->isVisible());
        EXPECT_FALSE(scene->isVisible());
        EXPECT_LT(round->getScaleX(), 3.0f);

        advance(0.5);
        EXPECT_EQ(stage.runningScene(), incoming);
        EXPECT_EQ(transition->getChildByTag(TransitionRoundFade::kPictureTag), nullptr);
        EXPECT_FLOAT_EQ(round->getScaleX(), 17.0f);
        round->release();
        transition->release();
        EXPECT_NEAR(clipAt - start, 1.0, 2.0 / 60.0) << "the incoming scene's timers count from the start";
    }

    // Searches the running scene, so it finds the picture only while the transition is that scene;
    // otherwise the result is null.
    engine::Sprite* fadePicture() const {
        return dynamic_cast<engine::Sprite*>(
            stage.runningScene()->getChildByTag(TransitionRoundFade::kPictureTag));
    }

    engine::Scene* incoming = nullptr;
    engine::Layer* incomingLayer = nullptr;
    double clipAt = -1.0;
    int touches = 0;
};

TEST_F(RoundFade, SwapsTheScenesAtHalfTimeUnderAShrinkingThenGrowingPicture) {
    checkTimeline(TransitionRoundFade::create(1.0f, incoming));
}

TEST_F(RoundFade, AColourChangesNothing) {
    checkTimeline(TransitionRoundFade::create(1.0f, incoming, engine::Color3B::RED));
}

TEST_F(RoundFade, TouchesDuringTheTransitionAreNotDelivered) {
    stage.director()->replaceScene(TransitionRoundFade::create(1.0f, incoming));
    frames(1);
    // The steps add up, so the taps land near 0.12, 0.62 and 0.92 s, on both sides of the swap.
    for (const double at : {0.1, 0.5, 0.3}) {
        advance(at);
        stage.tap(engine::Vec2{512, 384});
    }
    EXPECT_EQ(touches, 0);
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isEnabled());
    advance(0.3);
    EXPECT_EQ(stage.runningScene(), incoming);
    // The same tap now counts, which shows that the earlier zero came from the transition and not
    // from a deaf listener.
    stage.tap(engine::Vec2{512, 384});
    EXPECT_EQ(touches, 1);
}

TEST_F(RoundFade, AMissingPictureStillSwapsAndFinishesOnTime) {
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setSearchPaths({});
    stage.director()->replaceScene(TransitionRoundFade::create(1.0f, incoming));
    advance(1.1);
    EXPECT_EQ(stage.runningScene(), incoming);
    EXPECT_TRUE(stage.director()->getEventDispatcher()->isEnabled());
}

}  // namespace
