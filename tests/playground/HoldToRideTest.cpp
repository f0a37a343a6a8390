/*
 * Plays the hold-to-ride scenes in the launched game with simulated touches and frames, and judges
 * them by the rider's skeleton and the recorded sounds. The parameterised tests run once for each
 * entry of the ride table: the fixture opens the hub, pushes the ride and keeps its layer and
 * figure, then a test touches, advances time and compares the movements on track 0 with the entry.
 * Later fixtures cover what belongs to the swing or the horse alone. The hub must open before the
 * swing, because it picks the classmate the swing shows.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "playground/Hourseview.h"
#include "playground/PlaygroundStage.h"
#include "playground/Swingview.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

namespace {

// The two hold-to-ride rides, each with what a child sees of it.
struct RideCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    engine::Scene* (*create)();
    /// Where the hint points: on the rider (and on the swing's seat).
    engine::Vec2 hold;
    std::string firstMovement;
    /// A quick tap: the first movement plays out, then these.
    std::vector<std::string> afterQuickTap;
    std::vector<std::string> quickTapSounds;
    // A set, because the test accepts whichever of these is playing after twenty seconds of
    // holding.
    std::set<std::string> fast;
    /// Released during a fast movement: it plays out, then these come first.
    std::vector<std::string> afterFast;
    std::set<std::string> idles;
};

// afterFast opens with two more fast movements, since a release does not cut straight to the
// slowdown. The quick-tap test compares two movements and reads the third as the idle, so
// afterQuickTap must keep exactly two entries.
const RideCase kRides[] = {
    {"Swing",
     &Swingview::createScene,
     {644.0f, 334.0f},
     "PG_Idle_To_Slow",
     {"PG_Slow", "PG_Slow_To_Idle"},
     {"PG_Idle_To_Slow.mp3", "PG_Slow.mp3", "PG_Slow_To_Idle.mp3"},
     {"PG_Fast", "PG_Fast2"},
     {"PG_Fast", "PG_Fast", "PG_Fast_To_Mid", "PG_Mid", "PG_Mid", "PG_Mid_To_Slow", "PG_Slow",
      "PG_Slow_To_Idle"},
     {"PG_Idle"}},
    {"Horse",
     &Hourseview::createScene,
     {535.0f, 461.0f},
     "Idle_to_Slow",
     {"Playground_Horse_Happy_Slow", "Slow_to_Idle"},
     {"Playground_Horse_Idle_to_Slow.mp3", "Playground_Horse_Happy_Slow.mp3",
      "Playground_Horse_Slow_to_Idle.mp3"},
     {"Playground_Horse_Happy_Fast", "Playground_Horse_Happy_Eb_Fast", "Playground_Horse_Happy_Fast2",
      "Playground_Horse_Happy_Fast3"},
     {"Playground_Horse_Happy_Fast", "Playground_Horse_Happy_Fast", "Fast_to_mid",
      "Playground_Horse_Happy_Mid", "Mid_to_Slow", "Playground_Horse_Happy_Slow", "Slow_to_Idle"},
     {"Idle", "Idle_Eb"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RideCase's namespace;
// failures then print the ride's name instead of raw bytes.
void PrintTo(const RideCase& ride, std::ostream* out) {
    *out << ride.name;
}

class HoldToRideTest : public PlaygroundStage, public ::testing::WithParamInterface<RideCase> {
protected:
    void SetUp() override {
        PlaygroundStage::SetUp();
        openHub();
        game.director()->pushScene(GetParam().create());
        game.step();
        ride = game.runningLayer<HoldToRide>();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // ride.
        ASSERT_NE(ride, nullptr);
        rider = ride->playerSkeleton;
        game.audio().clearCalls();
    }

    std::string movement() {
        const skeleton::TrackEntry* entry = rider->getCurrent(0);
        return entry == nullptr ? std::string() : entry->getAnimationName();
    }
    /// The movements that start on track 0 within the time, in order (the one playing now not counted).
    std::vector<std::string> movementsFor(double seconds) {
        std::vector<std::string> names;
        const skeleton::TrackEntry* last = rider->getCurrent(0);
        float lastTime = last != nullptr ? last->getTrackTime() : 0.0f;
        // Sixty frames make a second, and adding 0.5 rounds to the nearest frame: 0.5 s gives
        // 30.5, cut to 30 steps.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
            game.step();
            const skeleton::TrackEntry* now = rider->getCurrent(0);
            // A start shows as a different entry, or as the same address with its time gone
            // backwards, which catches a new entry reusing the old one's memory. The old pointer
            // is only compared here, not read, since the step may have ended that entry.
            if (now != nullptr && (now != last || now->getTrackTime() < lastTime)) {
                names.push_back(now->getAnimationName());
            }
            last = now;
            lastTime = now != nullptr ? now->getTrackTime() : 0.0f;
        }
        return names;
    }
    std::vector<std::string> sounds() { return game.audio().effectFiles(); }
    // The ride marks its state in the figure's opacity: 254 while riding, 255 at rest.
    bool riding() { return rider->getOpacity() == 254; }

    HoldToRide* ride = nullptr;
    skeleton::SkeletonNode* rider = nullptr;
};

TEST_P(HoldToRideTest, TheHintPointsAtTheRider) {
    EXPECT_TRUE(inBox(rider, GetParam().hold));
    EXPECT_EQ(rider->getOpacity(), 255);
}

TEST_P(HoldToRideTest, AQuickTapGivesOneSlowMovementThenRest) {
    game.advance(1.1);
    game.tap(GetParam().hold);
    EXPECT_TRUE(riding());
    EXPECT_EQ(movement(), GetParam().firstMovement);
    // One sound at a time, each for its movement.
    std::vector<std::string> heard;
    std::vector<std::string> seen;
    // Twenty rounds of half a second cover ten seconds. The sounds are sampled at the start of
    // each round, so the first sample falls right after the tap.
    for (int i = 0; i < 20; ++i) {
        const std::vector<std::string> now = soundingFiles();
        EXPECT_LE(now.size(), 1u);
        if (!now.empty() && (heard.empty() || heard.back() != now.front())) {
            heard.push_back(now.front());
        }
        const std::vector<std::string> next = movementsFor(0.5);
        seen.insert(seen.end(), next.begin(), next.end());
    }
    EXPECT_FALSE(riding());
    ASSERT_GE(seen.size(), GetParam().afterQuickTap.size() + 1);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 2), GetParam().afterQuickTap);
    EXPECT_EQ(GetParam().idles.count(seen[2]), 1u) << seen[2];
    EXPECT_EQ(heard, GetParam().quickTapSounds);
}

TEST_P(HoldToRideTest, AHeldFingerReachesFastAndAReleaseLetsTheMovementFinishFirst) {
    game.touchDown(GetParam().hold);
    game.advance(20.0);
    EXPECT_TRUE(riding());
    const std::string current = movement();
    EXPECT_EQ(GetParam().fast.count(current), 1u) << current;
    const skeleton::TrackEntry* entry = rider->getCurrent(0);
    // What is left of the current movement: with an end of 2.0 and a track time of 1.4 it is 0.6,
    // and the next check comes after 0.55, just before the end.
    const double left = entry->getAnimationEnd() - entry->getTrackTime();
    game.audio().clearCalls();
    game.touchUp(GetParam().hold);
    game.advance(left - 0.05);
    // Compares the entry, not the name, because the first movement after a release is fast too and
    // may bear the same name.
    EXPECT_EQ(rider->getCurrent(0), entry);
    EXPECT_TRUE(sounds().empty());
    const std::vector<std::string> seen = movementsFor(1.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), GetParam().afterFast.front());
    EXPECT_FALSE(riding());
    const std::vector<std::string> rest = movementsFor(30.0);
    std::vector<std::string> chain = seen;
    chain.insert(chain.end(), rest.begin(), rest.end());
    // Needs one movement more than the list, the idle read below: chain[8] for the swing, chain[7]
    // for the horse.
    ASSERT_GT(chain.size(), GetParam().afterFast.size());
    EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + GetParam().afterFast.size()),
              GetParam().afterFast);
    EXPECT_EQ(GetParam().idles.count(chain[GetParam().afterFast.size()]), 1u);
}

TEST_P(HoldToRideTest, AReleaseAwayLeavesTheRideGoingUntilATouchEndsOnTheRider) {
    game.touchDown(GetParam().hold);
    game.advance(1.0);
    // This point is off the rider, so lifting the finger here does not count as letting go.
    game.touchUp({980.0f, 60.0f});
    game.advance(8.0);
    EXPECT_TRUE(riding());
    // The seat is taken: a new touch starts nothing, but its end on the rider stops the ride.
    game.touchDown({980.0f, 60.0f});
    EXPECT_TRUE(riding());
    game.touchUp(GetParam().hold);
    game.advance(3.0);
    EXPECT_FALSE(riding());
}

TEST_P(HoldToRideTest, ACancelledTouchEndsTheHoldLikeARelease) {
    game.touchDown(GetParam().hold);
    game.advance(1.0);
    game.touchCancel(GetParam().hold);
    game.advance(2.0);
    EXPECT_FALSE(riding());
    EXPECT_EQ(movement(), GetParam().afterQuickTap.front());
}

TEST_P(HoldToRideTest, ASecondFingerChangesNothing) {
    game.touchDown(GetParam().hold, 0);
    game.advance(0.5);
    // This tap begins and ends on the rider, so it would stop the ride if the second finger
    // counted.
    game.tap(GetParam().hold, 1);
    game.advance(8.0);
    EXPECT_TRUE(riding());
    game.touchUp(GetParam().hold, 0);
    game.advance(3.0);
    EXPECT_FALSE(riding());
}

TEST_P(HoldToRideTest, TouchingTheRiderWhileItSlowsDownRidesAgainFromTheStart) {
    game.tap(GetParam().hold);
    // By now the ride is over but the slowdown still plays, which is the state the new touch must
    // interrupt.
    game.advance(2.5);
    ASSERT_FALSE(riding());
    game.audio().clearCalls();
    game.touchDown(GetParam().hold);
    EXPECT_TRUE(riding());
    EXPECT_EQ(movement(), GetParam().firstMovement);
    ASSERT_FALSE(game.audio().calls().empty());
    // The slowdown's sound must be silenced before the new movement's sound starts, or the two
    // would overlap.
    EXPECT_EQ(game.audio().calls().front().kind, engine::AudioCallKind::StopAllEffects);
}

TEST_P(HoldToRideTest, ARideWhoseQueueRunsOutSlowsDownByItself) {
    game.touchDown(GetParam().hold);
    game.advance(1.0);
    // What the skeleton runtime does once every queued movement has played.
    rider->clearTrack(0);
    game.step(2);
    EXPECT_FALSE(riding());
    EXPECT_EQ(movement(), GetParam().afterFast.front());
    game.touchUp({980.0f, 60.0f});
    game.touchDown(GetParam().hold);
    EXPECT_TRUE(riding());
}

// Yields names such as Rides/HoldToRideTest.TheHintPointsAtTheRider/Swing.
INSTANTIATE_TEST_SUITE_P(Rides, HoldToRideTest, ::testing::ValuesIn(kRides),
                         [](const ::testing::TestParamInfo<RideCase>& info) { return info.param.name; });

// -- the swing's own ------------------------------------------------------------

class SwingTest : public PlaygroundStage {
protected:
    Swingview* openSwing(int character) {
        // Set before the hub opens, because the hub derives the swing's classmate from it:
        // character 3 gets classmate 1.
        Which_character = character;
        openHub();
        game.director()->pushScene(Swingview::createScene());
        game.step();
        return game.runningLayer<Swingview>();
    }
};

TEST_F(SwingTest, BothFiguresShowOnlyTheirOwnChildsParts) {
    struct Case {
        int character;
        int classmate;
    };
    for (const Case c : {Case{3, 1}, Case{2, 4}}) {
        SCOPED_TRACE(c.character);
        Swingview* swing = openSwing(c.character);
        EXPECT_EQ(Which_Swingchar, c.classmate);
        const auto boyParts = [](skeleton::SkeletonNode* figure) {
            return figure->getSlotAlpha("Boy_Shirt");
        };
        const auto girlParts = [](skeleton::SkeletonNode* figure) {
            return figure->getSlotAlpha("Character/T_Shirt");
        };
        // Characters 1 and 2 are boys, 3 and 4 girls. Both cases pair a girl with a boy, so the
        // two figures must show opposite parts.
        const bool playerIsBoy = c.character <= 2;
        EXPECT_EQ(boyParts(swing->playerSkeleton), playerIsBoy ? 1.0f : 0.0f);
        EXPECT_EQ(girlParts(swing->playerSkeleton), playerIsBoy ? 0.0f : 1.0f);
        EXPECT_EQ(boyParts(swing->partnerSkeleton), playerIsBoy ? 0.0f : 1.0f);
        EXPECT_EQ(girlParts(swing->partnerSkeleton), playerIsBoy ? 1.0f : 0.0f);
        // One frame stands for both: the classmate's is hidden.
        EXPECT_EQ(swing->playerSkeleton->getSlotAlpha("swing"), 1.0f);
        EXPECT_EQ(swing->partnerSkeleton->getSlotAlpha("swing"), 0.0f);
        EXPECT_EQ(swing->partnerSkeleton->getCurrent(1)->getAnimationName(), "PG_Slow");
        EXPECT_EQ(swing->partnerSkeleton->getPositionX(), 462.0f);
    }
}

TEST_F(SwingTest, AClassmateOutOfRangeIsTheOneTheHubWouldChoose) {
    Which_character = 1;
    openHub();
    // Must come after openHub(), which writes its own choice here and would replace the 7.
    Which_Swingchar = 7;
    game.director()->pushScene(Swingview::createScene());
    game.step();
    Swingview* swing = game.runningLayer<Swingview>();
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(game.logged("Which_Swingchar is 7, not 1 to 4; child 3 stands in"));
    EXPECT_EQ(swing->partnerSkeleton->getSlotAlpha("Boy_Shirt"), 0.0f);
}

TEST_F(SwingTest, ARideStartsOnlyOnTheSeat) {
    Swingview* swing = openSwing(1);
    // On the frame above the seat: in the figure's box but not on the seat.
    const engine::Vec2 frame{650.0f, 700.0f};
    // Shows that the tap below fails for missing the seat and not for missing the figure.
    ASSERT_TRUE(inBox(swing->playerSkeleton, frame));
    game.tap(frame);
    EXPECT_EQ(swing->playerSkeleton->getOpacity(), 255);
    game.touchDown({644.0f, 334.0f});
    EXPECT_EQ(swing->playerSkeleton->getOpacity(), 254);
}

TEST_F(SwingTest, AReleaseOnTheSeatWhereverTheSwingHasCarriedItStopsTheRide) {
    Swingview* swing = openSwing(1);
    game.touchDown({644.0f, 334.0f});
    game.advance(18.0);
    // The seat at the far end of a fast swing, in the scene's space.
    const skeleton::TrackEntry* entry = swing->playerSkeleton->getCurrent(0);
    // Waits for the current movement to end and then a quarter of its length more. With an end of
    // 2.0 and a time of 1.8 that is 0.5 - 1.8 + 2.0 = 0.7: 0.2 to finish, then 0.5. Adding the
    // full length keeps the wait positive when the quarter has already passed.
    game.advance(entry->getAnimationEnd() * 0.25 - entry->getTrackTime() + entry->getAnimationEnd());
    // The bone's position is in the figure's own space, so it goes through world space into the
    // layer's, where touches are given.
    const engine::Vec2 seat = swing->convertToNodeSpace(
        swing->playerSkeleton->convertToWorldSpace(swing->playerSkeleton->getBoneWorldPosition("seat")));
    // Guards the test itself: the seat must be well away from its middle position, or the release
    // would prove nothing about following it.
    EXPECT_GT(std::abs(seat.x - 650.0f), 40.0f);
    game.touchUp(seat);
    game.advance(2.0);
    EXPECT_EQ(swing->playerSkeleton->getOpacity(), 255);
}

TEST_F(SwingTest, AReleaseDuringTheClimbToMiddleSpeedNeverPlaysMiddleSpeed) {
    Swingview* swing = openSwing(1);
    game.touchDown({644.0f, 334.0f});
    game.advance(5.0);
    ASSERT_EQ(swing->playerSkeleton->getCurrent(0)->getAnimationName(), "PG_Slow_To_Mid");
    game.touchUp({644.0f, 334.0f});
    game.advance(1.1);
    EXPECT_EQ(swing->playerSkeleton->getCurrent(0)->getAnimationName(), "PG_Mid_To_Slow");
    game.advance(2.0);
    EXPECT_EQ(swing->playerSkeleton->getCurrent(0)->getAnimationName(), "PG_Slow");
    game.advance(2.0);
    EXPECT_EQ(swing->playerSkeleton->getCurrent(0)->getAnimationName(), "PG_Slow_To_Idle");
}

TEST_F(SwingTest, TheClimbToMiddleSpeedSoundsAsTheSlowSwing) {
    openSwing(1);
    game.advance(1.1);
    game.audio().clearCalls();
    game.touchDown({644.0f, 334.0f});
    game.advance(7.7);
    // The second PG_Slow.mp3 belongs to the movement PG_Slow_To_Mid, whose own name does not
    // appear among the sounds.
    EXPECT_EQ(game.audio().effectFiles(),
              (std::vector<std::string>{"PG_Idle_To_Slow.mp3", "PG_Slow.mp3", "PG_Slow.mp3", "PG_Mid.mp3"}));
}

}  // namespace

namespace {

class HorseTest : public PlaygroundStage {};

TEST_F(HorseTest, AReleaseThatStopsTheRideLogsNothingAndAnyOtherEndLogsItsPoint) {
    openHub();
    Hourseview* horse = pushRide<Hourseview>();
    ASSERT_NE(horse, nullptr);
    game.clearLog();
    game.tap({980.0f, 60.0f});
    EXPECT_TRUE(game.logged("Vec2(POSX*980,POSY*60)"));
    game.touchDown({535.0f, 461.0f});
    game.touchUp({535.0f, 461.0f});
    EXPECT_FALSE(game.logged("Vec2(POSX*535,POSY*461)"));
    // Still 254 right after the release, since the movement plays out first; two seconds later it
    // is 255.
    EXPECT_EQ(horse->playerSkeleton->getOpacity(), 254);
    game.advance(2.0);
    EXPECT_EQ(horse->playerSkeleton->getOpacity(), 255);
}

}  // namespace
