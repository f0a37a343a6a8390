/*
 * Runs a scene change through a picture transition, step by step, and checks which scene is
 * visible, which hooks have run, whether input gets through and what is drawn. PictureTransition
 * supplies a real sequence of shrink, swap, growth and finish on top of TransitionScene.
 * JournalScene writes its enter and exit hooks into the fixture's journal, so the order of the
 * hooks can be compared as one list.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"
#include "support/JournalScene.h"

using namespace engine;
using harness::Journal;
using harness::JournalScene;

namespace {

/// A transition built the way the game's round fade is: a picture over both scenes that shrinks, the
/// swap at half time, growth, finish.
class PictureTransition : public TransitionScene {
public:
    static PictureTransition* create(float duration, Scene* scene) {
        auto* transition = new PictureTransition();
        transition->initWithDuration(duration, scene);
        transition->autorelease();
        return transition;
    }
    // The base class enters first, then the new scene is hidden so that the old one stays in view
    // until the swap. The two scalings take half the duration each: for 1.0 s the swap comes at
    // 0.5 s and the finish at 1.0 s.
    void onEnter() override {
        TransitionScene::onEnter();
        picture = Sprite::create("TransitionRoundFade.png");
        picture->setScale(17.0f);
        getInScene()->setVisible(false);
        addChild(picture, 2, static_cast<int>(0xFADEFADE));
        picture->runAction(Sequence::create(ScaleTo::create(getDuration() / 2, 1.0f),
                                            createHideOutShowInStep(),
                                            ScaleTo::create(getDuration() / 2, 17.0f), createFinishStep()));
    }
    void onExit() override {
        TransitionScene::onExit();
        // The tag is larger than the greatest int, so it needs the same cast here as in onEnter
        // for the two to match.
        removeChildByTag(static_cast<int>(0xFADEFADE), false);
    }
    // Not owned here: the node tree holds the sprite, so the pointer counts only while the
    // transition is on stage.
    Sprite* picture = nullptr;
};

class TransitionSceneTest : public ::testing::Test {
protected:
    // Declared before the harness and so destroyed after it, because the scenes hold a pointer to
    // it.
    Journal journal;
    harness::EngineHarness h;
};

TEST_F(TransitionSceneTest, HooksInputAndTimingFollowTheTransitionsCourse) {
    h.addPicture("TransitionRoundFade.png", 64, 64);
    JournalScene* out = JournalScene::create("out", &journal);
    out->retain();  // the test looks at it after the director let it go
    h.runScene(out);
    int outTicks = 0;
    out->schedule([&](float) { ++outTicks; }, "tick");
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };

    JournalScene* in = JournalScene::create("in", &journal);
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, in);
    // -1 marks a timer that has not fired.
    double voiceAt = -1;
    in->scheduleOnce([&](float) { voiceAt = h.now(); }, 1.0f, "Start_Vocal");
    // Drops the entries from starting the first scene, so the lists below hold the transition's
    // hooks alone.
    journal.clear();

    h.director()->replaceScene(PictureTransition::create(1.0f, in));
    h.step();
    const double start = h.now();
    EXPECT_EQ(journal, (Journal{"out leaving", "in enter"}));
    EXPECT_FALSE(h.director()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(in->isVisible());
    EXPECT_TRUE(out->isVisible());

    h.advance(0.5);
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());
    // The listener belongs to the new scene, which is already visible, but the dispatcher stays
    // disabled until the transition finishes.
    h.tap(Vec2{10, 10});
    EXPECT_EQ(touches, 0);
    // Half a second at 60 frames a second gives about 30 ticks.
    EXPECT_GT(outTicks, 25);  // the outgoing scene keeps running

    h.advance(0.5);
    EXPECT_EQ(h.runningScene(), in);
    EXPECT_EQ(journal, (Journal{"out leaving", "in enter", "out exit", "in entered"}));
    EXPECT_TRUE(h.director()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(out->isScheduled("tick"));  // the replaced scene was cleaned up
    // The new scene's timers run from its enter, not from the end of the transition, so a delay of
    // 1.0 s fires 1.0 s after the start, give or take one and a half frames.
    EXPECT_NEAR(voiceAt - start, 1.0, 1.5 / 60);
    h.tap(Vec2{10, 10});
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(h.director()->getSceneStack(), (std::vector<Scene*>{in}));
    // What remains is the reference the test took with retain.
    EXPECT_EQ(out->getReferenceCount(), 1u);
    out->release();
}

TEST_F(TransitionSceneTest, DrawsBothScenesThenItsOwnChildrenOnTop) {
    h.addPicture("TransitionRoundFade.png", 64, 64);
    h.addPicture("a.png", 8, 8);
    Scene* out = Scene::create();
    out->addChild(Sprite::create("a.png"));
    h.runScene(out);
    Scene* in = Scene::create();
    in->addChild(Sprite::create("a.png"));
    h.renderer().setRecording(true);
    auto* transition = PictureTransition::create(1.0f, in);
    h.director()->replaceScene(transition);
    h.step(2);
    // Before the swap: the outgoing picture and the transition's picture.
    ASSERT_EQ(h.renderer().getDrawCallCount(), 2u);
    // The last draw lies on top, so it must use the transition's picture.
    EXPECT_EQ(h.renderer().getDraws().back().textureId, transition->picture->getTexture()->getId());
    h.advance(0.5);
    // The swap hides one scene and shows the other, so the count stays at two: the new scene's
    // picture and the transition's.
    ASSERT_EQ(h.renderer().getDrawCallCount(), 2u);
    EXPECT_EQ(h.renderer().getDraws().back().textureId, transition->picture->getTexture()->getId());
}

}  // namespace
