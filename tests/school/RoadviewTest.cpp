/*
 * Follows the bus ride from the waiting classmates to the classroom and checks positions, sounds
 * and taps along its timeline. Every classmate has three bodies: a front view that waits at the
 * road, a side view that rides and a back view that walks into the school, and the ride hands over
 * from one to the next by fading. The tap on the bus starts one long schedule and the tap on the
 * school a second, so later times are counted from those taps. Other tests open the exit question
 * or leave in the middle of the ride, to show that the schedule continues behind the question but
 * ends with the scene.
 */
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "school/Classview.h"
#include "school/Roadview.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"

namespace {

// The overlay is squeezed to 0.8 about the window centre; the scene itself is not.
const engine::Vec2 kMenu{512.0f + 0.8f * (-33.0f - 512.0f), 716.0f};
// On screen this holds only while the bus stands, with its layer at x 0; before that the layer
// comes in from -1200.
const engine::Vec2 kBus{480, 300};
// The school hint's point, on screen once the road has scrolled to the school end.
const engine::Vec2 kSchool{566, 537};
const engine::Vec2 kYes{359, 319};
// The sounds that belong to the ride itself. None of them may start or go on sounding once the
// player has left.
const std::vector<std::string> kRideSounds = {"bus coming sound.mp3",
                                              "bus Idle.mp3",
                                              "bus run sound.mp3",
                                              "Outdoor Ambiance.mp3",
                                              "Aww Ready School Bus.mp3",
                                              "Awww Bus Arrived.mp3",
                                              "It's time to catch the School Bus.mp3"};
// Late enough for the bus to have stopped, which happens between 6.4 and 6.6 s.
constexpr double kBusTap = 7.0;

class RoadviewTest : public SchoolStage {
protected:
    Roadview* ride() {
        road = open<Roadview>();
        return road;
    }
    /// Rides until the school takes taps (T + 60), the bus tapped at 7 s.
    void rideToTheSchool() {
        runUntil(kBusTap);
        game.tap(kBus);
        runUntil(kBusTap + 60.1);
    }
    // An empty track gives an empty string, so a comparison with an animation name fails with a
    // readable message and no null entry is followed.
    std::string current(skeleton::SkeletonNode* body, int track) {
        const skeleton::TrackEntry* entry = body->getCurrent(track);
        return entry == nullptr ? "" : entry->getAnimationName();
    }
    // Adds up the plays of all ride sounds from the given moment on. The moment is on the game's
    // own clock, not counted from the opening of the ride.
    int ridePlaysSince(double since) {
        int count = 0;
        for (const std::string& file : kRideSounds) {
            count += playedSince(file, since);
        }
        return count;
    }

    Roadview* road = nullptr;
};

TEST_F(RoadviewTest, TheRoadTheBusAndTheClassmatesStandWhereTheRideStarts) {
    ASSERT_NE(ride(), nullptr);
    const std::vector<host::Call> calls = game.host().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().args, (std::vector<host::Arg>{std::string("pebblewick : Roadview")}));
    EXPECT_EQ(road->worldLayer->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(road->worldLayer->getLocalZOrder(), 1);
    EXPECT_EQ(road->busLayer->getPosition(), (engine::Vec2{-1200, 0}));
    EXPECT_EQ(road->busLayer->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(road->commonLayer->getScaleX(), 0.8f);
    EXPECT_EQ(road->commonLayer->getLocalZOrder(), 100);
    EXPECT_EQ(road->hintLayer->getLocalZOrder(), 50);
    EXPECT_FLOAT_EQ(road->getScaleX(), 1.0f);

    // Four tiles each of sky, grass and road, 33 pictures besides; the school waits to be allowed.
    ASSERT_EQ(road->scenery.size(), 45u);
    // The fourth tile of a row: tiles are 1024 wide and placed by their centre, so 512 + 3 * 1024
    // = 3584.
    EXPECT_EQ(road->scenery[3]->getPosition(), (engine::Vec2{3584, 384}));
    EXPECT_EQ(road->firstGrass, road->scenery[27]);
    EXPECT_EQ(road->scenery[34]->getPosition(), (engine::Vec2{3584, 384}));
    EXPECT_EQ(road->school->getPosition(), (engine::Vec2{3653, 499}));
    // Opacity doubles as the school's switch: 254 refuses taps and 255 takes them, a difference
    // too small to see.
    EXPECT_EQ(road->school->getOpacity(), 254);
    EXPECT_EQ(road->scenery.back()->getPosition(), (engine::Vec2{3633, 370}));

    // Index 0 is a filler, so that k is the classmate's number. Classmate 1 stands furthest right,
    // nearest to the front of the queue.
    const engine::Vec2 waiting[5] = {{}, {733, 246}, {633, 246}, {524, 246}, {404, 246}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(road->sideKid[k]->getScaleX(), -0.24f);
        EXPECT_FLOAT_EQ(road->sideKid[k]->getScaleY(), 0.3f);
        // All four side views start, still transparent, at the one spot where the riders appear at
        // the bus door.
        EXPECT_EQ(road->sideKid[k]->getPosition(), (engine::Vec2{546, 290}));
        EXPECT_EQ(road->sideKid[k]->getOpacity(), 0);
        EXPECT_FLOAT_EQ(road->backKid[k]->getScaleX(), 0.2f);
        // This place counts in the long road's own coordinates. Once the road has scrolled by 3072
        // it shows at 3613 - 3072 = 541, close to the door's 546.
        EXPECT_EQ(road->backKid[k]->getPosition(), (engine::Vec2{3613, 308}));
        EXPECT_EQ(road->backKid[k]->getOpacity(), 0);
        EXPECT_FLOAT_EQ(road->frontKid[k]->getScaleX(), 0.24f);
        EXPECT_EQ(road->frontKid[k]->getPosition(), waiting[k]);
        EXPECT_EQ(road->frontKid[k]->getOpacity(), 255);
        EXPECT_FLOAT_EQ(road->backShadow[k]->getScale(), 1.0f);
        EXPECT_EQ(road->backShadow[k]->getPosition(), (engine::Vec2{0, 30}));
        EXPECT_FLOAT_EQ(road->frontShadow[k]->getScale(), 1.2f);
        EXPECT_EQ(road->frontShadow[k]->getPosition(), (engine::Vec2{-30, 160}));
    }
    // The boys' backs do without the girl's hair; the girls' riders without the night clothes.
    EXPECT_FLOAT_EQ(road->backKid[1]->getSlotAlpha("Girl_Hair"), 0.0f);
    EXPECT_FLOAT_EQ(road->backKid[3]->getSlotAlpha("Girl_Hair"), 1.0f);
    EXPECT_FLOAT_EQ(road->sideKid[3]->getSlotAlpha("N_Shirt"), 0.0f);
    EXPECT_FLOAT_EQ(road->frontKid[2]->getSlotAlpha("face-dirt"), 0.0f);

    EXPECT_EQ(road->busSkeleton->getPosition(), (engine::Vec2{479, 148}));
    EXPECT_EQ(road->busShadow->getPosition(), (engine::Vec2{512, 369}));
    EXPECT_EQ(road->clouds[1]->getPosition(), (engine::Vec2{263, 600}));
    EXPECT_EQ(road->clouds[6]->getPosition(), (engine::Vec2{2330, 700}));
    // Only some of the clouds drift at the start: the first has a running action, the third has
    // none.
    EXPECT_EQ(road->clouds[1]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(road->clouds[3]->getNumberOfRunningActions(), 0u);
}

TEST_F(RoadviewTest, TheBusComesInIdlesAndThenWaitsForTheTap) {
    ride();
    runUntil(1.9);
    EXPECT_EQ(ridePlaysSince(0), 0);
    runUntil(2.05);
    std::vector<std::string> opening;
    for (const engine::AudioCall& call : game.audio().calls()) {
        // The list keeps only the started effects, and marks the looped ones, so that order and
        // looping are checked in one comparison.
        if (call.kind == engine::AudioCallKind::PlayEffect) {
            opening.push_back(call.file + (call.loop ? " (loop)" : ""));
        }
    }
    EXPECT_EQ(opening, (std::vector<std::string>{"bus coming sound.mp3", "bus Idle.mp3 (loop)",
                                                 "It's time to catch the School Bus.mp3",
                                                 "Outdoor Ambiance.mp3 (loop)"}));
    // This index goes into the unfiltered call list, so the idle loop has to be the second audio
    // call of any kind, straight after the sound of the bus coming in.
    EXPECT_EQ(road->busSoundId, game.audio().calls()[1].id);

    runUntil(6.4);
    // The two checks enclose the arrival at about 6.5 s.
    EXPECT_NE(road->busLayer->getPosition(), (engine::Vec2{0, 0}));
    runUntil(6.6);
    EXPECT_EQ(road->busLayer->getPosition(), (engine::Vec2{0, 0}));
    // Four drives and a slow-down take the bus to its idle, whatever the move did.
    runUntil(7.1);
    EXPECT_EQ(current(road->busSkeleton, 1), "Idle");
    EXPECT_TRUE(road->hintLayer->tapHandSprite->isVisible());
    expectHintOn(road->hintLayer, road->busSkeleton);
}

TEST_F(RoadviewTest, TheBusTakesOneTapAndOnlyOnceItStands) {
    ride();
    runUntil(5.0);
    game.tap(kBus);
    game.step(2);
    EXPECT_EQ(played("Aww Ready School Bus.mp3"), 0);
    // The tap marks the bus by setting its opacity to 254, so 255 shows that this early tap left
    // no trace.
    EXPECT_EQ(road->busSkeleton->getOpacity(), 255);

    // Between its stop and the hint, a tap boards them and the hint never shows.
    runUntil(6.7);
    game.tap(kBus);
    game.step();
    EXPECT_EQ(played("Aww Ready School Bus.mp3"), 1);
    EXPECT_EQ(road->busSkeleton->getOpacity(), 254);
    runUntil(7.5);
    EXPECT_FALSE(road->hintLayer->tapHandSprite->isVisible());
    // A second tap on the same bus must not start the boarding again, so the count stays at one.
    game.tap(kBus);
    game.step();
    EXPECT_EQ(played("Aww Ready School Bus.mp3"), 1);
}

TEST_F(RoadviewTest, TheClassmatesRideToTheSchoolAndWalkIn) {
    ride();
    runUntil(kBusTap);
    game.tap(kBus);
    // runUntil counts from the opening of the ride, so the opening time is taken off the clock
    // here. T is then about 7.
    const double T = game.now() - opened;

    runUntil(T + 2.1);
    EXPECT_EQ(road->frontKid[1]->getOpacity(), 0);
    EXPECT_EQ(road->sideKid[1]->getOpacity(), 255);
    // The classmates board one after another: when the first is already at the door, the second
    // must still be hidden.
    EXPECT_EQ(road->sideKid[2]->getOpacity(), 0);
    runUntil(T + 6.1);
    EXPECT_EQ(road->sideKid[1]->getPosition(), (engine::Vec2{191, 295}));
    EXPECT_FLOAT_EQ(road->sideKid[1]->getScaleX(), 0.3f);
    // The front shadows stay on the road where their classmates faded out.
    EXPECT_TRUE(road->frontShadow[1]->isVisible());

    // Just before the drive starts at T + 23, all four must be in their seats and the idle loop
    // still running.
    runUntil(T + 22.9);
    const engine::Vec2 seats[5] = {{}, {191, 295}, {162, 294}, {357, 297}, {327, 297}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(road->sideKid[k]->getPosition(), seats[k]) << k;
    }
    EXPECT_TRUE(sounding("bus Idle.mp3"));
    runUntil(T + 23.1);
    // One loop replaces the other at the start of the drive; if both sounded, the old loop would
    // have been left running.
    EXPECT_TRUE(sounding("bus run sound.mp3"));
    EXPECT_FALSE(sounding("bus Idle.mp3"));
    runUntil(T + 33.1);
    // The road moves and the bus stays put. 3072 is three tiles of 1024, which leaves the fourth
    // tile, with the school, in the window.
    EXPECT_EQ(road->worldLayer->getPosition(), (engine::Vec2{-3072, 0}));
    EXPECT_EQ(road->busLayer->getPosition(), (engine::Vec2{0, 0}));

    runUntil(T + 34.1);
    EXPECT_TRUE(sounding("bus Idle.mp3"));
    EXPECT_FALSE(sounding("bus run sound.mp3"));
    EXPECT_EQ(played("Awww Bus Arrived.mp3"), 1);
    runUntil(T + 53.1);
    const engine::Vec2 places[5] = {{}, {3462, 291}, {3554, 291}, {3657, 291}, {3767, 291}};
    // Classmates 1 and 2 are drawn in front of 3 and 4.
    const int z[5] = {0, 3, 3, 2, 2};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(road->sideKid[k]->getOpacity(), 0);
        EXPECT_EQ(road->backKid[k]->getOpacity(), 255);
        EXPECT_EQ(road->backKid[k]->getPosition(), places[k]);
        EXPECT_EQ(road->backKid[k]->getLocalZOrder(), z[k]);
    }

    runUntil(T + 54.1);
    EXPECT_FALSE(sounding("bus Idle.mp3"));
    // The total is two: once for the ride to the school and once for the bus driving away.
    EXPECT_EQ(played("bus run sound.mp3"), 2);
    runUntil(T + 59.5);
    EXPECT_EQ(road->busLayer->getPosition(), (engine::Vec2{1500, 0}));
    EXPECT_TRUE(road->hintLayer->tapHandSprite->isVisible());
    expectHintOn(road->hintLayer, road->school);
    // Until a second later the school refuses taps.
    game.tap(kSchool);
    game.step();
    EXPECT_EQ(road->school->getOpacity(), 254);
    // No running action means that the refused tap did not start the walk.
    EXPECT_EQ(road->backKid[1]->getNumberOfRunningActions(), 0u);

    runUntil(T + 60.1);
    EXPECT_EQ(road->school->getOpacity(), 255);
    game.tap(kSchool);
    // The walk into the school has its own clock from here, since it depends on when the player
    // taps.
    const double S = game.now() - opened;
    game.step();
    EXPECT_EQ(road->school->getOpacity(), 254);
    EXPECT_EQ(road->hintLayer->tapHandSprite->getPosition(), (engine::Vec2{10000, 10000}));
    // The logged point is in road coordinates. With the road scrolled by 3072 it lands at 3638 -
    // 3072 = 566, the x of kSchool.
    EXPECT_TRUE(game.logged("Vec2(POSX*3638,POSY*537)"));
    // The last frame on the road: classmate 1 ends its walk, the others walk on.
    runUntil(S + 5.49);
    // The frame before the end may still be a fraction short of the target, so position and scale
    // are compared with a tolerance.
    EXPECT_NEAR(road->backKid[1]->getPositionY(), 371, 0.5);
    EXPECT_NEAR(road->backKid[1]->getScale(), 0.15f, 0.001f);
    EXPECT_EQ(current(road->backKid[1], 0), "Walk");
    EXPECT_GT(road->backKid[4]->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sounding("Outdoor Ambiance.mp3"));
    // The classroom follows without a transition and stops what the ride left sounding.
    runUntil(S + 5.52);
    EXPECT_TRUE(runs<Classview>());
    EXPECT_FALSE(sounding("Outdoor Ambiance.mp3"));
}

TEST_F(RoadviewTest, TheRideGoesOnBehindTheExitQuestionWhileTapsWait) {
    ride();
    runUntil(kBusTap);
    game.back();
    game.step();
    ASSERT_NE(road->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(exit_popup13, road->getChildByTag(kExitQuestionTag));
    EXPECT_FALSE(road->commonLayer->menuButton->isVisible());
    game.tap(kBus);
    game.step(2);
    EXPECT_EQ(played("Aww Ready School Bus.mp3"), 0);

    // Closed, the question rests the grass for 0.7 s before the key works again.
    game.back();
    game.step();
    EXPECT_EQ(road->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(road->commonLayer->menuButton->isVisible());
    // The rest lasts 0.7 s: the press at 0.6 s is ignored, the one at 0.8 s opens the question
    // again.
    game.advance(0.6);
    game.back();
    game.step();
    EXPECT_EQ(road->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.2);
    // Tap and key are sent without a step between them. The bus takes its tap before the question
    // opens, so boarding begins and the question shows as well.
    game.tap(kBus);
    game.back();
    game.step();
    ASSERT_NE(road->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(played("Aww Ready School Bus.mp3"), 1);
    // Boarding and the drive go on with the question open.
    game.advance(24.0);
    EXPECT_TRUE(sounding("bus run sound.mp3"));
    EXPECT_NE(road->worldLayer->getPosition(), (engine::Vec2{0, 0}));
}

TEST_F(RoadviewTest, LeavingInAnyPhaseLeavesNoRideSoundBehind) {
    // Each case leaves a moment before one of the ride's steps, which then falls in the round fade.
    const struct {
        const char* phase;
        bool tapTheBus;
        bool tapTheSchool;
        double leaveAt;  // seconds after the ride opened
        bool throughTheMenu;
    } cases[] = {
        {"menu before the bus comes in", false, false, 1.2, true},
        {"waiting for the bus", false, false, 8.0, false},
        {"boarding, before the drive", true, false, kBusTap + 21.6, false},
        {"driving, before the stop", true, false, kBusTap + 32.6, false},
        {"getting off, before the bus leaves", true, false, kBusTap + 52.6, false},
        {"walking in, the last second", true, true, kBusTap + 60.2 + 4.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        ride();
        game.clearLog();
        if (c.tapTheBus) {
            runUntil(kBusTap);
            game.tap(kBus);
        }
        // The school takes taps from T + 60. Tapped at T + 60.2, it would open the classroom 5.5 s
        // later, and this case leaves about one second before that.
        if (c.tapTheSchool) {
            runUntil(kBusTap + 60.2);
            game.tap(kSchool);
        }
        if (c.throughTheMenu) {
            runUntil(c.leaveAt);
            // The overlay's squeeze puts the button at x 512 + 0.8 * (-545) = 76.
            game.tap(kMenu);
        } else {
            // The key goes in 0.1 s early because the question needs a step to open before its yes
            // button can be tapped.
            runUntil(c.leaveAt - 0.1);
            game.back();
            game.step();
            game.tap(kYes);
        }
        const double left = game.now();
        game.advance(2.1);
        EXPECT_TRUE(runs<CharacterSelection>());
        // The ride went with the round fade; nothing of it is left to fire.
        game.advance(5.0);
        EXPECT_TRUE(runs<CharacterSelection>());
        // The play count finds sounds started after leaving; the loop below finds those started
        // earlier that are still running.
        EXPECT_EQ(ridePlaysSince(left), 0);
        for (const std::string& file : kRideSounds) {
            EXPECT_FALSE(sounding(file)) << file;
        }
        // The ride must not open the classroom after the player has gone elsewhere.
        EXPECT_FALSE(sentScreen("Classview"));
    }
}

TEST_F(RoadviewTest, RidersSpeakOnlyInSightAndWithTheirOwnPrefix) {
    Which_character = 4;
    ride();
    runUntil(kBusTap);
    game.tap(kBus);
    // Here the opening time is not taken off, because the audio calls carry times on the game's
    // own clock.
    const double T = game.now();
    runUntil(kBusTap + 34.0);
    // Rider k shows at the door at T + a + 1.5; before that it cycles its reactions in silence.
    const struct {
        const char* prefix;
        // Seconds after the tap on the bus. The riders follow each other 5.5 s apart, from 2.0 to
        // 18.5.
        double shows;
    } riders[] = {{"Boy 1_", 2.0}, {"Boy 2_", 7.5}, {"Girl 1_", 13.0}, {"Girl 2_", 18.5}};
    int spoken = 0;
    for (const engine::AudioCall& call : game.audio().calls()) {
        if (call.kind != engine::AudioCallKind::PlayEffect) {
            continue;
        }
        for (const auto& rider : riders) {
            if (call.file.rfind(rider.prefix, 0) == 0) {
                ++spoken;
                // The 0.05 s allows for a frame of rounding between the tap and the steps that
                // follow from it.
                EXPECT_GE(call.time, T + rider.shows - 0.05) << call.file;
            }
        }
    }
    // Silence throughout would satisfy the loop above, so at least one clip must have been heard.
    EXPECT_GT(spoken, 0);
}

}  // namespace
