/*
 * Brings the game from launch to its first scene and handles the moves to the background and back.
 * The launch runs in a fixed order: the view, the language and the text dictionary come first,
 * then the device frame is measured and classified, and only then are the design resolution set
 * and the splash started. Its results are left in the process globals, which the scenes read when
 * they are built. The background and foreground handlers are a pair: one silences both volumes,
 * the other restores them according to the sound switches.
 */
#include "shell/GameApplication.h"

#include <optional>
#include <string>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/PlistReader.h"
#include "engine/services/UserDefault.h"
#include "host/Bridge.h"
#include "shell/GameGlobals.h"
#include "shell/SplashActivity.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/LanguageTable.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/SkeletonDataCache.h"
#include "toolkit/demoClass.h"

namespace {

int frameHook() {
    return 0;
}

void chooseLanguage(GameApplication& app) {
    // Tests whether a choice is present, not its value, so a stored index of 0 counts as a choice.
    // Only a stored choice is reported to the host here; the device language is taken silently.
    if (const std::optional<int> stored = storedLanguageChoice()) {
        LanguageID = *stored;
        demoClass::My_LanguageCodeIs(LanguageID);
        return;
    }
    const int device = app.getCurrentLanguageID();
    LanguageID = isSupportedLanguage(device) ? device : englishLanguageIndex;
}

void classifyScreen(const engine::Size& frame) {
    const auto is = [&frame](float width, float height) {
        // Exact comparison, so only the listed sizes match: 1136 x 640 gives a screen size of 480
        // x 320 and sets isIphone6, while 1920 x 1080 keeps 1024 x 768. The launch later sets
        // isIphone5, I5_Width and BtnScaleY to fixed values, so what remains of this
        // classification is My_ScreenSize and isIphone6.
        return frame.width == width && frame.height == height;
    };
    const auto narrow = [](engine::Size size) {
        isIphone5 = true;
        I5_Width = 44;
        My_ScreenSize = size;
    };
    if (frame.width < frame.height) {
        My_ScreenSize = engine::Size(768, 1024);
        if (is(320, 568) || is(640, 1136)) {
            narrow({320, 480});
        }
    } else {
        My_ScreenSize = engine::Size(1024, 768);
        if (is(568, 320)) {
            narrow({480, 320});
        } else if (is(2208, 1242) || is(1334, 750) || is(1704, 960) || is(1136, 640)) {
            narrow({480, 320});
            isIphone6 = true;
        }
    }
    if (isIphone5) {
        BtnScaleY = 0.8f;
        I5_Width = 44;
    }
}

void storeAdSettings() {
    // Rewritten at every launch, so values stored under these keys earlier do not survive a
    // restart.
    auto* store = engine::UserDefault::getInstance();
    store->setFloatForKey("AdScaleRatio", 1.0f);
    store->flush();
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->flush();
}

}  // namespace

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view the director already has is kept; one is created only when there is none.
    if (view == nullptr) {
        view = engine::GLView::create("AndroidSampleProject");
        director->setOpenGLView(view);
    }

    chooseLanguage(*this);
    SkeletonDataCache::clearRecords();

    // Kept for the whole process: every lookup hands out texts that live inside it.
    towerPositions = new engine::ValueMap(engine::PlistReader::readMapFromFile("MultiLanguage.plist"));

    // Read before the design resolution is set. Afterwards the window size would be 1024 x 768 on
    // every device and no listed size could match.
    const engine::Size frame = director->getWinSize();
    GlobalSizeX = frame.width;
    GlobalSizeY = frame.height;
    classifyScreen(frame);

    storeAdSettings();
    GoogleAnalytics::setTrackerWithTrackingId(PEBBLE_ANALYTICS_TRACKING_ID);

    // Every scene is laid out for the narrow layout, whatever the device.
    isIphone5 = true;
    I5_Width = 44;
    BtnScaleY = 0.8f;

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);
    frameHook();

    // ExactFit stretches the 1024 x 768 layout over the whole screen without keeping its
    // proportions. It is set before the first scene is created, because layouts are computed from
    // the window size.
    view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    director->runWithScene(SplashActivity::createScene());

    demoClass::Initialize_AdmobBanner();
    demoClass::LoadPromotion();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
    auto* audio = engine::AudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0.0f);
    audio->setBackgroundMusicVolume(0.0f);
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
    auto* audio = engine::AudioEngine::getInstance();
    audio->resumeAllEffects();
    // Both volumes were set to 0 on the way to the background, so a switch that is off needs no
    // action: its volume simply stays at 0.
    if (music == 1) {
        audio->setBackgroundMusicVolume(1.0f);
    }
    if (effects == 1) {
        audio->setEffectsVolume(1.0f);
    }
}

void GameApplication::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(
        {.redBits = 8, .greenBits = 8, .blueBits = 8, .alphaBits = 8, .depthBits = 24, .stencilBits = 8});
}

int GameApplication::getCurrentLanguageID() {
    return languageIndexForCode(getCurrentLanguageCode());
}

void GameApplication::ShowFullScreenAd() {
    host::Bridge::get().call("EngineActivity", "showInterstitialAd", "()V");
}

GameApplication* GameApplication::getInstance() {
    // The cast is unchecked and relies on the process's one application object being of this
    // class. Null stays null.
    return static_cast<GameApplication*>(engine::Application::getInstance());
}
