/*
 * Checks the small action steps that play a sound or change a picture, a tag or a draw order
 * inside a sequence. The tests run a step on a node, move the clock to either side of the moment
 * it should act, and read the node or the recorded audio. Sound and picture steps have a duration:
 * a sound starts with its step and is cut at its end, while a picture changes only at the end. Tag
 * and order steps take no time and share a frame with their neighbours.
 */
#include <functional>
#include <memory>

#include "ToolkitStage.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/ImageChange.h"
#include "toolkit/SoundAction.h"
#include "toolkit/TagChange.h"
#include "toolkit/ZorderLocal.h"

namespace {

using engine::AudioCallKind;

class TimedSteps : public ToolkitStage {
protected:
    /// The game time of the first recorded call of that kind, or -1.
    double timeOf(AudioCallKind kind) const {
        // Calls are kept in the order they were made, so the first match is the earliest. Game
        // time is never negative, which lets -1 stand for "was not called".
        for (const auto& call : audio->calls()) {
            if (call.kind == kind) {
                return call.time;
            }
        }
        return -1.0;
    }
};

TEST_F(TimedSteps, SoundStartsWithItsStepAndIsCutWhenTheStepEnds) {
    engine::Node* walker = engine::Node::create();
    layer->addChild(walker);
    // The clock may already have run during the setup, so the stop is measured from here and not
    // from zero.
    const double start = engine::Director::getInstance()->getTotalTime();
    walker->runAction(engine::Sequence::create(SoundAction::create("Boy 1_Walk_Step_2.mp3", 1.08f, 0),
                                               engine::MoveTo::create(1.0f, engine::Vec2{300, 0})));
    advance(1.0);
    ASSERT_EQ(audio->effectFiles(), std::vector<std::string>{"Boy 1_Walk_Step_2.mp3"});
    const engine::AudioCall play = audio->calls().front();
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(play.pitch, 1.0f);
    EXPECT_EQ(play.pan, 0.0f);
    EXPECT_EQ(play.gain, 1.0f);
    EXPECT_TRUE(audio->isEffectSounding(play.id));
    EXPECT_EQ(walker->getPositionX(), 0.0f) << "the move waits for the sound's step";

    // The clock goes from 1.0 s to 1.2 s, past the step's 1.08 s. A step can end only on a frame,
    // so the stop may come up to 1/60 s late.
    advance(0.2);
    EXPECT_FALSE(audio->isEffectSounding(play.id));
    EXPECT_NEAR(timeOf(AudioCallKind::StopEffect) - start, 1.08, 1.0 / 60.0 + 1e-6);
    EXPECT_GT(walker->getPositionX(), 0.0f);
}

TEST_F(TimedSteps, SoundTakenOffItsNodePlaysOnAndALoopValueLoops) {
    engine::Node* walker = engine::Node::create();
    layer->addChild(walker);
    auto* step = SoundAction::create("Bath.mp3", 2.0f, 1);
    walker->runAction(engine::Sequence::create(step, engine::DelayTime::create(1.0f)));
    advance(0.5);
    // Read while the step is certain to exist, since taking it off its node may free it.
    const unsigned id = step->getID();
    EXPECT_EQ(step->getFileName(), "Bath.mp3");
    EXPECT_EQ(step->getIDD(), 1);
    // The step is removed at 0.5 s of its 2 s, so its end never comes and no stop is sent. A
    // looping sound then runs on until someone stops it by its id.
    walker->stopAllActions();
    advance(3.0);
    ASSERT_EQ(audio->effectFiles().size(), 1u);
    EXPECT_TRUE(audio->calls().front().loop);
    EXPECT_EQ(timeOf(AudioCallKind::StopEffect), -1.0);
    EXPECT_TRUE(audio->isEffectSounding(id));
}

TEST_F(TimedSteps, ASoundThatEndedBeforeItsStepIsStoppedHarmlessly) {
    engine::Node* walker = engine::Node::create();
    layer->addChild(walker);
    auto* step = SoundAction::create("Put Sound.mp3", 1.0f, 0);
    walker->runAction(step);
    advance(0.3);
    audio->finishEffect(step->getID());
    // Starts after the step's own sound has ended but before the step has. If ids were reused, the
    // stop at 1.0 s would hit this one.
    const unsigned other = engine::AudioEngine::getInstance()->playEffect("Other.mp3");
    advance(1.0);
    EXPECT_EQ(walker->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(audio->isEffectSounding(other)) << "stopping a finished id touches no other sound";
}

// Three rounds of 0.5 s end at 1.5 s, within the 2 s advanced. The one step object is started
// again for each round, so it must not keep state that blocks a second play.
TEST_F(TimedSteps, ARepeatPlaysTheSoundAgainEachRound) {
    engine::Node* walker = engine::Node::create();
    layer->addChild(walker);
    walker->runAction(engine::Repeat::create(SoundAction::create("Step.mp3", 0.5f, 0), 3));
    advance(2.0);
    EXPECT_EQ(audio->effectFiles(), (std::vector<std::string>{"Step.mp3", "Step.mp3", "Step.mp3"}));
    EXPECT_TRUE(audio->soundingEffects().empty());
}

TEST_F(TimedSteps, TagAndZOrderStepsActInTheFrameTheSequenceReachesThem) {
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    layer->addChild(first, 1);
    layer->addChild(second, 2);
    int tagWhenCalled = 0;
    // The steps are due at 0.5 s, between the checks at 0.4 s and 0.6 s. The callback stands last
    // so that it reads the tag after the change and within the same pass.
    first->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), TagChange::create(42), ZorderLocal::create(3),
        engine::CallFunc::create([&] { tagWhenCalled = first->getTag(); })));
    advance(0.4);
    EXPECT_NE(first->getTag(), 42);
    EXPECT_EQ(first->getLocalZOrder(), 1);
    advance(0.2);
    EXPECT_EQ(tagWhenCalled, 42) << "steps after them in the same frame see the change";
    EXPECT_EQ(first->getLocalZOrder(), 3);
    // Order 3 passes the neighbour's 2, so the node has moved to the end of the sorted children.
    EXPECT_EQ(layer->getChildren().back(), first);
}

// No sequence is needed around an instant step: it acts on the first frame, and the node then
// drops it as finished.
TEST_F(TimedSteps, AnInstantStepRunOnItsOwnIsDoneInOneFrame) {
    engine::Node* node = engine::Node::create();
    layer->addChild(node);
    node->runAction(TagChange::create(7));
    node->runAction(ZorderLocal::create(5));
    frames(1);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

class PictureSteps : public TimedSteps {
protected:
    // The base setup has to come first because the door is added to the layer it provides. The
    // pictures differ in width, 40 against 60, so the content size shows whether a change reached
    // the sprite as well.
    void SetUp() override {
        TimedSteps::SetUp();
        picture("Door_Closed.png", 40, 80);
        picture("Door_Open.png", 60, 80);
        door = engine::Sprite::create("Door_Closed.png");
        layer->addChild(door);
    }
    // Compares the texture object with the one cached under the file name, so a picture merely of
    // the same size would not count.
    bool showsOpen() const {
        return door->getTexture() == engine::TextureCache::getInstance()->getTextureForKey("Door_Open.png");
    }
    engine::Sprite* door = nullptr;
};

TEST_F(PictureSteps, PictureChangesWhenItsStepEndsAndStaysChanged) {
    bool nextStepRan = false;
    bool openWhenNextStepRan = false;
    door->runAction(engine::Sequence::create(ImageChange::create("Door_Open.png", 0.5f),
                                             engine::CallFunc::create([&] { nextStepRan = true; })));
    int frame = 0;
    // The limit of 60 frames ends the loop should the step never finish. A step of 0.5 s at 60
    // frames a second takes about 30, and one either way allows for rounding.
    while (!nextStepRan && frame < 60) {
        EXPECT_FALSE(showsOpen()) << "frame " << frame;
        frames(1);
        ++frame;
        // Overwritten on each pass, so the value left at the end belongs to the frame in which the
        // next step ran.
        openWhenNextStepRan = showsOpen();
    }
    EXPECT_NEAR(frame, 30, 1);
    EXPECT_TRUE(openWhenNextStepRan) << "the picture changes in the frame the next step begins";
    advance(1.0);
    EXPECT_TRUE(showsOpen());
    EXPECT_EQ(door->getContentSize().width, 60.0f);
}

TEST_F(PictureSteps, PendingChangeSurvivesTheSequenceButNotStoppingThePicture) {
    struct Case {
        const char* name;
        std::function<void(engine::Sprite*, engine::Action*)> takeOff;
        bool changes;
    };
    // Stopping the sequence at 0.2 s leaves the change due at 0.5 s in place, while stopping all
    // actions cancels it. The pending change therefore runs on the picture itself, apart from the
    // sequence.
    const Case cases[] = {
        {"sequence stopped", [](engine::Sprite* s, engine::Action* seq) { s->stopAction(seq); }, true},
        {"all actions stopped", [](engine::Sprite* s, engine::Action*) { s->stopAllActions(); }, false},
    };
    for (const Case& c : cases) {
        // The first row leaves the door open, so each row has to close it before it starts.
        door->setTexture("Door_Closed.png");
        engine::Action* sequence = door->runAction(engine::Sequence::create(
            ImageChange::create("Door_Open.png", 0.5f), engine::DelayTime::create(1.0f)));
        advance(0.2);
        c.takeOff(door, sequence);
        advance(0.6);
        EXPECT_EQ(showsOpen(), c.changes) << c.name;
        door->stopAllActions();
    }
}

// A missing file and a node that isn't a sprite are both passed over: the picture stays as it was
// and the step still finishes, so it can't hold up a sequence.
TEST_F(PictureSteps, AMissingPictureOrANodeThatIsNoPictureChangesNothing) {
    door->runAction(ImageChange::create("Nowhere.png", 0.1f));
    engine::Node* plain = engine::Node::create();
    layer->addChild(plain);
    plain->runAction(ImageChange::create("Door_Open.png", 0.1f));
    advance(0.5);
    EXPECT_FALSE(showsOpen());
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// Each of the four steps refuses `clone` and `reverse` with a null result and one assert, eight in
// all. An action that copies or reverses its parts can't be given these steps.
TEST_F(TimedSteps, NoStepCanBeCopiedOrReversed) {
    stage.allowAsserts();
    std::vector<engine::ActionInterval*> steps = {SoundAction::create("a.mp3", 1.0f, 0),
                                                  ImageChange::create("a.png", 1.0f), ZorderLocal::create(1),
                                                  TagChange::create(1)};
    for (engine::ActionInterval* step : steps) {
        EXPECT_EQ(step->clone(), nullptr);
        EXPECT_EQ(step->reverse(), nullptr);
    }
    EXPECT_EQ(stage.asserts().size(), 2 * steps.size());
}

}  // namespace
