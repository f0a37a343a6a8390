/*
 * Drives a minimal ride pushed over the playground hub and checks the frame that rides share: the
 * opening picture, the close button, the back key and the input pause. The fixture leaves two
 * scenes on the stack, so a correct exit brings the depth from 2 to 1 with the same hub running.
 * Pops take effect at the next frame, which is why tests step the game before looking at the
 * stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "playground/PlaygroundStage.h"
#include "toolkit/HintAnimation.h"

namespace {

// A ride pushed over the hub, as the hub's equipment taps push it.
class RideFrameTest : public PlaygroundStage {
protected:
    void SetUp() override {
        PlaygroundStage::SetUp();
        hub = openHub();
        // Drops what the hub reported while opening, so the screen views checked later hold the
        // ride's entry alone.
        game.host().clear();
        ride = pushRide<MinimalRide>();
        ASSERT_NE(ride, nullptr);
    }
    bool hubRuns() { return game.runningLayer<PlayGround_Main>() == hub; }

    PlayGround_Main* hub = nullptr;
    MinimalRide* ride = nullptr;
};

TEST_F(RideFrameTest, OpensOverTheHubSilencingItWithTheFramesPictures) {
    EXPECT_EQ(stackDepth(), 2u);
    EXPECT_EQ(screenViews(), std::vector<std::string>{"pebblewick : MinimalRide"});
    EXPECT_FALSE(sounding("kids garden ambience.mp3"));
    EXPECT_EQ(ride->background->getFileName(), "Hourse_bg.png");
    ASSERT_NE(ride->hintLayer, nullptr);
    EXPECT_EQ(ride->hintLayer->getLocalZOrder(), 100);
    EXPECT_EQ(ride->closeButton->getPosition(), kClose);
    EXPECT_EQ(ride->closeButton->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(ride->closeButton->getScaleX(), 0.8f);
    game.advance(0.9);
    EXPECT_EQ(played("Swing.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(played("Swing.mp3"), 1);
}

TEST_F(RideFrameTest, TheCloseButtonPopsAtOnceAndOnlyOnce) {
    game.tap(kClose);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_TRUE(isBusy(ride->closeButton));
    game.step();
    EXPECT_TRUE(hubRuns());
    EXPECT_EQ(stackDepth(), 1u);
}

// Two exits requested within one frame must pop one scene. A second pop would take the hub as
// well, and the depth would not be 1.
TEST_F(RideFrameTest, AnotherWayOutAfterThePopDoesNotPopTheHubToo) {
    struct Case {
        const char* name;
        bool firstByKey;
    };
    const Case cases[] = {{"close button, then the back key", false}, {"two back keys", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The back key is dead for the ride's first second, so each pass waits 1.1 s before using
        // it.
        game.advance(1.1);
        // Both before the next frame.
        if (c.firstByKey) {
            game.back();
        } else {
            game.touchDown(kClose);
        }
        game.back();
        game.advance(0.5);
        EXPECT_TRUE(hubRuns());
        EXPECT_EQ(stackDepth(), 1u);
        if (!c.firstByKey) {
            // The finger went down on the ride but is lifted over the hub, so the next pass starts
            // with no finger held.
            game.touchUp(kClose);
        }
        ride = pushRide<MinimalRide>();
    }
}

TEST_F(RideFrameTest, BackKeyIsDeadForASecondThenPopsWithoutASound) {
    game.advance(0.9);
    game.back();
    game.step();
    EXPECT_EQ(game.runningLayer<MinimalRide>(), ride);
    game.advance(0.2);
    // The swing sound has played by now (it starts between 0.9 and 1.1 s); clearing it lets the
    // empty list prove the pop silent.
    game.audio().clearCalls();
    game.back();
    game.step();
    EXPECT_TRUE(hubRuns());
    EXPECT_TRUE(game.audio().effectFiles().empty());
}

TEST_F(RideFrameTest, OtherTouchesStayWithTheRide) {
    game.tap({500.0f, 300.0f});
    game.tap({942.0f, 600.0f});
    EXPECT_EQ(ride->otherTaps, 2);
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(RideFrameTest, AnInputPauseOfTheRideEndsWithIt) {
    GameScene::Touch_Method(10.0f);
    // Popped by a direct call, since the 10 s pause keeps touches out. One frame later the
    // dispatcher must be on again, long before the pause would have run out.
    ride->popSceneOnce();
    game.step();
    EXPECT_TRUE(hubRuns());
    EXPECT_TRUE(game.director()->getEventDispatcher()->isEnabled());
}

}  // namespace
