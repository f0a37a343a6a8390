/*
 * Tests the bathroom hub, which sends the child on a walk to the toilet, the basin and the bath
 * and pushes the scene for each. Progress travels through global flags: a task sets its own flag
 * together with IsPushPop, and the hub reads them on its next step, moves the child and hints at
 * the next target. The tests set these flags themselves, so no task has to be played. Once the
 * bath is done an arrow leads out, and the hub reports back to the bedroom by the same means.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "home/Badview.h"
#include "home/BathroomMainview.h"
#include "home/Bathview.h"
#include "home/HomeStage.h"
#include "home/ToiletView.h"
#include "home/WashBasin.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::centreOnScreen;

// The hub pushed over a stand-in for the bedroom, so what it leaves behind when it pops stays readable.
class BathroomTest : public home::PushedScene {
protected:
    BathroomMainview* start() { return push<BathroomMainview>(BathroomMainview::createScene()); }
    // Reports a finished task without popping anything: it sets the flags and gives the hub one
    // step to notice them. A pushed scene must therefore be popped first.
    void popWith(int& flag) {
        flag = 1;
        IsPushPop = true;
        game.step();
    }
    // Reads the bathroom member, which each test must have assigned. An empty track gives an empty
    // string, so a comparison fails instead of following a null pointer.
    std::string track(int index) {
        const skeleton::TrackEntry* entry = bathroom->playerSkeleton->getCurrent(index);
        return entry != nullptr ? entry->getAnimationName() : std::string();
    }

    BathroomMainview* bathroom = nullptr;
};

TEST_F(BathroomTest, TheChildStandsByTheDoorAndTheToiletIsHintedAfterASecond) {
    Which_character = 4;
    bathroom = start();
    ASSERT_NE(bathroom, nullptr);
    EXPECT_FLOAT_EQ(bathroom->getScaleX(), 0.85f);
    EXPECT_EQ(bathroom->toilet->getPosition(), (engine::Vec2{1027.0f, 215.0f}));
    EXPECT_EQ(bathroom->bath->getPosition(), (engine::Vec2{119.0f, 211.0f}));
    EXPECT_EQ(bathroom->playerSkeleton->getPosition(), (engine::Vec2{122.0f, 10.0f}));
    EXPECT_FLOAT_EQ(bathroom->playerSkeleton->getScaleX(), 0.52f);
    EXPECT_EQ(track(1), "Idle_N");
    // These parts belong to the same skeleton and are hidden by setting their slots to zero alpha.
    for (const char* slot : {"Girl_Dress", "CHADDI_F", "SHOE_f", "sit_leg", "bag", "patta"}) {
        EXPECT_FLOAT_EQ(bathroom->playerSkeleton->getSlotAlpha(slot), 0.0f) << slot;
    }
    EXPECT_FALSE(bathroom->arrow->isVisible());
    game.advance(0.95);
    EXPECT_FALSE(bathroom->hintLayer->tapHandSprite->isVisible());
    game.advance(0.1);
    EXPECT_TRUE(home::tapHintPointsAt(bathroom->hintLayer, bathroom->toilet));
}

TEST_F(BathroomTest, TheToiletWalkPushesTheToiletOnceAndTheOtherTargetsWaitForTheirTurn) {
    bathroom = start();
    game.tap(centreOnScreen(bathroom->mirror));
    game.tap(centreOnScreen(bathroom->bath));
    // The tap sound serves as the sign that a target answered; silence means both taps were
    // refused.
    EXPECT_EQ(played("Tap button.mp3"), 0);

    game.tap(centreOnScreen(bathroom->toilet));
    // The second tap arrives during the walk, so the sound is still counted once and one scene is
    // pushed.
    game.tap(centreOnScreen(bathroom->toilet));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(bathroom->toilet->getOpacity(), 254);
    game.step();
    EXPECT_EQ(track(0), "Walk_Step_1");
    // The push falls between 5.55 and 5.65 s, after the walk has ended.
    game.advance(5.55);
    EXPECT_EQ(game.runningLayer<BathroomMainview>(), bathroom);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<ToiletView>(), nullptr);
}

TEST_F(BathroomTest, BackFromEachTaskTheChildStandsAtTheNextPlaceAndTheNextTargetIsHinted) {
    bathroom = start();
    popWith(Istoiletonce);
    // The hub clears this flag when it has taken note of the return.
    EXPECT_FALSE(IsPushPop);
    EXPECT_EQ(bathroom->playerSkeleton->getPosition(), (engine::Vec2{744.0f, 63.0f}));
    // A negative horizontal scale mirrors the child to face the other way without changing the
    // size.
    EXPECT_FLOAT_EQ(bathroom->playerSkeleton->getScaleX(), -0.52f);
    game.advance(0.6);
    EXPECT_TRUE(home::tapHintPointsAt(bathroom->hintLayer, bathroom->mirror));

    game.tap(centreOnScreen(bathroom->mirror));
    game.advance(2.95);
    EXPECT_EQ(game.runningLayer<BathroomMainview>(), bathroom);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<WashBasin>(), nullptr);
    // Popping the basin directly leaves its flag unset, so popWith supplies it below.
    game.director()->popScene();
    game.step();

    popWith(IsWashonce);
    EXPECT_EQ(bathroom->playerSkeleton->getPosition(), (engine::Vec2{565.0f, 120.0f}));
    game.advance(0.6);
    EXPECT_TRUE(home::tapHintPointsAt(bathroom->hintLayer, bathroom->bath));
    game.tap(centreOnScreen(bathroom->bath));
    game.advance(3.05);
    EXPECT_NE(game.runningLayer<Bathview>(), nullptr);
    game.director()->popScene();
    game.step();

    popWith(Isbathonce);
    EXPECT_EQ(bathroom->playerSkeleton->getPosition(), (engine::Vec2{375.0f, 120.0f}));
    EXPECT_FLOAT_EQ(bathroom->playerSkeleton->getScaleX(), 0.52f);
    EXPECT_TRUE(bathroom->arrow->isVisible());
    EXPECT_EQ(track(1), "Idle_N");
}

TEST_F(BathroomTest, WithTheToiletAndTheBasinDoneEveryTargetLeadsToTheBath) {
    for (const char* target : {"toilet", "mirror", "bath"}) {
        SCOPED_TRACE(target);
        // The flags are set before the hub is created, so it starts with the bath as the next task
        // and never receives a return.
        Istoiletonce = 1;
        IsWashonce = 1;
        bathroom = start();
        const std::string name = target;
        engine::Sprite* picture = name == "toilet"   ? bathroom->toilet
                                  : name == "mirror" ? bathroom->mirror
                                                     : bathroom->bath;
        game.tap(centreOnScreen(picture));
        // One wait for all three targets, chosen to outlast the longest walk, the one of about 5.6
        // s to the toilet.
        game.advance(5.7);
        EXPECT_NE(game.runningLayer<Bathview>(), nullptr);
        game.director()->popScene();
        game.step();
    }
}

TEST_F(BathroomTest, TheArrowWalkSetsTheFlagsOnlyWhenTheHubPops) {
    bathroom = start();
    popWith(Isbathonce);
    game.advance(1.0);
    game.tap(centreOnScreen(bathroom->arrow));
    EXPECT_FALSE(bathroom->arrow->isVisible());
    EXPECT_FLOAT_EQ(bathroom->playerSkeleton->getScaleX(), -0.52f);
    game.advance(3.95);
    // At 3.95 s the walk is nearly over and nothing is reported yet; at 4.05 s both flags and the
    // pop have come together.
    EXPECT_EQ(Is_bathComplete, 0);
    EXPECT_FALSE(IsPushPop);
    EXPECT_EQ(game.runningLayer<BathroomMainview>(), bathroom);
    game.advance(0.1);
    EXPECT_EQ(Is_bathComplete, 1);
    EXPECT_TRUE(IsPushPop);
    EXPECT_TRUE(hubIsBack());
}

TEST_F(BathroomTest, AMenuTapDuringAWalkDropsItsPush) {
    bathroom = start();
    game.advance(1.2);
    game.tap(centreOnScreen(bathroom->toilet));
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(bathroom->isLeaving());
    // Longer than the walk to the toilet, so a push that had survived the menu tap would be seen.
    game.advance(6.0);
    EXPECT_EQ(game.runningLayer<ToiletView>(), nullptr);
}

}  // namespace
