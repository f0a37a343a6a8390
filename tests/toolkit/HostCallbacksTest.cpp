/*
 * Checks what happens when the host platform calls into the game by name: resizing the scene to
 * make room for a banner, reporting adverts and reporting a finished share. A callback leaves its
 * work for the main thread, so the tests call, confirm that nothing has changed, run a frame and
 * then read the scene, the store, the log and the message boxes. ScalePixels is a global that
 * holds the last accepted size. The last test posts from several threads at once while frames are
 * running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/nodes/Scene.h"
#include "engine/services/MessageBox.h"
#include "engine/services/UserDefault.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/HostCallbacks.h"

namespace {

using harness::GameHarness;

// A launched game whose splash has given way to the main screen.
struct Running {
    GameHarness game;
    Running() {
        // Launching alone leaves no scene running; the half second after it brings in the splash
        // and then the main screen.
        game.launch();
        game.advance(0.5f);
    }
};

TEST(ScaleMyView, ShrinksTheSceneTowardsTheEdgeAwayFromTheBanner) {
    // The size kept is the number sent plus one, so "89" gives 90 in both rows. With the banner at
    // the bottom the scale is 90/100 = 0.9 and the scene is anchored at its top edge; with the
    // banner at the top it is 89/100 = 0.89, anchored at the bottom edge.
    const struct {
        bool bottom;
        float scale;
        engine::Vec2 anchor;
    } cases[] = {{true, 0.9f, {0.5f, 1.0f}}, {false, 0.89f, {0.5f, 0.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom);
        Running run;
        auto& game = run.game;
        game.store().setBoolForKey("Ad_Gravity_Bottom", c.bottom);
        ASSERT_TRUE(game.callback("ScaleMyView", "89"));
        EXPECT_EQ(ScalePixels, 100.0f);  // nothing happens off the main thread

        game.step();
        engine::Scene* scene = game.runningScene();
        EXPECT_EQ(ScalePixels, 90.0f);
        EXPECT_EQ(scene->getAnchorPoint(), c.anchor);
        // After one frame the scene is still on its way to the target, while the store already
        // holds the final ratio. Half a second later the scene has arrived, and its width is
        // unchanged.
        EXPECT_LT(scene->getScaleY(), 1.0f);
        EXPECT_GT(scene->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(game.store().getFloatForKey("Scale_Ratio"), c.scale);
        game.advance(0.5f);
        EXPECT_FLOAT_EQ(scene->getScaleY(), c.scale);
        EXPECT_EQ(scene->getScaleX(), 1.0f);

        const auto log = game.logTexts("");
        // The two last lines are read by index, so the list must hold at least two.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "Scale : " + std::to_string(c.scale));
        EXPECT_EQ(log.back(), "89 View Scale");
    }
}

TEST(ScaleMyView, TheSameRequestAgainOnlyAnchorsTheSceneAndLogsAgain) {
    Running run;
    auto& game = run.game;
    game.callback("ScaleMyView", "89");
    game.advance(1.0f);
    engine::Scene* scene = game.runningScene();
    // The anchor and the stored ratio are changed by hand as markers: the repeated request must
    // put the anchor back but leave 0.25 in the store and start no new action.
    scene->setAnchorPoint({0.5f, 0.5f});
    game.store().setFloatForKey("Scale_Ratio", 0.25f);
    const std::size_t linesBefore = game.logTexts("").size();

    game.callback("ScaleMyView", "89");
    game.step();
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.9f);
    EXPECT_EQ(game.store().getFloatForKey("Scale_Ratio"), 0.25f);
    EXPECT_EQ(game.logTexts("").size(), linesBefore + 2);
}

TEST(ScaleMyView, TakesTheLeadingNumberAndIgnoresTextThatGivesNoSizeFrom1To100) {
    const struct {
        const char* text;
        float pixels;  // 100 and no change: ignored
        bool ignored;
    } cases[] = {
        {"42", 43.0f, false},         {" 42px", 43.0f, false}, {"+7", 8.0f, false},
        {"0", 1.0f, false},           {"99", 100.0f, false},   {"", 100.0f, true},
        {"abc", 100.0f, true},        {"-1", 100.0f, true},    {"100", 100.0f, true},
        {"+-3", 100.0f, true},        {"-", 100.0f, true},     {"99999999999999999999", 100.0f, true},
        {"2147483647", 100.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Running run;
        auto& game = run.game;
        game.callback("ScaleMyView", c.text);
        game.step();
        // The size alone can't tell "99" from an ignored text, as both leave 100; the log line and
        // the flag in the table separate them.
        EXPECT_EQ(ScalePixels, c.pixels);
        const auto log = game.logTexts("");
        ASSERT_FALSE(log.empty());
        if (c.ignored) {
            EXPECT_EQ(log.back(), std::string("ScaleMyView: ignored \"") + c.text + "\"");
            EXPECT_EQ(game.runningScene()->getScaleY(), 1.0f);
            EXPECT_EQ(game.runningScene()->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(game.store().getFloatForKey("Scale_Ratio"), 1.0f);
        } else {
            // The log shows the number as it was sent, which is one less than the size kept.
            EXPECT_EQ(log.back(), std::to_string(static_cast<int>(c.pixels) - 1) + " View Scale");
        }
    }
}

TEST(ScaleMyView, BeforeAnySceneRunsOnlyTheSizeIsKept) {
    GameHarness game;
    game.launch();
    // No frame has run yet, so there is no scene to scale when this work is done. The size becomes
    // 49 + 1 = 50, but the stored ratio stays at 1 and the splash enters unscaled.
    game.callback("ScaleMyView", "49");
    game.step();  // the callback's work runs before the splash enters
    EXPECT_EQ(ScalePixels, 50.0f);
    EXPECT_EQ(game.store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(game.logTexts("").back(), "49 View Scale");
    EXPECT_EQ(game.runningScene()->getScaleY(), 1.0f);
}

TEST(AdCallbacks, AvailabilityAndShownEachShowABoxAndStoreTheFlag) {
    Running run;
    auto& game = run.game;
    game.callback("isAdColonyAdAvailable");
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    game.step();
    EXPECT_TRUE(game.store().getBoolForKey("isAdColonyAdAvailable"));
    game.callback("AdColonyVideoShown");
    game.step();
    // The default passed here is true, so reading false proves that the flag was really stored.
    EXPECT_FALSE(game.store().getBoolForKey("isAdColonyAdAvailable", true));

    const auto& boxes = engine::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "AdColony ad Available");
    EXPECT_EQ(boxes[0].text, "AdColony ad Available");
    EXPECT_EQ(boxes[1].title, "AdColony Video Compelte");
    EXPECT_EQ(boxes[1].text, "AdColony Video Compelte");

    // Flushed: a restart reads the same.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(game.store().entries().contains("isAdColonyAdAvailable"));
    EXPECT_FALSE(game.store().getBoolForKey("isAdColonyAdAvailable", true));
}

TEST(AdCallbacks, ShareDoneIsLogged) {
    Running run;
    run.game.callback("saveShareCallback");
    run.game.step();
    EXPECT_EQ(run.game.logTexts("").back(), "Sharing Done");
}

TEST(HostCallbacks, CallsFromHostThreadsWhileFramesRunAllLandOnTheMainThread) {
    Running run;
    auto& game = run.game;
    constexpr int perThread = 25;
    // Counts the threads that have posted their calls. It is atomic because the host threads write
    // it while the main thread reads it.
    std::atomic<int> finished{0};
    std::vector<std::thread> hosts;
    for (const char* name : {"saveShareCallback", "isAdColonyAdAvailable", "ScaleMyView"}) {
        // The name is captured by value because the loop variable changes; the game and the
        // counter can be references because the threads are joined before either goes away.
        hosts.emplace_back([&game, &finished, name] {
            for (int i = 0; i < perThread; ++i) {
                game.callback(name, "59");
            }
            ++finished;
        });
    }
    while (finished.load() < 3) {
        game.step();
    }
    for (auto& thread : hosts) {
        thread.join();
    }
    // Calls posted after the last frame of the loop may still be waiting, so one more frame picks
    // them up before counting.
    game.step();

    int shares = 0;
    int scales = 0;
    for (const auto& text : game.logTexts("")) {
        shares += text == "Sharing Done";
        scales += text == "59 View Scale";
    }
    // Exact counts show that no call was lost or run twice: 25 shares, 25 resizes and 25 boxes,
    // with the size at 59 + 1 = 60.
    EXPECT_EQ(shares, perThread);
    EXPECT_EQ(scales, perThread);
    EXPECT_EQ(engine::shownMessageBoxes().size(), static_cast<std::size_t>(perThread));
    EXPECT_EQ(ScalePixels, 60.0f);
}

}  // namespace
