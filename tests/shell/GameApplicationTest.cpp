/*
 * Launches the application inside a GameHarness and checks what the launch leaves in the settings
 * store, the shell globals, the director and the recorded host calls. Seeds such as stored keys,
 * the device language, the frame size or a missing host class go in before launch(), because the
 * launch reads them. Table-driven tests build a new harness per row. The shell globals are
 * process-wide variables, so they are checked after the launch that set them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/UserDefault.h"
#include "shell/GameApplication.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"

namespace {

using harness::GameBoot;
using harness::GameHarness;

// Gives the first argument of each recorded call to the method, in call order. A call without
// arguments still adds an empty string, so the result's length is the number of calls; a first
// argument that is not a string makes std::get throw.
std::vector<std::string> callArgs(const host::RecordingHost& host, const std::string& method) {
    std::vector<std::string> args;
    for (const auto& call : host.calls()) {
        if (call.method == method) {
            args.push_back(call.args.empty() ? "" : std::get<std::string>(call.args.front()));
        }
    }
    return args;
}

TEST(GameApplication, FirstLaunchEverLeavesAFreshStoreAndTheNarrowLayout) {
    GameHarness game;
    ASSERT_TRUE(game.launch());

    EXPECT_EQ(game.logTexts("main"), std::vector<std::string>{"pebblewick_native_init"});
    // The order counts too. No call_multilang appears, since the host is told of a language only
    // when one was stored.
    EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"setTrackerWithTrackingId", "hideMore"}));

    auto& store = game.store();
    EXPECT_EQ(store.getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1000);
    // The default of true makes a missing key fail here: only a stored false passes.
    EXPECT_FALSE(store.getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_EQ(store.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(store.getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store.getBoolForKey("Ad_Gravity_Bottom"));
    // contains() tells an absent key from one stored as false. With no earlier run, not even the
    // flag of the empty name may be written.
    EXPECT_FALSE(store.entries().contains("SpineDataFlag_"));

    // The settings survive a restart: every write was flushed.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(game.store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(game.store().getBoolForKey("Ad_Gravity_Bottom"));

    EXPECT_EQ(LanguageID, 13);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);
    ASSERT_NE(towerPositions, nullptr);

    auto* director = engine::Director::getInstance();
    EXPECT_EQ(director->getWinSize(), engine::Size(1024, 768));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "AndroidSampleProject");
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);

    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

TEST(GameApplication, TheTrackingIdentifierReachesTheHostButNeverTheLog) {
    GameHarness game;
    game.launch();
    const std::string id = PEBBLE_ANALYTICS_TRACKING_ID;
    EXPECT_EQ(callArgs(game.host(), "setTrackerWithTrackingId"), std::vector<std::string>{id});
    // An empty identifier would be found at position 0 of any line and fail the search, hence the
    // guard.
    if (!id.empty()) {
        for (const auto& line : game.logLines()) {
            EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
        }
    }
}

TEST(GameApplication, LaunchClearsTheCacheRecordsOfThePreviousRunWithinTheCachesCapacity) {
    // Atlas names stored under these keys; "1003" and the keys between 1003 and 1199 hold none, so
    // visiting them clears the flag of the empty name.
    const std::vector<int> named = {1000, 1001, 1002, 1199, 1200};
    // The launch visits the keys from 1000 up to and including resetData, but stops at 1199. With
    // 1003 it visits 1000 to 1003, and as 1003 holds no name the flag "SpineDataFlag_" is cleared
    // as well. With 1200 or INT_MAX, key 1200 keeps its flag; with 999 no key is visited.
    const struct {
        const char* what;
        int resetData;
        std::vector<int> cleared;
        bool emptyNameCleared;
    } cases[] = {
        {"three names and the next free key", 1003, {1000, 1001, 1002}, true},
        {"the key equal to the value is visited", 1001, {1000, 1001}, false},
        {"below the first key", 999, {}, false},
        {"negative", -5, {}, false},
        {"the last key of the capacity", 1199, {1000, 1001, 1002, 1199}, true},
        {"just past the capacity", 1200, {1000, 1001, 1002, 1199}, true},
        {"huge", INT_MAX, {1000, 1001, 1002, 1199}, true},
    };
    // The flag is keyed by the stored atlas name, not by the number: key 1000 leads to
    // "SpineDataFlag_Atlas_1000.atlas".
    const auto flagOf = [](int key) { return "SpineDataFlag_Atlas_" + std::to_string(key) + ".atlas"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        auto& store = game.store();
        store.setIntegerForKey("SpineResetData", c.resetData);
        for (int key : named) {
            store.setStringForKey(std::to_string(key), "Atlas_" + std::to_string(key) + ".atlas");
            store.setBoolForKey(flagOf(key), true);
        }
        store.setBoolForKey("SpineDataFlag_", true);
        store.flush();

        game.launch();
        for (int key : named) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), key) != c.cleared.end();
            EXPECT_EQ(store.getBoolForKey(flagOf(key)), !cleared) << key;
        }
        EXPECT_EQ(store.getBoolForKey("SpineDataFlag_"), !c.emptyNameCleared);
        EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1000);
        EXPECT_EQ(store.getIntegerForKey("SpineIndex"), 1);
    }
}

TEST(GameApplication, LanguageComesFromAStoredChoiceElseASupportedDeviceLanguageElseEnglish) {
    // stored says whether the IsLocalAppLanguage flag is set, and toldHost lists the expected
    // call_multilang arguments, empty for no call. Index 54 is the last one accepted: 55 on a
    // Russian device falls back to that device's 41, and -1 on the unknown "xx" falls through to
    // English, 13.
    const struct {
        bool stored;
        int storedId;
        const char* device;
        int languageId;
        std::vector<std::string> toldHost;
    } cases[] = {
        {true, 19, "de", 19, {"19"}}, {true, 25, "de", 25, {"25"}},  // a stored index is used unchanged
        {true, 0, "de", 0, {"0"}},    {true, 54, "en", 54, {"54"}},
        {true, 55, "ru", 41, {}},  // out of the table: as if nothing were stored
        {true, -1, "xx", 13, {}},     {true, 100000, "zh", 54, {}},
        {false, 19, "ru", 41, {}},    {false, 0, "ro", 13, {}},  // index 40 is not offered
        {false, 0, "it", 13, {}},     {false, 0, "ar", 2, {}},
        {false, 0, "hi", 21, {}},     {false, 0, "", 13, {}},
        {false, 0, "FR", 13, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " stored " + std::to_string(c.storedId));
        GameHarness game({.language = c.device});
        if (c.stored) {
            game.store().setBoolForKey("IsLocalAppLanguage", true);
        }
        // Written even without the flag, to show that an index alone is ignored: 19 on a Russian
        // device still gives 41.
        game.store().setIntegerForKey("MyMultiLanguageID", c.storedId);
        game.launch();
        EXPECT_EQ(LanguageID, c.languageId);
        EXPECT_EQ(callArgs(game.host(), "call_multilang"), c.toldHost);
        std::vector<std::string> order = {"setTrackerWithTrackingId", "hideMore"};
        // A stored language is announced before the other two launch calls, so it goes to the
        // front.
        if (!c.toldHost.empty()) {
            order.insert(order.begin(), "call_multilang");
        }
        EXPECT_EQ(game.host().methods(), order);
    }
}

TEST(GameApplication, EveryFrameEndsInTheNarrowLayoutAndOnlySomeAreCountedAsWide) {
    // screen is the expected My_ScreenSize. 2208x1242 and 1920x1080 are both 16:9, yet only the
    // first is counted as iphone6, so the shape alone does not decide. One pixel matters as well:
    // 1136x640 gives 480x320, while 1135x640 gives 1024x768.
    const struct {
        engine::Size frame;
        bool iphone6;
        engine::Size screen;
    } cases[] = {
        {{640, 1136}, false, {320, 480}},   {{320, 568}, false, {320, 480}},
        {{768, 1024}, false, {768, 1024}},  {{568, 320}, false, {480, 320}},
        {{1334, 750}, true, {480, 320}},    {{2208, 1242}, true, {480, 320}},
        {{1704, 960}, true, {480, 320}},    {{1136, 640}, true, {480, 320}},
        {{1920, 1080}, false, {1024, 768}}, {{1024, 1024}, false, {1024, 768}},
        {{1135, 640}, false, {1024, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        GameHarness game({.frame = c.frame});
        game.launch();
        EXPECT_EQ(GlobalSizeX, c.frame.width);
        EXPECT_EQ(GlobalSizeY, c.frame.height);
        EXPECT_EQ(My_ScreenSize, c.screen);
        EXPECT_EQ(isIphone6, c.iphone6);
        EXPECT_TRUE(isIphone5);
        EXPECT_EQ(I5_Width, 44);
        EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);
        EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(1024, 768));
    }
}

TEST(GameApplication, AViewTheHostAlreadyMadeIsKept) {
    GameHarness game({.frame = {1334, 750}});
    auto* view = engine::GLView::createWithFrameSize("host view", {1334, 750});
    engine::Director::getInstance()->setOpenGLView(view);
    game.launch();
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), view);
    // Keeping the host's view does not skip the setup: the launch still puts the design resolution
    // on it.
    EXPECT_TRUE(view->hasDesignResolution());
    EXPECT_TRUE(isIphone6);
}

TEST(GameApplication, BackgroundSilencesEverythingAndForegroundHonoursTheSwitches) {
    const struct {
        int music;
        int effects;
        float musicVolume;
        float effectsVolume;
    } cases[] = {{1, 1, 1.0f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 1.0f, 0.0f}, {0, 0, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.effects));
        GameHarness game;
        game.launch();
        game.step();
        auto& audio = game.audio();
        audio.playBackgroundMusic("Main Music.mp3", true);
        const unsigned id = audio.playEffect("Alarm.mp3", true);
        // The switches are written straight to the globals, which leaves the volumes alone; the
        // foreground path has to turn them into volumes.
        music = c.music;
        effects = c.effects;

        game.background();
        auto* director = engine::Director::getInstance();
        EXPECT_TRUE(director->isPaused());
        EXPECT_TRUE(audio.isEffectPaused(id));
        EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // silent, not paused

        // Half of the pause check: a full second of frames must not move the director's clock.
        const double before = director->getTotalTime();
        game.advance(1.0f);
        EXPECT_EQ(director->getTotalTime(), before);

        game.foreground();
        EXPECT_FALSE(director->isPaused());
        // The effect resumes even with the effects switched off; the switch acts through the
        // volume alone.
        EXPECT_FALSE(audio.isEffectPaused(id));
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_EQ(audio.getEffectsVolume(), c.effectsVolume);
    }
}

TEST(GameApplication, FullScreenAdAsksTheEngineActivity) {
    GameHarness game;
    game.launch();
    game.host().clear();
    game.app()->ShowFullScreenAd();
    ASSERT_EQ(game.host().calls().size(), 1u);
    // "()V" is the JNI signature of a method without parameters that returns void, which matches
    // the empty argument list.
    EXPECT_EQ(game.host().calls().front(), (host::Call{"EngineActivity", "showInterstitialAd", "()V", {}}));
}

TEST(GameApplication, AHostWithoutAnalyticsStillLaunches) {
    GameHarness game;
    game.host().setMissing("AnalyticsBridge");
    ASSERT_TRUE(game.launch());
    EXPECT_EQ(game.logTexts("GoogleAnalyticsJni"),
              std::vector<std::string>{"Failed to find static method of setTrackerWithTrackingId"});
    // Running on for half a second shows that the missing class stops neither the launch nor the
    // frames after it.
    game.advance(0.5f);
    EXPECT_NE(game.runningScene(), nullptr);
}

}  // namespace
