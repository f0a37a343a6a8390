/*
 * Plays the bedroom scene in a harness that advances time and sends taps, and checks the child,
 * the props and the scene changes at each stage of the morning. Progress lives in global flags: a
 * test sets one together with IsPushPop, as a finished task would, and the room acts on them in
 * its next frame, so a step must come between setting a flag and looking at the result. Delays are
 * tested from both sides, with a check shortly before the moment and another 0.1 s later.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "home/Badview.h"
#include "home/BadzoomView.h"
#include "home/Bagview.h"
#include "home/BathroomMainview.h"
#include "home/CupboardView.h"
#include "home/HomeStage.h"
#include "home/Kitchenview.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::centreOnScreen;
using home::onScreen;

const char* const kStep = "Boy 1_Walk_Step_2.mp3";

class BedroomTest : public ::testing::Test {
protected:
    // The bedroom as character selection leaves it, or as a popped task leaves it when the flags say so.
    Badview* start() {
        game.runScene(Badview::createScene());
        return game.runningLayer<Badview>();
    }
    // The bedroom after the alarm close-up has popped: awake, the arrow bobbing.
    Badview* startAwake() {
        // The flags are set before the scene exists, so its first frame already finds the alarm
        // dealt with and wakes the child instead of waiting for the close-up.
        Is_alarm_stop = 1;
        IsPushPop = true;
        Badview* room = start();
        game.step();
        return room;
    }
    // The first frame after a task popped with its flag set.
    void popWith(int& flag) {
        // Takes the global itself by reference. IsPushPop has to go with it, since the room
        // ignores a task's flag without it, and the step gives the room the frame in which it
        // reads both.
        flag = 1;
        IsPushPop = true;
        game.step();
    }
    int played(const std::string& file) { return timesPlayed(game, file); }
    float alpha(skeleton::SkeletonNode* body, const char* slot) { return body->getSlotAlpha(slot); }
    std::string track1(skeleton::SkeletonNode* body) {
        // An idle track gives an empty string, so a comparison fails with a message instead of
        // following a null pointer.
        const skeleton::TrackEntry* entry = body->getCurrent(1);
        return entry != nullptr ? entry->getAnimationName() : std::string();
    }

    harness::GameHarness game;
};

TEST_F(BedroomTest, TheChildSleepsAndTheAlarmCloseUpIsPushedAfterThreeSeconds) {
    Badview* room = start();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(game.host().calls().front().args,
              (std::vector<host::Arg>{std::string("pebblewick : Badview")}));
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(room->background->getScaleX(), 1.2f);
    EXPECT_EQ(room->wardrobe->getPosition(), (engine::Vec2{871.0f, 416.0f}));
    EXPECT_EQ(room->arrow->getPosition(), (engine::Vec2{17.0f, 235.0f}));
    EXPECT_FALSE(room->arrow->isVisible());
    EXPECT_EQ(room->sleepingSkeleton->getOpacity(), 255);
    EXPECT_FLOAT_EQ(room->sleepingSkeleton->getRotation(), -75.0f);
    EXPECT_EQ(track1(room->sleepingSkeleton), "Sleep");
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 0);
    EXPECT_EQ(room->sideSkeleton->getOpacity(), 0);
    // A negative x scale mirrors the figure; after the bath the same size with a positive sign
    // turns it towards the wardrobe.
    EXPECT_FLOAT_EQ(room->sideSkeleton->getScaleX(), -0.52f);
    EXPECT_EQ(room->frontShadow->getOpacity(), 0);
    // Night clothes on, no uniform, no shoes, no bag.
    EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "N_Shirt"), 1.0f);
    for (const char* slot : {"T_Shirt", "Tie", "Character/L_Leg", "Character/L_Leg_WO_Shoes", "foam"}) {
        EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, slot), 0.0f) << slot;
    }

    // Nothing in the room answers while the child sleeps, and the menu button rests for 3 s.
    for (engine::Node* target :
         {static_cast<engine::Node*>(room->wardrobe), static_cast<engine::Node*>(room->bag),
          static_cast<engine::Node*>(room->arrow)}) {
        game.tap(centreOnScreen(target));
    }
    // The tap sound serves as the evidence throughout: a target that accepts a tap plays it once,
    // one that ignores the tap leaves the count alone.
    EXPECT_EQ(played("Tap button.mp3"), 0);
    // 2.95 s is just short of the three seconds, and the 0.1 s below goes past them.
    game.advance(2.95);
    EXPECT_TRUE(isBusy(room->commonLayer->menuButton));
    EXPECT_NE(game.runningLayer<Badview>(), nullptr);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<BadzoomView>(), nullptr);
}

TEST_F(BedroomTest, TheFirstFrameAfterTheCloseUpPopsWakesTheRoom) {
    Badview* room = start();
    game.advance(3.0);
    BadzoomView* closeUp = game.runningLayer<BadzoomView>();
    ASSERT_NE(closeUp, nullptr);
    game.advance(2.5);
    game.tap(centreOnScreen(closeUp->clockSkeleton));
    ASSERT_EQ(Is_alarm_stop, 1);
    ASSERT_TRUE(IsPushPop);

    // Covered, the bedroom does not act on the flags.
    game.advance(5.45);
    EXPECT_EQ(room->sleepingSkeleton->getOpacity(), 255);
    EXPECT_EQ(Is_alarm_stop, 1);
    game.advance(0.1);
    ASSERT_EQ(game.runningLayer<Badview>(), room);
    // Popping only uncovers the bedroom. It needs a frame of its own to read the flags and change
    // the figures.
    game.step();
    EXPECT_EQ(room->sleepingSkeleton->getOpacity(), 0);
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 255);
    EXPECT_EQ(room->frontShadow->getOpacity(), 255);
    EXPECT_EQ(room->frontSkeleton->getPosition(), (engine::Vec2{427.0f, 76.0f}));
    EXPECT_EQ(track1(room->frontSkeleton), "Idle");
    EXPECT_TRUE(room->arrow->isVisible());
    // The room clears both flags once it has acted, so the waking does not repeat in later frames.
    EXPECT_EQ(Is_alarm_stop, 0);
    EXPECT_FALSE(IsPushPop);
}

TEST_F(BedroomTest, WithoutIsPushPopTheChecksChangeNothing) {
    Badview* room = start();
    // All four task flags are up at once, yet with IsPushPop down the room must neither act on
    // them nor clear them.
    for (int* flag : {&Is_alarm_stop, &Is_bathComplete, &Isclothonce, &Is_bagonce}) {
        *flag = 1;
    }
    game.advance(1.0);
    EXPECT_FALSE(room->arrow->isVisible());
    EXPECT_TRUE(room->objectsTable->isVisible());
    EXPECT_EQ(room->smallClock->getFileName(), "badview_clock-small.png");
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 0);
    EXPECT_EQ(Is_alarm_stop, 1);
}

TEST_F(BedroomTest, TheFirstArrowTapWalksOutAndLeadsToTheBathroomAfterItsDelay) {
    Badview* room = startAwake();
    game.advance(1.0);
    EXPECT_EQ(game.runningLayer<Badview>(), room) << "an awake room pushes no alarm";
    game.tap(centreOnScreen(room->arrow));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(room->arrow->isVisible());
    EXPECT_EQ(track1(room->frontSkeleton), "Nd_Walk_Eb");

    game.advance(2.1);
    // By now the front figure has given way to the side figure, which does the walking; the shadow
    // changes with it.
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 0);
    EXPECT_EQ(room->sideSkeleton->getOpacity(), 255);
    EXPECT_EQ(room->sideShadow->getOpacity(), 255);
    EXPECT_EQ(room->sideSkeleton->getCurrent(0)->getAnimationName(), "Walk_Step_1");
    // The footsteps hold the back key.
    game.back();
    // A child tagged 555 appears when the room answers the back key, so nullptr means the key was
    // ignored.
    EXPECT_EQ(room->getChildByTag(555), nullptr);
    // Together with the 2.1 s above this makes 6.45 s after the tap with the bedroom still on top;
    // at 6.55 s the bathroom has taken over.
    game.advance(4.35);
    EXPECT_EQ(game.runningLayer<Badview>(), room);
    game.advance(0.1);
    ASSERT_NE(game.runningLayer<BathroomMainview>(), nullptr);
    EXPECT_EQ(played(kStep), 6);

    // Covered, the room is paused: its last footstep ends after the bathroom pops, 7.48 s of its own
    // time after the tap, and only then does the back key answer.
    game.director()->popScene();
    game.step();
    // Time spent covered does not count: 6.55 + 0.8 = 7.35 s is still before the last footstep
    // ends at 7.48 s, and the 0.2 s below leads past it.
    game.advance(0.8);
    game.back();
    EXPECT_EQ(room->getChildByTag(555), nullptr);
    game.advance(0.2);
    game.back();
    EXPECT_NE(room->getChildByTag(555), nullptr);
}

TEST_F(BedroomTest, AfterTheBathTheChildFacesTheWardrobeWhichLeadsOnOnce) {
    Badview* room = startAwake();
    game.tap(centreOnScreen(room->wardrobe));
    EXPECT_EQ(played("Tap button.mp3"), 0) << "the wardrobe waits for the bathroom";

    popWith(Is_bathComplete);
    EXPECT_FALSE(IsPushPop);
    EXPECT_EQ(room->smallClock->getFileName(), "Badview_clock.png");
    EXPECT_EQ(room->sideSkeleton->getPosition(), (engine::Vec2{108.0f, 56.0f}));
    EXPECT_FLOAT_EQ(room->sideSkeleton->getScaleX(), 0.52f);
    EXPECT_EQ(track1(room->sideSkeleton), "Idle_N");
    EXPECT_FALSE(room->sideSkeleton->getCurrent(1)->getLoop());
    game.advance(0.6);
    EXPECT_TRUE(home::tapHintPointsAt(room->wardrobeHint, room->wardrobe));

    game.tap(centreOnScreen(room->wardrobe));
    // The second tap must find the wardrobe already closed to input; otherwise there would be two
    // sounds and possibly two walks.
    game.tap(centreOnScreen(room->wardrobe));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(home::tapHintPointsAt(room->wardrobeHint, room->wardrobe));
    game.step();
    EXPECT_EQ(room->sideSkeleton->getCurrent(0)->getAnimationName(), "Walk_Step_1");
    game.advance(5.55);
    EXPECT_EQ(game.runningLayer<CupboardView>(), nullptr);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<CupboardView>(), nullptr);
}

// Boys and girls dress differently; a boy's side figure keeps its slots.
class DressingTest : public BedroomTest, public ::testing::WithParamInterface<int> {};

TEST_P(DressingTest, DressedTheChildStandsInUniformAndTheBagIsOffered) {
    const int character = GetParam();
    // Set before the scene is created, because the choice of child decides which skeletons the
    // room loads.
    Which_character = character;
    Is_bathComplete = 1;
    Badview* room = startAwake();
    game.tap(centreOnScreen(room->bag));
    EXPECT_EQ(played("Tap button.mp3"), 0) << "the bag waits for the wardrobe";
    // Recorded before the change, so that a boy's side figure can be compared with itself rather
    // than with an assumed value.
    const float sideDressBefore = alpha(room->sideSkeleton, "Girl_Dress");

    popWith(Isclothonce);
    EXPECT_FALSE(IsPushPop);
    EXPECT_EQ(room->frontSkeleton->getPosition(), (engine::Vec2{715.0f, 80.0f}));
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 255);
    EXPECT_EQ(room->sideSkeleton->getOpacity(), 0);
    EXPECT_EQ(room->frontShadow->getOpacity(), 255);
    EXPECT_EQ(room->sideShadow->getOpacity(), 0);
    EXPECT_EQ(track1(room->frontSkeleton), "Idle");
    EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "N_Shirt"), 0.0f);
    EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "Character/L_Leg"), 1.0f);
    EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "Character/R_Leg_WO_Shoes"), 0.0f);
    // The two children use different slots: character 3 shows a dress and shoes on the side
    // figure, while character 1 is recognised by the tie in front.
    if (character == 3) {
        EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "Character/T_Shirt_2"), 1.0f);
        EXPECT_FLOAT_EQ(alpha(room->sideSkeleton, "Girl_Dress"), 1.0f);
        EXPECT_FLOAT_EQ(alpha(room->sideSkeleton, "SHOE_f"), 1.0f);
        EXPECT_FLOAT_EQ(alpha(room->sideSkeleton, "CHADDI_F"), 0.0f);
    } else {
        EXPECT_FLOAT_EQ(alpha(room->frontSkeleton, "Tie"), 1.0f);
        EXPECT_FLOAT_EQ(alpha(room->sideSkeleton, "Girl_Dress"), sideDressBefore);
    }
    game.advance(0.8);
    EXPECT_TRUE(home::tapHintPointsAt(room->bagHint, room->bag));

    game.tap(centreOnScreen(room->bag));
    game.tap(centreOnScreen(room->bag));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(home::tapHintPointsAt(room->bagHint, room->bag));
    // The bag needs no walk, so a single frame is enough to open it, unlike the wardrobe with its
    // delay of more than five seconds.
    game.step();
    EXPECT_NE(game.runningLayer<Bagview>(), nullptr);
}

// One value for each branch of the test body: 1 takes the boy's checks and 3 the girl's.
INSTANTIATE_TEST_SUITE_P(BoyAndGirl, DressingTest, ::testing::Values(1, 3));

TEST_F(BedroomTest, PackedTheArrowLeadsToTheKitchen) {
    // With bath and clothes already done, popWith has only the bag left to report, which brings
    // the room to its last stage.
    Is_bathComplete = 1;
    Isclothonce = 1;
    Badview* room = startAwake();
    popWith(Is_bagonce);
    EXPECT_FALSE(IsPushPop);
    EXPECT_FALSE(room->objectsTable->isVisible());
    ASSERT_TRUE(room->arrow->isVisible());

    // The same arrow led to the bathroom earlier; the finished tasks now make it lead to the
    // kitchen.
    game.tap(centreOnScreen(room->arrow));
    EXPECT_EQ(room->sideSkeleton->getOpacity(), 255);
    EXPECT_EQ(room->frontSkeleton->getOpacity(), 0);
    // The side figure takes over exactly where the dressed child stood in front, so the change of
    // figure does not make the child jump.
    EXPECT_EQ(room->sideSkeleton->getPosition(), (engine::Vec2{715.0f, 80.0f}));
    EXPECT_FLOAT_EQ(room->sideSkeleton->getScaleX(), -0.52f);
    game.step();
    EXPECT_EQ(room->sideSkeleton->getCurrent(0)->getAnimationName(), "Walk_Step_1_S");
    game.advance(5.45);
    EXPECT_EQ(game.runningLayer<Kitchenview>(), nullptr);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<Kitchenview>(), nullptr);
    EXPECT_EQ(game.runningLayer<BathroomMainview>(), nullptr);
}

TEST_F(BedroomTest, AMenuTapDuringAWalkWinsOverTheWalksNavigation) {
    Badview* room = startAwake();
    // The menu button rests for the first 3 s, so an earlier tap on it would be ignored and the
    // test would prove nothing.
    game.advance(3.0);
    game.tap(centreOnScreen(room->arrow));
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(room->isLeaving());
    // Longer than the roughly 6.5 s the walk needs to reach the bathroom, so a navigation that had
    // not been called off would show by now.
    game.advance(7.0);
    EXPECT_EQ(game.runningLayer<BathroomMainview>(), nullptr);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

TEST_F(BedroomTest, AnOutOfRangeCharacterFallsBackToTheFirstChild) {
    Which_character = 9;
    Badview* room = start();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->character, 1);
    // The number alone could be corrected while the wrong figure was loaded; the tie slot shows
    // that the skeleton follows the corrected number.
    EXPECT_NE(room->frontSkeleton->findSlot("Tie"), nullptr) << "the first boy's skeleton";
}

}  // namespace
