/*
 * Checks the splash from creation to hand-over: it centres one picture scaled to the window, asks
 * the host to hide the promotion button, and gives way to the main screen after 0.2 seconds. The
 * first test goes through the normal launch. The others install their own view before creating the
 * splash, because its layout is worked out from the window size at creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "shell/Mainscreen.h"
#include "shell/SplashActivity.h"
#include "support/GameHarness.h"

namespace {

using harness::GameHarness;

TEST(SplashActivity, ShowsTheSplashPictureForAFifthOfASecondThenTheMainScreen) {
    GameHarness game;
    game.launch();
    game.step();
    auto* splash = game.runningLayer<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(splash->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, splash->splashSprite);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_EQ(picture->getScaleY(), 1.0f);
    EXPECT_EQ(picture->getLocalZOrder(), 0);

    // 0.18 s stays short of the 0.2 s limit; the further 0.05 s below brings the total past it.
    game.advance(0.18f);
    EXPECT_NE(game.runningLayer<SplashActivity>(), nullptr);
    // The splash asks for nothing but hiding the promotion button (the main screen's own calls follow).
    EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"setTrackerWithTrackingId", "hideMore"}));
    game.advance(0.05f);
    EXPECT_EQ(game.runningLayer<SplashActivity>(), nullptr);
    EXPECT_NE(game.runningLayer<Mainscreen>(), nullptr);
    // One scene on the stack means the main screen replaced the splash instead of being pushed
    // over it.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStack().size(), 1u);

    // Nothing has made a sound yet.
    EXPECT_TRUE(game.audio().calls().empty());
}

TEST(SplashActivity, ScalesThePictureByTheWindowsOrientationAndShowsNoneOnASquare) {
    // Each axis scales on its own, against 1024x768 for a wide window and 768x1024 for a tall one.
    // 1920x1080 gives 1920/1024 = 1.875 and 1080/768 = 1.40625; 384x1024 gives 384/768 = 0.5 and
    // 1024/1024 = 1. A square is neither, so it gets no picture.
    const struct {
        engine::Size window;
        std::size_t pictures;
        float scaleX;
        float scaleY;
    } cases[] = {
        {{1024, 768}, 1, 1.0f, 1.0f},
        {{2048, 1536}, 1, 2.0f, 2.0f},
        {{1920, 1080}, 1, 1.875f, 1.40625f},
        {{768, 1024}, 1, 1.0f, 1.0f},
        {{1536, 1024}, 1, 1.5f, 1024.0f / 768.0f},
        {{384, 1024}, 1, 0.5f, 1.0f},
        {{768, 768}, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        // A new harness for each case, so the host's list of calls starts empty.
        GameHarness game;
        // A view without a design resolution: the window is the frame itself.
        engine::Director::getInstance()->setOpenGLView(
            engine::GLView::createWithFrameSize("splash", c.window));
        auto* splash = SplashActivity::create();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->getChildrenCount(), c.pictures);
        // front() on an empty child list is undefined, so the square case stops at the count.
        if (c.pictures == 1) {
            auto* picture = splash->getChildren().front();
            EXPECT_EQ(picture->getPosition(), engine::Vec2(c.window.width / 2, c.window.height / 2));
            EXPECT_FLOAT_EQ(picture->getScaleX(), c.scaleX);
            EXPECT_FLOAT_EQ(picture->getScaleY(), c.scaleY);
        }
        // Creating the layer is enough to make this call, with or without a picture; the tracker
        // call seen after a launch does not come from the splash.
        EXPECT_EQ(game.host().methods(), std::vector<std::string>{"hideMore"});
    }
}

TEST(SplashActivity, ASquareSplashStillGivesWayAfterAFifthOfASecond) {
    GameHarness game;
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithFrameSize("square", {600, 600}));
    // Run directly instead of through launch(), so the splash is laid out for the square view set
    // just above.
    director->runWithScene(SplashActivity::createScene());
    game.step();
    ASSERT_NE(game.runningLayer<SplashActivity>(), nullptr);
    EXPECT_EQ(game.runningLayer<SplashActivity>()->getChildrenCount(), 0u);
    // The hand-over does not depend on there being a picture: 0.25 s is past the 0.2 s limit here
    // too.
    game.advance(0.25f);
    EXPECT_NE(game.runningLayer<Mainscreen>(), nullptr);
}

}  // namespace
