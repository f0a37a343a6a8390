/*
 * Plays the ride home against a timetable and checks, moment by moment, where the layers stand,
 * which figure of a classmate shows, what was sounded and which scene follows. SetUp() leaves the
 * ride running and notes its starting time; the tests then move the clock with until() and read
 * the ride's nodes or the recorded audio calls. Because until() advances by what is left to the
 * target, the small overshoots of single steps don't add up. The clock runs forwards, so a test
 * has to visit its moments in ascending order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/Layer.h"
#include "playground/BacktoHome.h"
#include "playground/PlaygroundStage.h"
#include "shell/CharacterSelection.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

// The ride home opened as the hub opens it, with the clock counted from its creation.
class RideHomeTest : public PlaygroundStage {
protected:
    void SetUp() override {
        PlaygroundStage::SetUp();
        openHub();
        // The hub has made sounds of its own by now; dropping them keeps the recorded calls to
        // those of the ride.
        game.audio().clearCalls();
        game.host().clear();
        // Read before the scene is created and stepped, so the frame in which the ride enters
        // already counts towards its time.
        start = game.director()->getTotalTime();
        game.director()->replaceScene(BacktoHome::createScene());
        game.step();
        ride = game.runningLayer<BacktoHome>();
        // A fatal failure here keeps the test body from running, so the tests may use `ride`
        // without checking it again.
        ASSERT_NE(ride, nullptr);
    }
    /// Runs until `seconds` after the ride was created.
    void until(double seconds) { game.advance(seconds - (game.director()->getTotalTime() - start)); }
    /// When the effect was played, in seconds from the ride's creation; -1 when never.
    std::vector<double> playTimes(const std::string& file, bool* looping = nullptr) {
        // One entry per play, in the order of the calls; an effect that was never played gives an
        // empty list.
        std::vector<double> times;
        for (const engine::AudioCall& call : game.audio().calls()) {
            if (call.kind == engine::AudioCallKind::PlayEffect && call.file == file) {
                times.push_back(call.time - start);
                // The flag of the last matching play wins, and without a match the caller's value
                // stays as it was. Callers therefore check the number of plays as well.
                if (looping != nullptr) {
                    *looping = call.loop;
                }
            }
        }
        return times;
    }
    /// Which of the classmate's three figures is in sight.
    void expectInSight(int k, bool back, bool side, bool front) {
        SCOPED_TRACE("classmate " + std::to_string(k));
        // The opacities are compared exactly, so a figure caught halfway through a fade fails
        // whichever way it is expected.
        EXPECT_EQ(ride->backKid[k]->getOpacity(), back ? 255 : 0);
        EXPECT_EQ(ride->sideKid[k]->getOpacity(), side ? 255 : 0);
        EXPECT_EQ(ride->frontKid[k]->getOpacity(), front ? 255 : 0);
    }

    double start = 0.0;
    // Borrowed from the running scene, which owns the layer; not to be followed once that scene
    // has been replaced.
    BacktoHome* ride = nullptr;
};

TEST_F(RideHomeTest, OpensAtTheSchoolEndWithTheClassmatesWaitingAndTheBusOnItsWay) {
    EXPECT_EQ(screenViews(), std::vector<std::string>{"pebblewick : BacktoHome"});
    EXPECT_EQ(ride->worldLayer->getPosition(), (engine::Vec2{-3072.0f, 0.0f}));
    EXPECT_EQ(ride->busLayer->getPosition(), (engine::Vec2{1700.0f, 0.0f}));
    const engine::Vec2 places[5] = {{}, {302, 11}, {581, 11}, {443, 11}, {719, 11}};
    // Classmates are numbered from 1, so slot 0 of `places` is a filler that is never compared.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ride->backKid[k]->getPosition(), places[k]);
        EXPECT_EQ(ride->backKid[k]->getLocalZOrder(), k == 2 ? 4 : 3);
        EXPECT_TRUE(ride->backShadow[k]->isVisible());
        EXPECT_FALSE(ride->frontShadow[k]->isVisible());
        EXPECT_NEAR(ride->sideKid[k]->getScaleX(), 0.24f, 1e-5f);
    }
    EXPECT_TRUE(sounding("Outdoor Ambiance.mp3"));
    bool idleLoops = false;
    until(1.6);
    EXPECT_EQ(playTimes("bus Idle.mp3", &idleLoops).size(), 1u);
    EXPECT_TRUE(idleLoops);
    // The three latest effects by 1.6 s, in playing order: the bus is heard coming, then idling,
    // then the call to go home.
    const auto files = game.audio().effectFiles();
    EXPECT_EQ(std::vector<std::string>(files.end() - 3, files.end()),
              (std::vector<std::string>{"bus coming sound.mp3", "bus Idle.mp3", "It's Time to go Home.mp3"}));
    // In at 6.5 s, give or take the frame in which the ride enters.
    until(6.5);
    EXPECT_NEAR(ride->busLayer->getPositionX(), 0.0f, 6.0f);
}

TEST_F(RideHomeTest, TheClassmatesBoardInTheOrder3421AndGetOffInTheOrder1234) {
    // Each walker fades out at the door exactly when its rider shows.
    until(9.95);
    // Boarding is checked 0.05 s on either side of the moment. For classmate 3, 9.95 s still shows
    // the back figure and 10.05 s the side one, which pins the swap to 10 s; the others follow at
    // 13.5, 16.5 and 19.5 s.
    expectInSight(3, true, false, false);
    until(10.05);
    expectInSight(3, false, true, false);
    // Rider 4 takes its walk steps out of sight.
    until(11.1);
    expectInSight(4, true, false, false);
    // The track may have no animation, so this has to stop the test before the next line follows
    // the pointer.
    ASSERT_NE(ride->sideKid[4]->getCurrent(0), nullptr);
    EXPECT_EQ(ride->sideKid[4]->getCurrent(0)->getAnimationName(), "Walk_Step_1_S");
    until(13.45);
    expectInSight(4, true, false, false);
    until(13.55);
    expectInSight(4, false, true, false);
    until(16.45);
    expectInSight(2, true, false, false);
    until(16.55);
    expectInSight(2, false, true, false);
    until(19.45);
    expectInSight(1, true, false, false);
    until(19.55);
    expectInSight(1, false, true, false);
    // The road scrolls back to the bus stop under the standing bus.
    until(24.0);
    EXPECT_NEAR(ride->worldLayer->getPositionX(), -3072.0f, 1.0f);
    until(34.05);
    // The world layer has covered the whole 3072 units since 24 s, while the bus layer is back at
    // its origin: the drive is made by moving the road.
    EXPECT_EQ(ride->worldLayer->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(ride->busLayer->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    // Off in the order 1, 2, 3, 4, each shadow 3 s after its child.
    const double shows[5] = {0, 38.5, 43.0, 47.0, 50.0};
    // Just before and just after each moment, in time order.
    std::vector<std::pair<double, std::function<void()>>> checks;
    // Four checks per child. Child 1 shows at 38.5 s, which gives 38.45 and 38.55 for the figure
    // and 41.45 and 41.55 for the shadow.
    for (int k = 1; k <= 4; ++k) {
        // `k` is captured by value because the checks run after this loop has ended.
        checks.emplace_back(shows[k] - 0.05, [this, k] { expectInSight(k, false, true, false); });
        checks.emplace_back(shows[k] + 0.05, [this, k] {
            expectInSight(k, false, false, true);
            ASSERT_NE(ride->frontKid[k]->getCurrent(0), nullptr);
            EXPECT_EQ(ride->frontKid[k]->getCurrent(0)->getAnimationName(), "Walk_Eb");
        });
        checks.emplace_back(shows[k] + 2.95,
                            [this, k] { EXPECT_FALSE(ride->frontShadow[k]->isVisible()) << k; });
        checks.emplace_back(shows[k] + 3.05,
                            [this, k] { EXPECT_TRUE(ride->frontShadow[k]->isVisible()) << k; });
    }
    // Needed because the children overlap: the shadow of child 3 is checked at 50.05 s, but child
    // 4 is first checked at 49.95 s. Unsorted, until() would be asked to go back in time. Checks
    // at the same moment may run in either order.
    std::sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, check] : checks) {
        until(at);
        SCOPED_TRACE(at);
        check();
    }
    until(56.1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_LT(ride->frontKid[k]->getPositionY(), -300.0f) << k;
    }
}

TEST_F(RideHomeTest, TheBusSoundsFollowTheRideAndTheRidersSpeakOnlyWhileDriving) {
    // Just short of the 57 s at which the ride gives way, so the sounds of the whole ride are on
    // record.
    until(56.9);
    bool runLoops = false;
    const std::vector<double> runs = playTimes("bus run sound.mp3", &runLoops);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0], 24.0, 0.05);
    EXPECT_NEAR(runs[1], 54.0, 0.05);
    EXPECT_FALSE(runLoops);
    const std::vector<double> idles = playTimes("bus Idle.mp3");
    // The first idle belongs to the arrival at the school; the second, at 35 s, marks the end of
    // the drive.
    ASSERT_EQ(idles.size(), 2u);
    EXPECT_NEAR(idles[1], 35.0, 0.05);
    ASSERT_EQ(playTimes("We Reached Home.mp3").size(), 1u);
    EXPECT_NEAR(playTimes("We Reached Home.mp3")[0], 35.0, 0.05);
    ASSERT_EQ(playTimes("FUll Partical.mp3").size(), 1u);
    EXPECT_NEAR(playTimes("FUll Partical.mp3")[0], 55.0, 0.05);
    int voices = 0;
    for (const engine::AudioCall& call : game.audio().calls()) {
        // Voices are told apart by how the file name begins; rfind with position 0 matches at the
        // start and nowhere else.
        const bool voice = call.file.rfind("Boy ", 0) == 0 || call.file.rfind("Girl ", 0) == 0;
        if (call.kind == engine::AudioCallKind::PlayEffect && voice) {
            ++voices;
            EXPECT_GE(call.time - start, 24.0) << call.file;
            EXPECT_LE(call.time - start, 35.0) << call.file;
        }
    }
    // Without this the window check above would also pass for a ride in which nobody speaks.
    EXPECT_GT(voices, 0);
}

TEST_F(RideHomeTest, At57SecondsCharacterSelectionStartsTheNextDayWithTheRidesLoopsStopped) {
    until(56.95);
    EXPECT_EQ(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    until(57.05);
    // While a transition lasts it is itself the running scene, so the cast tells whether the fade
    // has begun.
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    EXPECT_FALSE(sounding("Outdoor Ambiance.mp3"));
    EXPECT_FALSE(sounding("bus Idle.mp3"));
    until(58.2);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    EXPECT_TRUE(game.audio().soundingEffects().empty());
}

TEST_F(RideHomeTest, NoTouchOrKeyChangesTheRide) {
    // Taps on the bus, the classmates and the road, and the back key, all through the ride.
    for (double at = 0.5; at < 56.0; at += 2.5) {
        // Rounds fall at 0.5, 3.0, 5.5 and so on up to 55.5 s, so waiting, boarding, driving and
        // getting off all receive touches.
        until(at);
        game.tap({500.0f, 250.0f});
        game.tap({443.0f, 100.0f});
        game.back();
    }
    // The same address means the layer was neither left nor replaced by a new ride.
    EXPECT_EQ(game.runningLayer<BacktoHome>(), ride);
    EXPECT_EQ(playTimes("We Reached Home.mp3").size(), 1u);
    until(56.95);
    EXPECT_EQ(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    until(57.05);
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
}

}  // namespace
