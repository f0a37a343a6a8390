/*
 * Drives the trampoline ride by taps and elapsed time and reads back the child's animation queue,
 * the trampoline's picture and the hint hand. A tap on the child queues two bounces of three steps
 * on track 1, starts the trampoline's sinking, hides the hint and switches the whole event
 * dispatcher off for four seconds. The fixture opens the hub first and pushes the ride on it, so
 * the scene stack holds two scenes while the ride is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "playground/JumpingView.h"
#include "playground/PlaygroundStage.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

namespace {

const engine::Vec2 kOnChild{535.0f, 377.0f};

class TrampolineTest : public PlaygroundStage {
protected:
    void SetUp() override {
        PlaygroundStage::SetUp();
        openHub();
        trampoline = pushRide<JumpingView>();
        ASSERT_NE(trampoline, nullptr);
        child = trampoline->playerSkeleton;
    }
    // Reads track 1 without a null check, so an entry must be playing there.
    std::string step() { return child->getCurrent(1)->getAnimationName(); }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }
    // A visible hand at x 1024 or beyond counts as not shown.
    bool hintShows() {
        const engine::Sprite* hand = trampoline->hintLayer->tapHandSprite;
        return hand->isVisible() && hand->getPositionX() < 1024.0f;
    }
    // Leaves out the step that is playing: right after a tap it gives 5, and at the start of the
    // second bounce 2.
    int queuedSteps() {
        int count = 0;
        for (const skeleton::TrackEntry* next = child->getCurrent(1)->getNext(); next != nullptr;
             next = next->getNext()) {
            ++count;
        }
        return count;
    }

    JumpingView* trampoline = nullptr;
    skeleton::SkeletonNode* child = nullptr;
};

TEST_F(TrampolineTest, TheTapHintPulsesOnTheIdlingChildFromTheFirstSecond) {
    EXPECT_TRUE(inBox(child, kOnChild));
    EXPECT_FALSE(hintShows());
    EXPECT_EQ(step(), "Idle");
    EXPECT_EQ(child->getSlotAlpha("N_Shirt"), 0.0f);
    game.advance(1.1);
    EXPECT_TRUE(hintShows());
    EXPECT_EQ(trampoline->hintLayer->tapHandSprite->getPosition(), kOnChild);
    EXPECT_EQ(played("Trampling.mp3"), 1);
}

TEST_F(TrampolineTest, ATapOnTheChildBouncesItTwiceWhileTheTrampolineSinksTwice) {
    game.advance(1.5);
    game.tap(kOnChild);
    EXPECT_FALSE(hintShows());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(step(), "Pg_Jump_Step_1");
    std::vector<std::string> queued;
    for (const skeleton::TrackEntry* next = child->getCurrent(1)->getNext(); next != nullptr;
         next = next->getNext()) {
        queued.push_back(next->getAnimationName());
    }
    EXPECT_EQ(queued, (std::vector<std::string>{"Pg_Jump_Step_2", "Pg_Jump_Step_3", "Pg_Jump_Step_1",
                                                "Pg_Jump_Step_2", "Pg_Jump_Step_3"}));

    // The trampoline's picture, counted from the tap.
    const struct {
        double at;
        const char* picture;
    } pictures[] = {{0.30, "jumping_jumpingtool4.png"}, {0.40, "jumping_jumpingtool3.png"},
                    {0.50, "jumping_jumpingtool2.png"}, {0.60, "jumping_jumpingtool1.png"},
                    {1.35, "jumping_jumpingtool4.png"}, {2.20, "jumping_jumpingtool3.png"},
                    {2.30, "jumping_jumpingtool2.png"}, {2.40, "jumping_jumpingtool1.png"},
                    {3.15, "jumping_jumpingtool4.png"}};
    double now = 0.0;
    // The second sinking repeats the first 1.8 s later: picture 3 at 0.40 and 2.20, picture 1 at
    // 0.60 and 2.40, picture 4 at 1.35 and 3.15.
    for (const auto& sample : pictures) {
        game.advance(sample.at - now);
        now = sample.at;
        EXPECT_EQ(trampoline->trampoline->getFileName(), sample.picture) << sample.at;
    }
    // Input rests for 4 s; then the child idles again.
    game.advance(3.95 - now);
    EXPECT_FALSE(inputOn());
    game.advance(0.1);
    EXPECT_TRUE(inputOn());
    // Searching at position 0 only makes this a test for the prefix: npos means the name does not
    // begin with Pg_Jump.
    EXPECT_EQ(step().rfind("Pg_Jump", 0), std::string::npos) << step();
    game.advance(2.0);
    EXPECT_FALSE(hintShows());
}

TEST_F(TrampolineTest, NothingAnswersDuringABounceAndTheNextTapBouncesFromTheStart) {
    game.advance(1.1);
    game.tap(kOnChild);
    game.advance(2.0);
    game.tap(kClose);
    game.back();
    game.tap(kOnChild);
    game.step();
    EXPECT_EQ(game.runningLayer<JumpingView>(), trampoline);
    // The second bounce goes on as queued.
    EXPECT_EQ(step(), "Pg_Jump_Step_1");
    // Had the tap above counted, the queue would have started over and would hold 5 steps.
    EXPECT_EQ(queuedSteps(), 2);
    // Takes the time since the first tap past 4 s, when input is on again.
    game.advance(2.1);
    game.tap(kOnChild);
    EXPECT_EQ(step(), "Pg_Jump_Step_1");
    EXPECT_EQ(trampoline->trampoline->getNumberOfRunningActions() > 0, true);
}

TEST_F(TrampolineTest, OnlyTheChildAndTheCloseButtonTakeTaps) {
    // On the trampoline beside the child, and on the sky.
    for (const engine::Vec2 point : {engine::Vec2{300.0f, 164.0f}, engine::Vec2{512.0f, 700.0f}}) {
        ASSERT_FALSE(inBox(child, point));
        game.tap(point);
    }
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(step(), "Idle");
    // The hub and the ride: neither tap has closed anything.
    EXPECT_EQ(stackDepth(), 2u);
}

}  // namespace
