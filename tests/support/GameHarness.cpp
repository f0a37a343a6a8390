/*
 * Boots the whole game inside the engine harness, with the host, audio and storage replaced by
 * things a test can inspect. Construction resets the game's globals and points files at temporary
 * folders, but the game starts only when launch() is called. From then on each stepped frame first
 * drains the host's queue through beforeFrame(). The query methods filter what the recorded host
 * calls, audio calls and log lines hold, and the destructor puts the shared state back before the
 * base class tears down the engine.
 */
#include "support/GameHarness.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <variant>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/UserDefault.h"
#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"
#include "shell/CharacterSelection.h"
#include "shell/ExitPopup.h"
#include "shell/GameApplication.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "shell/NativeEntry.h"
#include "toolkit/SkeletonDataCache.h"

namespace harness {

namespace {

std::string makeTemporaryFolder() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable string. Failure returns
    // an empty path, which the destructor skips; the trailing slash lets callers append a file
    // name directly.
    std::string pattern = (std::filesystem::temp_directory_path() / "pebblewick-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern + "/";
}

// The globals as a fresh process has them, so each boot starts like a new run.
void restoreGlobalsToLoadValues() {
    LanguageID = 13;
    // This function runs at both ends of a harness's life, so the pointer is nulled after the
    // delete to keep the second pass from freeing it again.
    delete towerPositions;
    towerPositions = nullptr;
    GlobalSizeX = 0.0f;
    GlobalSizeY = 0.0f;
    My_ScreenSize = engine::Size();
    isIphone5 = true;
    isIphone6 = false;
    I5_Width = 44;
    BtnScaleY = 1.0f;
    music = 1;
    effects = 1;
    Which_character = 1;
    ScalePixels = 100.0f;
    Is_alarm_stop = Is_bathComplete = Isclothonce = Is_bagonce = IsEatOnce = 0;
    Istoiletonce = IsWashonce = Isbathonce = Is_DishDone = Is_canteenEatDone = 0;
    Which_foodSelect = 0;
    IsPushPop = false;
    Which_Swingchar = Which_Seasawchar = 0;

    isMainScreen = false;
    // These pointers are only forgotten, not deleted; the destructor destroys the director before
    // it gets here.
    Multi_Main = nullptr;
    Multi_Level = nullptr;
    for (ExitPopup** question : exitQuestionGlobals()) {
        *question = nullptr;
    }
    // Every voice-prefix table starts with the same names, by character.
    const std::string voicePrefixes[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};
    // All ten slots are overwritten, so the target needs room for ten; slot 1 gets "Boy 1" and
    // slot 4 "Girl 2".
    std::copy(std::begin(voicePrefixes), std::end(voicePrefixes), std::begin(charLevel_name));
    // A new process has loaded no skeleton yet.
    SkeletonDataCache::clearTable();
    engine::setRandomSource({});
}

}  // namespace

// The base is initialised from boot.frame before `boot` is moved from, so the body must read
// m_boot instead.
GameHarness::GameHarness(GameBoot boot) : EngineHarness(boot.frame), m_boot(std::move(boot)) {
    // The desktop program has no view before the launch; the launch makes it from the device frame.
    director()->setOpenGLView(nullptr);
    engine::GLView::setDefaultFrameSize(m_boot.frame);
    engine::Application::setCurrentLanguageCode(m_boot.language);

    restoreGlobalsToLoadValues();
    host::MainThreadQueue::shared().clear();
    host::Bridge::set(&m_host);
    m_audio = &engine::RecordingAudio::install();
    // Sound time follows the director's total time, so effects progress with stepped frames rather
    // than real time. The director is looked up on each call, so no stale pointer is held.
    m_audio->setClock([] { return engine::Director::getInstance()->getTotalTime(); });
    engine::clearShownMessageBoxes();
    // Seeding comes after the globals are restored, because that step also resets the random
    // source.
    engine::seedRandom(m_boot.seed);

    m_writablePath = makeTemporaryFolder();
    auto* files = engine::FileUtils::getInstance();
    // Both paths are saved before being replaced, since FileUtils is shared and the destructor
    // must give them back.
    m_previousSearchPaths = files->getSearchPaths();
    m_previousWritablePath = files->getWritablePath();
    files->setWritablePath(m_writablePath);
    files->setSearchPaths({PEBBLE_GENERATED_ASSETS});
    if (!m_boot.assets.empty()) {
        // Assets supplied by the test are written to a folder of their own, made only when there
        // are some, and join the generated ones on the search path.
        m_assetPath = makeTemporaryFolder();
        for (const auto& [name, contents] : m_boot.assets) {
            engine::writeFileAtomically(m_assetPath + name, contents);
        }
        files->addSearchPath(m_assetPath, true);
    }
    // Dropped once the writable path is set, so the next instance is created with the temporary
    // folder in place.
    engine::UserDefault::destroyInstance();
}

GameHarness::~GameHarness() {
    // The director goes first, while the application, the globals, the audio recorder and m_host
    // still exist for anything its teardown touches. The bridge is then detached before m_host, a
    // member, is destroyed.
    engine::Director::destroyInstance();
    delete app();
    restoreGlobalsToLoadValues();
    host::MainThreadQueue::shared().clear();
    host::Bridge::set(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    engine::UserDefault::destroyInstance();
    engine::clearShownMessageBoxes();
    engine::Application::setCurrentLanguageCode("");
    engine::GLView::setDefaultFrameSize({1024.0f, 768.0f});
    engine::FileUtils::getInstance()->setSearchPaths(m_previousSearchPaths);
    engine::FileUtils::getInstance()->setWritablePath(m_previousWritablePath);
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // process from inside a destructor.
    std::error_code ignored;
    for (const std::string& folder : {m_writablePath, m_assetPath}) {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
}

bool GameHarness::launch() {
    // Native setup has to come before the application is asked for and launched.
    pebblewick_native_init();
    return engine::Application::getInstance()->launch();
}

void GameHarness::beforeFrame() {
    // Work queued between two steps runs here, ahead of the next main loop, so a test must step
    // before expecting its effects.
    host::MainThreadQueue::shared().drain();
}

void GameHarness::background() {
    engine::Application::getInstance()->applicationDidEnterBackground();
}

void GameHarness::foreground() {
    engine::Application::getInstance()->applicationWillEnterForeground();
}

bool GameHarness::callback(const std::string& name, const std::string& arg) {
    return host::NativeCallbacks::shared().invoke(name, arg);
}

engine::UserDefault& GameHarness::store() {
    // The instance is looked up on each call; a reference kept across a destroyInstance() would
    // dangle.
    return *engine::UserDefault::getInstance();
}

std::vector<std::string> GameHarness::screenViews() const {
    std::vector<std::string> names;
    for (const host::Call& call : m_host.calls()) {
        if (call.method == "sendScreen") {
            // Names keep call order and repeats. A sendScreen call with no arguments, or a first
            // one that isn't a string, throws here rather than being skipped.
            names.push_back(std::get<std::string>(call.args.at(0)));
        }
    }
    return names;
}

bool GameHarness::isSounding(const std::string& file) const {
    for (const engine::AudioCall& call : m_audio->calls()) {
        // Each play has its own id, so a file played twice still counts as sounding when the first
        // has ended and the second hasn't. Other kinds of audio call are ignored.
        if (call.kind == engine::AudioCallKind::PlayEffect && call.file == file &&
            m_audio->isEffectSounding(call.id)) {
            return true;
        }
    }
    return false;
}

GameApplication* GameHarness::app() const {
    return GameApplication::getInstance();
}

std::vector<std::string> GameHarness::logTexts(const std::string& tag) const {
    std::vector<std::string> texts;
    for (const auto& line : logLines()) {
        if (line.tag == tag) {
            // Texts are copied, so the result stays valid after clearLog().
            texts.push_back(line.text);
        }
    }
    return texts;
}

}  // namespace harness
