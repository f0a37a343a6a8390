/*
 * Plays the toilet task by touch: three presses on the seat, two sheets rubbed and thrown into the
 * dustbin, then a pull at the chain that ends the task and returns to the hub. SetUp pushes the
 * scene, and the helpers build on each other, from single rub moves up to a whole thrown sheet.
 * The order matters, since a sheet counts only after the third press and the chain ends the task
 * only after two counted sheets. The other tests leave that order, let go early, or leave the
 * scene midway.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "home/HomeStage.h"
#include "home/ToiletView.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::centreOnScreen;
using home::onScreen;

// Layer points the child touches.
const engine::Vec2 kSeat{169.0f, 367.0f};
const engine::Vec2 kRubA{140.0f, 190.0f};  // the sheet, 80 above, lies in the rub area
const engine::Vec2 kRubB{170.0f, 190.0f};
// A crumpled sheet is taken by the dustbin as soon as the finger moves here.
const engine::Vec2 kBinOpening{894.0f, 371.0f};
// The negative x is meant: the chain is touched to the left of the layer's origin.
const engine::Vec2 kChain{-43.0f, 500.0f};

class ToiletTest : public home::PushedScene {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so it has to be called by hand, before the scene
        // is pushed.
        PushedScene::SetUp();
        toilet = push<ToiletView>(ToiletView::createScene());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(toilet, nullptr);
    }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }

    void pressThreeTimes() {
        for (int i = 0; i < 3; ++i) {
            game.tap(onScreen(kSeat));
            // A press made while the animation still runs is ignored; the extra 0.05 s puts the
            // next tap after its end.
            game.advance(GetAnimationDuration(toilet->playerSkeleton, "Toilet_presure_2") + 0.05);
        }
    }
    // Takes the sheet and rubs it for `moves` moves, leaving the finger down in the rub area.
    void takeAndRub(int moves) {
        game.touchDown(centreOnScreen(toilet->objects[5]));
        for (int i = 0; i < moves; ++i) {
            // Even moves go to one point and odd moves to the other, so the finger changes place
            // with each move.
            game.touchMove(onScreen(i % 2 == 0 ? kRubA : kRubB));
            game.step();
        }
    }
    // A whole sheet: taken, crumpled, thrown; then the input pause ends.
    void throwOneSheet() {
        // Twenty is the exact number of moves that crumples the sheet; with 19 the dustbin would
        // stay shut.
        takeAndRub(20);
        game.touchMove(onScreen(kBinOpening));
        game.touchUp(onScreen(kBinOpening));
        // Input is off for about a second after the throw, and a touch in that time would be lost.
        game.advance(1.05);
    }

    ToiletView* toilet = nullptr;
};

TEST_F(ToiletTest, ThreePressesEachWaitForThePressAnimationThenThePaperIsAskedFor) {
    game.advance(0.6);
    EXPECT_GT(toilet->ringHintLayer->roundSprite->getOpacity(), 0);
    EXPECT_TRUE(
        toilet->toilet->getBoundingBox().containsPoint(toilet->ringHintLayer->roundSprite->getPosition()));
    game.tap(onScreen(kSeat));
    // Comes straight after the first tap, in the same animation, and so must not raise the count.
    game.tap(onScreen(kSeat));
    EXPECT_EQ(toilet->pressCount, 1) << "a press waits for the press animation";
    EXPECT_EQ(toilet->playerSkeleton->getCurrent(1)->getAnimationName(), "Toilet_presure_2");
    game.advance(GetAnimationDuration(toilet->playerSkeleton, "Toilet_presure_2") + 0.05);
    game.tap(onScreen(kSeat));
    EXPECT_EQ(played("Use the Toilet Paper.mp3"), 0);
    game.advance(GetAnimationDuration(toilet->playerSkeleton, "Toilet_presure_2") + 0.05);
    game.tap(onScreen(kSeat));
    EXPECT_EQ(toilet->pressCount, 3);
    EXPECT_EQ(played("Use the Toilet Paper.mp3"), 1);
    // The ring belongs to the presses and goes with the third; the drag hint on the paper takes
    // over.
    EXPECT_EQ(toilet->ringHintLayer->roundSprite->getOpacity(), 0);
    game.advance(0.4);
    EXPECT_TRUE(home::dragHintStartsAt(toilet->hintLayer, toilet->objects[5]));
    game.advance(2.2);
    // A fourth press, made after the animation has had time to end, shows that the count stops at
    // 3.
    game.tap(onScreen(kSeat));
    EXPECT_EQ(toilet->pressCount, 3);
}

TEST_F(ToiletTest, ASheetIsRubbedTwentyMovesBeforeTheDustbinOpensAndTakesIt) {
    takeAndRub(1);
    EXPECT_EQ(toilet->paperHeld, 1);
    EXPECT_FALSE(toilet->objects[5]->isVisible());
    EXPECT_FALSE(toilet->commonLayer->isVisible());
    // The first move of the helper goes to kRubA, and the sheet rides 80 above the finger.
    EXPECT_EQ(toilet->paperSprite->getPosition(), (kRubA + engine::Vec2{0.0f, 80.0f}));

    // Not crumpled yet: the dustbin stays shut and the sheet stays in the finger.
    game.touchMove(onScreen(kBinOpening));
    EXPECT_EQ(toilet->paperHeld, 1);
    EXPECT_EQ(toilet->lid->getOpacity(), 255);

    // Starts at 1 because one rub is done already: 1 + 19 = 20. The move to the dustbin in between
    // was no rub and did not count.
    for (int i = 1; i < 20; ++i) {
        game.touchMove(onScreen(i % 2 == 0 ? kRubA : kRubB));
        game.step();
    }
    EXPECT_EQ(toilet->rubCount, 20);
    EXPECT_EQ(toilet->paperSprite->getFileName(), "Toiletview_crush.png");
    // The lid's opacity tells its state: 254 while it is open, 255 while it is shut.
    EXPECT_EQ(toilet->lid->getOpacity(), 254);
    EXPECT_EQ(played("dust bin open.mp3"), 1);
    EXPECT_EQ(played("Throw it in to Dustbin.mp3"), 1);
    EXPECT_TRUE(toilet->commonLayer->isVisible());
    // One rub sound per 0.6 s of moves: 20 frames take a third of a second.
    EXPECT_EQ(played("Tissue rub.mp3"), 1);

    // The move alone throws the sheet; the finger is never lifted here.
    game.touchMove(onScreen(kBinOpening));
    EXPECT_EQ(toilet->paperHeld, 0);
    EXPECT_EQ(toilet->lid->getOpacity(), 255);
    EXPECT_TRUE(toilet->objects[5]->isVisible());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(toilet->thrownCount, 0) << "sheets before the third press do not count";
    game.advance(1.05);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(played("dust bin close.mp3"), 1);
}

TEST_F(ToiletTest, ALetGoOrCancelledSheetGoesBackFlatAndStartsAgain) {
    // Lifting the finger and losing the touch must end alike, so both passes make the same checks,
    // and the trace names the pass that failed.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        takeAndRub(20);
        ASSERT_EQ(toilet->lid->getOpacity(), 254);
        if (cancelled) {
            game.touchCancel(onScreen(kRubA));
        } else {
            game.touchUp(onScreen(kRubA));
        }
        EXPECT_EQ(toilet->paperHeld, 0);
        // The rubs are forgotten too: a sheet taken again needs the full twenty moves.
        EXPECT_EQ(toilet->rubCount, 0);
        EXPECT_TRUE(toilet->objects[5]->isVisible());
        EXPECT_FALSE(toilet->paperSprite->isVisible());
        EXPECT_EQ(toilet->paperSprite->getFileName(), "Toiletview_object-5.png");
        EXPECT_EQ(toilet->lid->getOpacity(), 255);
        EXPECT_TRUE(toilet->commonLayer->isVisible());
        game.advance(0.5);
    }
}

TEST_F(ToiletTest, TwoCountedThrowsArmTheFlushAndAThirdThrowDoesNotLockIt) {
    // Without the presses the throws below would leave thrownCount at 0 and the flush would never
    // be armed.
    pressThreeTimes();
    throwOneSheet();
    EXPECT_EQ(toilet->thrownCount, 1);
    EXPECT_EQ(played("Flush It.mp3"), 0);
    throwOneSheet();
    EXPECT_EQ(toilet->thrownCount, 2);
    EXPECT_EQ(played("Flush It.mp3"), 1);
    game.advance(0.6);
    EXPECT_TRUE(home::tapHintPointsAt(toilet->hintLayer, toilet->objects[1]));
    throwOneSheet();
    // The count stays at 2 after the third throw, and the pull below still ends the task.
    EXPECT_EQ(toilet->thrownCount, 2);

    game.tap(onScreen(kChain));
    EXPECT_EQ(played("Flush.mp3"), 1);
    // Counted from the first pull, the burst has come by 2.1 s; the scene is still there at 3.4 s
    // and gone at 3.55 s.
    game.advance(2.1);
    EXPECT_EQ(played("FUll Partical.mp3"), 1);
    // A second pull while the task ends flushes again but asks for nothing more.
    game.tap(onScreen(kChain));
    EXPECT_EQ(played("Flush.mp3"), 2);
    game.advance(1.3);
    EXPECT_EQ(game.runningLayer<ToiletView>(), toilet);
    EXPECT_EQ(Istoiletonce, 0);
    game.advance(0.15);
    EXPECT_EQ(Istoiletonce, 1);
    EXPECT_TRUE(IsPushPop);
    EXPECT_TRUE(hubIsBack());
    game.advance(3.0);
    // The second pull came about 2.1 s after the first. Had it started an ending of its own, a
    // second burst would have sounded by now.
    EXPECT_EQ(played("FUll Partical.mp3"), 1);
}

TEST_F(ToiletTest, PullingTheChainTooEarlyOnlyFlushes) {
    pressThreeTimes();
    throwOneSheet();
    game.tap(onScreen(kChain));
    game.tap(onScreen(kChain));
    EXPECT_EQ(played("Flush.mp3"), 1) << "the moving chain ignores a pull";
    // Well past the 3.55 s by which a full task has left the scene, so an ending that was merely
    // late would show.
    game.advance(6.0);
    EXPECT_EQ(Istoiletonce, 0);
    EXPECT_EQ(game.runningLayer<ToiletView>(), toilet);
}

TEST_F(ToiletTest, ABottleSpraysWhereverItIsTakenAndGoesHomeWhenLetGo) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        // Read before the touch, as the place the bottle has to return to.
        const engine::Vec2 home = toilet->bottles[2]->getPosition();
        game.touchDown(centreOnScreen(toilet->bottles[2]));
        EXPECT_EQ(toilet->selectedBottle, 2);
        EXPECT_FALSE(toilet->bottleShadows[2]->isVisible());
        EXPECT_FALSE(toilet->commonLayer->isVisible());
        for (int i = 0; i < 30; ++i) {
            game.touchMove(onScreen({400.0f + static_cast<float>(i), 300.0f}));
            game.step();
        }
        // The last move is at x 400 + 29 = 429. The bottle rides 60 above the finger, 300 + 60 =
        // 360, and the spray 63 above the bottle, 360 + 63 = 423.
        EXPECT_EQ(toilet->bottles[2]->getPosition(), (engine::Vec2{429.0f, 360.0f}));
        EXPECT_EQ(toilet->sprays[2]->getPosition(), (engine::Vec2{429.0f, 423.0f}));
        if (cancelled) {
            game.touchCancel(onScreen({429.0f, 300.0f}));
        } else {
            game.touchUp(onScreen({429.0f, 300.0f}));
        }
        EXPECT_EQ(toilet->selectedBottle, 0);
        EXPECT_EQ(toilet->bottles[2]->getPosition(), home);
        EXPECT_TRUE(toilet->bottleShadows[2]->isVisible());
        EXPECT_GT(toilet->bottles[2]->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(toilet->commonLayer->isVisible());
        game.advance(0.7);
    }
    // Half a second of moves each time, and one spray sound per 0.6 s.
    EXPECT_EQ(played("spray.mp3"), 2);
}

TEST_F(ToiletTest, AMenuTapAfterTheFlushDropsThePop) {
    pressThreeTimes();
    throwOneSheet();
    throwOneSheet();
    game.tap(onScreen(kChain));
    // Leaves at once, while the ending that the flush started is still waiting.
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(toilet->isLeaving());
    // Longer than the ending takes, so neither its flag nor its pop may appear after the scene was
    // left.
    game.advance(4.0);
    EXPECT_EQ(Istoiletonce, 0);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

}  // namespace
