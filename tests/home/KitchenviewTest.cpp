/*
 * Follows the kitchen from the chair tap to breakfast and on to the bus, with the menu and the
 * back key as other ways out. A chair tap walks the child in and pushes the Kitchenzoom close-up 5
 * s later. eatBreakfast replaces the eating itself: it needs the close-up on top, sets IsEatOnce
 * and pops, and the kitchen then clears the table and starts the walk out. Many checks come in
 * pairs, just before and just after a change is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "home/HomeStage.h"
#include "home/Kitchenview.h"
#include "home/Kitchenzoom.h"
#include "school/Roadview.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

using home::onScreen;

// The kitchen as the bedroom leaves it: replacing the running scene.
class Kitchen : public ::testing::Test {
protected:
    Kitchenview* open() {
        game.runScene(Kitchenview::createScene());
        scene = game.runningLayer<Kitchenview>();
        return scene;
    }
    void tapChair() {
        game.tap(onScreen(scene->chair->getPosition()));
        game.step();
    }
    // Breakfast as the close-up ends it: a bite sets the flag and the close-up pops.
    void eatBreakfast() {
        ASSERT_NE(game.runningLayer<Kitchenzoom>(), nullptr);
        // The flag must be up before the pop, since the kitchen looks at it on its first frame
        // back.
        IsEatOnce = 1;
        game.director()->popScene();
        game.step();
        ASSERT_EQ(game.runningLayer<Kitchenview>(), scene);
        // The kitchen's first frame after the pop.
        game.step();
    }
    // During a fade the transition itself is the running scene, so this is non-null only while a
    // round fade is on.
    TransitionRoundFade* fade() { return dynamic_cast<TransitionRoundFade*>(game.runningScene()); }
    // How many times the scene's screen view was sent.
    int sentScreen(const std::string& name) {
        int sent = 0;
        for (const host::Call& call : game.host().calls()) {
            // The method is compared first, so the first argument is read as a string only for
            // sendScreen; std::get throws when the variant holds another type.
            sent += call.method == "sendScreen" && std::get<std::string>(call.args.at(0)) == name ? 1 : 0;
        }
        return sent;
    }
    int played(const std::string& file) {
        const auto files = game.audio().effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }

    harness::GameHarness game;
    Kitchenview* scene = nullptr;
};

TEST_F(Kitchen, TheChairTapWalksTheChildInAndBreakfastIsPushedFiveSecondsLater) {
    open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->sideSkeleton->getPosition(), (engine::Vec2{-188, 10}));
    EXPECT_EQ(scene->frontSkeleton->getOpacity(), 0);
    game.advance(0.6);
    EXPECT_TRUE(scene->chair->getBoundingBox().containsPoint(scene->hintLayer->tapHandSprite->getPosition()));
    game.advance(0.5);
    EXPECT_EQ(played("You should never miss your Breakfast.mp3"), 1);

    // Elsewhere than the chair nothing happens.
    game.tap(onScreen(800, 600));
    game.step();
    EXPECT_EQ(scene->chair->getOpacity(), 255);

    tapChair();
    EXPECT_EQ(scene->chair->getOpacity(), 254);
    EXPECT_EQ(scene->hintLayer->tapHandSprite->getNumberOfRunningActions(), 0u);
    game.advance(4.0);
    // Two figures share the way in: the side one walks from x -188 to 310 and turns transparent,
    // and the front one becomes opaque.
    EXPECT_EQ(scene->sideSkeleton->getPosition(), (engine::Vec2{310, 10}));
    EXPECT_EQ(scene->sideSkeleton->getOpacity(), 0);
    EXPECT_EQ(scene->frontSkeleton->getOpacity(), 255);
    EXPECT_EQ(played("Boy 1_Walk_Step_2.mp3"), 3);
    // A second tap on the chair does nothing.
    tapChair();
    // The second tap came 4 s after the first. At 4.75 s there is no close-up and at 5.05 s there
    // is, so the 5 s still count from the first tap.
    game.advance(0.75);
    EXPECT_EQ(game.runningLayer<Kitchenzoom>(), nullptr);
    game.advance(0.3);
    EXPECT_NE(game.runningLayer<Kitchenzoom>(), nullptr);
}

TEST_F(Kitchen, BackFromBreakfastTheTableIsClearedOnceAndTheChildWalksOutToTheBus) {
    open();
    game.advance(1.0);
    tapChair();
    game.advance(5.1);
    eatBreakfast();
    EXPECT_EQ(played("Breakfast is over.mp3"), 1);
    EXPECT_FLOAT_EQ(scene->tableFood[1]->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(scene->tableFood[2]->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(scene->sideSkeleton->getScaleX(), -0.52f);
    game.advance(1.1);
    EXPECT_EQ(scene->frontSkeleton->getOpacity(), 0);
    EXPECT_EQ(scene->sideSkeleton->getOpacity(), 255);
    EXPECT_EQ(scene->sideSkeleton->getCurrent(0)->getAnimationName(), "Walk_Step_1_S");
    game.advance(3.0);
    EXPECT_EQ(scene->sideSkeleton->getPosition(), (engine::Vec2{-188, 10}));
    // The child is already out 4.1 s after the return, but no fade has begun; it is running at 5.1
    // s, and the road is there at 6.1 s.
    EXPECT_EQ(fade(), nullptr);
    game.advance(1.0);
    EXPECT_NE(fade(), nullptr);
    game.advance(1.0);
    EXPECT_NE(game.runningLayer<Roadview>(), nullptr);
    // The check fired once, though the flag stayed 1 for every frame since.
    EXPECT_EQ(played("Breakfast is over.mp3"), 1);
    EXPECT_EQ(sentScreen("pebblewick : Roadview"), 1);
}

TEST_F(Kitchen, TheBackKeyWaitsWhileFootstepsPlay) {
    open();
    game.advance(1.0);
    tapChair();
    game.advance(4.1);
    game.back();
    game.step();
    // Tag 555 belongs to the exit question. The key is ignored 4.1 s after the chair tap; 0.2 s
    // later the same key opens the question.
    EXPECT_EQ(scene->getChildByTag(555), nullptr);
    game.advance(0.2);
    game.back();
    game.step();
    EXPECT_NE(scene->getChildByTag(555), nullptr);
}

TEST_F(Kitchen, AfterNoOnTheExitQuestionTheMenuButtonShowsAgain) {
    open();
    game.advance(1.0);
    tapChair();
    game.advance(5.1);
    eatBreakfast();
    // Between the last footstep and the way to the bus.
    game.advance(4.3);
    game.back();
    game.step();
    ASSERT_NE(exit_popup10, nullptr);
    EXPECT_FALSE(scene->commonLayer->menuButton->isVisible());
    game.advance(0.3);
    game.tap(exit_popup10->convertToWorldSpace(exit_popup10->noButton->getPosition()));
    game.advance(0.1);
    EXPECT_EQ(scene->getChildByTag(555), nullptr);
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
}

TEST_F(Kitchen, TheMenuButtonWaitsFourAndAHalfSecondsAndThenItsTapIsTheOnlyWayOut) {
    open();
    game.advance(1.5);
    tapChair();
    const engine::Vec2 menu = home::kMenuOnScreen;
    game.advance(4.4);
    game.tap(menu);
    game.step();
    // The click sound tells whether the button took the tap: silent at 4.4 s, heard once at 4.5 s.
    EXPECT_EQ(played("Other button.mp3"), 0);
    game.advance(0.1);
    game.tap(menu);
    game.step();
    EXPECT_EQ(played("Other button.mp3"), 1);
    // The close-up would come at 5 s; the menu's way out comes first and alone.
    game.host().clear();
    // Runs past the 5 s mark, so a close-up still scheduled would have sent its screen by the end.
    game.advance(3.0);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    EXPECT_EQ(sentScreen("pebblewick : Kitchenzoom"), 0);
}

TEST_F(Kitchen, AYesOnTheExitQuestionJustBeforeTheBusLeavesTheKitchenForCharacterSelectionOnly) {
    open();
    game.advance(1.0);
    tapChair();
    game.advance(5.1);
    eatBreakfast();
    // The question opens 4.4 s after the return and Yes comes at 4.8 s, ahead of the fade that
    // would be running by 5.1 s. The 3 s that follow cover the bus's time, so a count of 0 for
    // Roadview shows that this way out was dropped.
    game.advance(4.4);
    game.back();
    game.step();
    ASSERT_NE(exit_popup10, nullptr);
    game.advance(0.4);
    game.tap(exit_popup10->convertToWorldSpace(exit_popup10->yesButton->getPosition()));
    game.advance(3.0);
    EXPECT_EQ(sentScreen("pebblewick : Roadview"), 0);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

}  // namespace
