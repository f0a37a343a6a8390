/*
 * Runs the desktop program inside the test process with small applications made for the purpose,
 * and checks its trace, pictures, statistics and exit codes. The fixture writes a script, builds
 * the program from options, runs it to the end and reads the trace back as events. A native entry
 * function creates the application, whose launch sets up the view, the host callbacks and the
 * first scene; script lines then reach it as touches, keys and callbacks. The callback table and
 * the texture cache are shared by the whole process, so the fixture clears them after each test.
 * Times in the checks are counted in frames of 1/60 s.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/Program.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Touch.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Image.h"
#include "engine/services/MessageBox.h"
#include "engine/services/TextureCache.h"
#include "host/Bridge.h"
#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"

namespace {

namespace fs = std::filesystem;

// The second scene a tap leads to.
class SecondLayer final : public engine::Layer {
public:
    // The class of the layer matters: the trace names a scene after the layer in it, so this one
    // is reported as SecondLayer.
    static SecondLayer* create() {
        auto* layer = new SecondLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// How often the probe's scene was drawn.
int g_probeDraws = 0;

// Put into a scene, it counts how often that scene is drawn without drawing anything itself. The
// count is global and outlives a run, so a test has to set it to 0 before playing.
class DrawCounter final : public engine::Node {
public:
    static DrawCounter* create() {
        auto* node = new DrawCounter();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform&, std::uint8_t) override { ++g_probeDraws; }
};

// A first scene that shows a red square in the middle and reports what reaches it.
class ProbeLayer final : public engine::Layer {
public:
    static ProbeLayer* create() {
        auto* layer = new ProbeLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool init() override {
        if (!engine::Layer::init()) {
            return false;
        }
        // Four opaque red pixels, scaled by 100, give a square 200 on a side around (512, 384),
        // from 412 to 612 across and 284 to 484 up. The shot test checks points just inside and
        // outside these edges.
        auto* red = engine::Texture2D::createWithPixels(
            2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
        engine::TextureCache::getInstance()->addTexture("probe red", red);
        auto* square = engine::Sprite::createWithTexture(red);
        square->setScale(100.0f);
        square->setPosition(engine::Vec2(512, 384));
        addChild(square);
        addChild(DrawCounter::create());

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
            engine::log("down %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
            // Returning true claims the touch; otherwise the listener would get neither its moves
            // nor its end.
            return true;
        };
        touches->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
            engine::log("move %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
        };
        touches->onTouchEnded = [](engine::Touch* touch, engine::Event*) {
            engine::log("up %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
            // Only a touch released right of 900 changes the scene, so a script chooses by its X:
            // a tap at 950 leads on, one at 100 stays.
            if (touch->getLocation().x > 900) {
                auto* scene = engine::Scene::create();
                scene->addChild(SecondLayer::create());
                engine::Director::getInstance()->replaceScene(scene);
            }
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
            engine::log("key released %d", static_cast<int>(code));
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        // The half second counts from the moment the layer's scene enters, so a run shorter than
        // about 0.52 s plays no sound.
        scheduleOnce([](float) { engine::AudioEngine::getInstance()->playEffect("Tap button.mp3"); }, 0.5f,
                     "sound");
        return true;
    }
};

class ProbeApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // This line carries the tag main, which keeps it out of the developer log the tests
        // compare, as that holds untagged lines only.
        engine::log(engine::LogLevel::Debug, "main", "probe launch");
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("Probe View"));
        director->getOpenGLView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        host::Bridge::get().call("AppActivity", "hideMore", "()V");
        host::NativeCallbacks::shared().add("ScaleMyView", [](const std::string& arg) {
            const int n = std::atoi(arg.c_str());
            // The callback itself just queues the work, which runs on the main thread at a later
            // frame. The number is read first and captured by value, because the argument is a
            // reference that may be gone by then.
            host::MainThreadQueue::shared().post([n] {
                engine::log("%d View Scale", n);
                engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
            });
        });
        auto* scene = engine::Scene::create();
        scene->addChild(ProbeLayer::create());
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::log("background hook"); }
    void applicationWillEnterForeground() override { engine::log("foreground hook"); }
};

// The layer type is a parameter so that createScene makes an object of the derived class, whose
// name the trace then shows. Making a plain layer here would give the scenes of the three classes
// below the same name.
template <class Self>
class PlainLayer : public engine::Layer {
public:
    static engine::Scene* createScene() {
        auto* layer = new Self();
        layer->init();
        layer->autorelease();
        auto* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }
};
class HubLayer final : public PlainLayer<HubLayer> {};
class PushedLayer final : public PlainLayer<PushedLayer> {};
class FadedLayer final : public PlainLayer<FadedLayer> {};

// A transition that hands over to its scene once its time is up.
class TimedTransition final : public engine::TransitionScene {
public:
    static TimedTransition* create(float duration, engine::Scene* scene) {
        auto* transition = new TimedTransition();
        transition->initWithDuration(duration, scene);
        transition->autorelease();
        return transition;
    }
    // The base class has to enter first. The delay then runs for the transition's own duration
    // before the finishing step, so 0.5 s puts the hand-over 30 frames after the start.
    void onEnter() override {
        engine::TransitionScene::onEnter();
        runAction(engine::Sequence::create(engine::DelayTime::create(getDuration()), createFinishStep()));
    }
};

// Starts on a hub; the native callback "navigate" pushes, pops or fades to another scene on the main thread.
class NavigatingApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("Navigating View"));
        director->getOpenGLView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        host::NativeCallbacks::shared().add("navigate", [](const std::string& how) {
            // The word is copied into the queued work, which outlives this call. Anything other
            // than push or pop fades.
            host::MainThreadQueue::shared().post([how] {
                auto* director = engine::Director::getInstance();
                if (how == "push") {
                    director->pushScene(PushedLayer::createScene());
                } else if (how == "pop") {
                    director->popScene();
                } else {
                    director->replaceScene(TimedTransition::create(0.5f, FadedLayer::createScene()));
                }
            });
        });
        director->runWithScene(HubLayer::createScene());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Reports a failed launch and sets up neither a view nor a scene, so the program must stop before
// it needs them.
class FailingApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct RunResult {
    int exitCode = 0;
    std::vector<nlohmann::json> trace;

    // Events of one kind, without their time, in order.
    std::vector<nlohmann::json> events(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        // Taken by copy, so erasing the time leaves the trace as it was and timeOf can still read
        // it. Without the time, whole events can be compared for equality.
        for (nlohmann::json event : trace) {
            if (event["ev"] == kind) {
                event.erase("t");
                found.push_back(event);
            }
        }
        return found;
    }
    std::vector<std::string> developerLog() const {
        std::vector<std::string> lines;
        for (const auto& event : events("log")) {
            // Untagged lines come from plain log calls in the applications; lines of the program
            // or the launch carry a tag.
            if (event["tag"] == "") {
                lines.push_back(event["text"]);
            }
        }
        return lines;
    }
    double timeOf(const std::string& kind) const {
        for (const auto& event : trace) {
            if (event["ev"] == kind) {
                return event["t"];
            }
        }
        // No event has a negative time, so a missing one fails a comparison with an expected time.
        return -1.0;
    }
};

struct ProgramTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("pebble_program_" + std::to_string(::getpid()));
    unsigned drawEvery = 0;
    double drawFrom = 0.0;
    std::string statsPath;

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        // The callbacks hold functions from one test and would still answer in the next. The list
        // covers the names used by the tests together, so a test usually removes some it did not
        // add.
        for (const char* name : {"ScaleMyView", "navigate", "window", "stop"}) {
            host::NativeCallbacks::shared().remove(name);
        }
        engine::TextureCache::destroyInstance();
        fs::remove_all(folder);
    }

    // Plays a script to its end and returns the exit code and the trace. The drawing and
    // statistics fields of the fixture are read here, so a test has to set them before the call.
    // Playing again in the same test overwrites the script and trace but keeps the data folder.
    RunResult play(
        const std::string& script, std::function<void()> nativeEntry = [] { new ProbeApplication(); },
        bool headless = true) {
        const fs::path scriptPath = folder / "script.txt";
        const fs::path tracePath = folder / "trace.jsonl";
        std::ofstream(scriptPath) << script;
        desktop::RunOptions options;
        options.headless = headless;
        options.scriptPath = scriptPath.string();
        options.tracePath = tracePath.string();
        options.dataDir = (folder / "data").string();
        options.lang = "fr";
        options.seed = 7;
        options.drawEvery = drawEvery;
        options.drawFrom = drawFrom;
        options.statsPath = statsPath;
        RunResult run;
        {
            // The inner block ends the program's life before the trace is opened, so what it
            // writes or flushes while closing is read too.
            desktop::Program program(options, nativeEntry);
            run.exitCode = program.run();
        }
        std::ifstream in(tracePath);
        std::string line;
        while (std::getline(in, line)) {
            // A line that is not valid JSON throws, which fails the test instead of passing over
            // the line.
            run.trace.push_back(nlohmann::json::parse(line));
        }
        return run;
    }
};

TEST_F(ProgramTest, AScriptDrivesTheGameAndTheTraceShowsWhatHappened) {
    // At 60 frames a second the drag of 0.05 s takes three frames, moving by (10, 20) in each:
    // 110,120, then 120,140, then 130,160, where the finger lifts. The back key still reaches the
    // first layer after the tap at 950, as the second layer has no key listener to log it.
    const RunResult run = play(
        "wait 1\n"
        "drag 100 100 130 160 0.05\n"
        "tap 950 10\n"
        "back\n"
        "callback ScaleMyView 89\n"
        "wait 0.1\n");
    EXPECT_EQ(run.exitCode, 0);
    using nlohmann::json;
    EXPECT_EQ(run.events("scene"), (std::vector<json>{{{"ev", "scene"}, {"name", "ProbeLayer"}},
                                                      {{"ev", "scene"}, {"name", "SecondLayer"}}}));
    EXPECT_EQ(run.events("sound"),
              (std::vector<json>{{{"ev", "sound"}, {"file", "Tap button.mp3"}, {"loop", false}, {"id", 1}}}));
    EXPECT_EQ(
        run.events("host"),
        (std::vector<json>{
            {{"ev", "host"}, {"class", "AppActivity"}, {"method", "hideMore"}, {"args", json::array()}}}));
    EXPECT_EQ(run.events("message"), (std::vector<json>{{{"ev", "message"},
                                                         {"title", "AdColony ad Available"},
                                                         {"text", "AdColony ad Available"}}}));
    EXPECT_EQ(run.developerLog(),
              (std::vector<std::string>{
                  "down 100,100", "move 110,120", "move 120,140", "move 130,160", "up 130,160", "down 950,10",
                  "up 950,10", "key released " + std::to_string(static_cast<int>(engine::KeyCode::Back)),
                  "89 View Scale"}));
    // The first scene enters at the end of the first frame; its timers count from there.
    EXPECT_NEAR(run.timeOf("sound"), 0.5 + 1 / 60.0, 0.001);
    // wait 1, a drag of three frames, a tap of one: the callback's work runs on the frame after.
    EXPECT_NEAR(run.timeOf("message"), 1.0 + 4 / 60.0, 0.001);
}

// Repeating a line for the state the game is already in must not call the hook again, so six lines
// with four changes of word give three hook calls.
TEST_F(ProgramTest, BackgroundAndForegroundHooksRunOncePerChange) {
    const RunResult run = play("background\nbackground\nwait 0.1\nforeground\nforeground\nbackground\n");
    EXPECT_EQ(run.developerLog(),
              (std::vector<std::string>{"background hook", "foreground hook", "background hook"}));
}

TEST_F(ProgramTest, AShotSavesTheFrameThePlayerSees) {
    // The folder shots does not exist yet, so saving the picture has to create it.
    const fs::path picture = folder / "shots" / "first.png";
    const RunResult run = play("wait 0.1\nshot " + picture.string() + "\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.events("shot").size(), 1u);
    std::ifstream in(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = engine::Image::decodePng(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 768);
    EXPECT_EQ(image->pixel(512, 384), 0xFF0000FFu);
    // The square reaches 100 from the centre: 95 away is still red, 105 away is the black
    // background. Being symmetric, it gives the same result whichever way Y runs.
    EXPECT_EQ(image->pixel(512 - 95, 384 + 95), 0xFF0000FFu);
    EXPECT_EQ(image->pixel(512 + 105, 384), 0x000000FFu);
    EXPECT_EQ(image->pixel(5, 5), 0x000000FFu);
}

TEST_F(ProgramTest, HeadlessOnlyAShotOrEveryNthFrameIsDrawnAndTheRunIsTheSameEitherWay) {
    struct Case {
        unsigned drawEvery;
        double drawFrom;
        int draws;
    };
    // 31 frames, then the shot draws once more; from 0.25 s on, frames 16 to 31 are drawn.
    const Case cases[] = {{0, 0.0, 1}, {1, 0.0, 32}, {7, 0.0, 5}, {1, 0.25, 17}};
    std::vector<std::vector<nlohmann::json>> traces;
    statsPath = (folder / "stats.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawEvery);
        g_probeDraws = 0;
        drawEvery = c.drawEvery;
        drawFrom = c.drawFrom;
        // The tap stays left of 900, so the scene with the counter remains, and the shot has the
        // same path in each round so that the traces can be equal.
        const RunResult run = play("tap 100 10\nwait 0.5\nshot " + (folder / "probe.png").string() + "\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(g_probeDraws, c.draws);
        traces.push_back(run.trace);

        // The statistics count every update and every drawing, the shot's too.
        const nlohmann::json stats = nlohmann::json::parse(std::ifstream(statsPath));
        EXPECT_EQ(stats["frames"], 31);
        EXPECT_EQ(stats["drawnFrames"], c.draws);
        for (const char* part : {"updateMs", "drawMs"}) {
            const nlohmann::json& times = stats[part];
            EXPECT_GT(times["max"].get<double>(), 0.0) << part;
            EXPECT_LE(times["median"].get<double>(), times["p95"].get<double>()) << part;
            EXPECT_LE(times["p95"].get<double>(), times["p99"].get<double>()) << part;
            EXPECT_LE(times["p99"].get<double>(), times["max"].get<double>()) << part;
        }
        // A frozen frame is also a slow one, so its count cannot be the larger.
        EXPECT_LE(stats["frozenFrames"].get<int>(), stats["slowFrames"].get<int>());
    }
    // Drawing must not affect the game: the rounds that draw give event for event, times included,
    // the trace of the round that draws just the shot.
    EXPECT_EQ(traces[1], traces[0]);
    EXPECT_EQ(traces[2], traces[0]);
    EXPECT_EQ(traces[3], traces[0]);
}

TEST_F(ProgramTest, StatisticsThatCannotBeWrittenFailTheRunBeforeAnyFrame) {
    // The folder is missing and is not created for statistics. The failure has to come at the
    // start, and not after a long run whose figures would be lost.
    statsPath = (folder / "missing" / "stats.json").string();
    const RunResult run = play("wait 1\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.events("scene").empty());
}

TEST_F(ProgramTest, NoFrameIsDrawnWhileTheGameIsInTheBackground) {
    drawEvery = 1;
    g_probeDraws = 0;
    // 6 frames, 30 in the background, 6 more.
    const RunResult run = play("wait 0.1\nbackground\nwait 0.5\nforeground\nwait 0.1\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(g_probeDraws, 12);
}

TEST_F(ProgramTest, HostWorkQueuedJustBeforeTheEndStillRuns) {
    // The callback is the last thing to happen in both scripts, one ending with quit and one by
    // running out of lines. Its queued work has no later frame of the script to run in, yet it
    // must not be dropped.
    for (const char* end : {"quit\nwait 1\n", ""}) {
        SCOPED_TRACE(end);
        const RunResult run = play(std::string("wait 0.1\ncallback ScaleMyView 89\n") + end);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.developerLog(), (std::vector<std::string>{"89 View Scale"}));
        EXPECT_EQ(run.events("message").size(), 1u);
    }
}

TEST_F(ProgramTest, ATraceThatCannotBeWrittenStopsTheRunWithAFailure) {
    desktop::RunOptions options;
    options.headless = true;
    options.scriptPath = (folder / "script.txt").string();
    std::ofstream(options.scriptPath) << "wait 5\n";
    // On Linux this device opens normally and refuses what is written to it as if the disk were
    // full, so the failure appears during the run and not on opening.
    options.tracePath = "/dev/full";
    options.dataDir = (folder / "data").string();
    testing::internal::CaptureStderr();
    int exitCode = 0;
    {
        desktop::Program program(options, [] { new ProbeApplication(); });
        exitCode = program.run();
        // The script asks for 5 s; the run has to notice the failed write within the first few
        // frames. The program object is used directly here because play does not give out its game
        // time.
        EXPECT_LT(program.gameTime(), 0.1) << "the run stops at once";
    }
    // Taken after the program is destroyed, so messages from its closing are included.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(errors.find("pebblewick: cannot write the trace /dev/full: No space left on device"),
              std::string::npos)
        << errors;
}

TEST_F(ProgramTest, AnUnreadableLineStopsTheRunWithAFailureAfterWhatCameBefore) {
    // The sound at about 0.52 s proves that the lines before the unreadable one were played, and
    // the times show that nothing after it was.
    const RunResult run = play("wait 0.6\njump 3\nwait 5\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.events("sound").size(), 1u);
    for (const auto& event : run.trace) {
        EXPECT_LE(event["t"].get<double>(), 0.6) << event.dump();
    }
}

TEST_F(ProgramTest, ALaunchThatFailsFailsTheRunBeforeAnyFrame) {
    const RunResult run = play("wait 1\n", [] { new FailingApplication(); });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.events("scene").empty());
}

TEST_F(ProgramTest, ARunStoppedByASignalIsNoSuccessAndTheNextRunIsNotStopped) {
    const RunResult stopped = play("callback stop\nwait 10\n", [] {
        new ProbeApplication();
        // The signal is raised inside the test process while the game runs, so the program must
        // have its own handler in place by then or the test program itself would end.
        host::NativeCallbacks::shared().add("stop", [](const std::string&) { std::raise(SIGTERM); });
    });
    // The exit code follows the shell's convention of 128 plus the signal number, 128 + 15 = 143
    // for SIGTERM.
    EXPECT_EQ(stopped.exitCode, 128 + SIGTERM);
    EXPECT_LT(stopped.trace.back()["t"].get<double>(), 1.0);

    // A second program in the same process must start with no stop request left over, or it would
    // end before its sound.
    const RunResult next = play("wait 0.6\n");
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(next.events("sound").size(), 1u);
}

TEST_F(ProgramTest, AShotThatCannotBeWrittenFailsTheRun) {
    // A plain file takes the place of the folder, so the folder for the picture can be neither
    // used nor created.
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    const RunResult run = play("shot " + (folder / "blocker" / "x.png").string() + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.events("shot").empty());
}

TEST_F(ProgramTest, ASceneEventComesAtOnceAfterAPlainChangeAndAtTheEndOfATransition) {
    // Each callback's work runs at the start of the frame after it: frames 7, 13 and 19.
    const RunResult run = play(
        "wait 0.1\ncallback navigate push\nwait 0.1\ncallback navigate pop\nwait 0.1\n"
        "callback navigate fade\nwait 1\n",
        [] { new NavigatingApplication(); });
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::pair<std::string, double>> scenes;
    for (const auto& event : run.trace) {
        if (event["ev"] == "scene") {
            scenes.emplace_back(event["name"], event["t"]);
        }
    }
    // Each wait of 0.1 s is 6 frames, so the queued changes run in frames 7, 13 and 19. The fade
    // takes 0.5 s, or 30 frames, and FadedLayer is reported when it ends at frame 49; the
    // transition itself gets no event.
    const std::vector<std::pair<std::string, int>> expected = {
        {"HubLayer", 1}, {"PushedLayer", 7}, {"HubLayer", 13}, {"FadedLayer", 19 + 30}};
    ASSERT_EQ(scenes.size(), expected.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].first, expected[i].first);
        EXPECT_NEAR(scenes[i].second, expected[i].second / 60.0, 0.001) << scenes[i].first;
    }
}

TEST_F(ProgramTest, TheStatisticsTellTheFramesThatBuildAScene) {
    statsPath = (folder / "stats.json").string();
    drawEvery = 1;
    // The launch's first frame builds a scene, the push one and the fade two (the transition and its
    // scene) in one frame; the pop none.
    const RunResult run = play(
        "wait 0.1\ncallback navigate push\nwait 0.1\ncallback navigate pop\nwait 0.1\n"
        "callback navigate fade\nwait 1\n",
        [] { new NavigatingApplication(); });
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json stats = nlohmann::json::parse(std::ifstream(statsPath));
    // The frames counted are 1, 7 and 19. The fade makes two scenes yet counts once, as the figure
    // is of frames and not of scenes.
    EXPECT_EQ(stats["sceneFrames"], 3);
    // Each steady figure is part of its whole one.
    for (const auto& [part, whole] :
         {std::pair{"sceneUpdateMs", "updateMs"}, std::pair{"steadyUpdateMs", "updateMs"},
          std::pair{"steadyFrameMs", "frameMs"}, std::pair{"steadyDrawMs", "drawMs"}}) {
        EXPECT_LE(stats[part]["max"].get<double>(), stats[whole]["max"].get<double>()) << part;
        EXPECT_GT(stats[part]["max"].get<double>(), 0.0) << part;
    }
    EXPECT_LE(stats["steadySlowFrames"].get<int>(), stats["slowFrames"].get<int>());
    // A steady frame is slow by its whole work, drawing included.
    EXPECT_EQ(stats["steadySlowFrames"].get<int>() > 0,
              stats["steadyFrameMs"]["max"].get<double>() > 1000.0 / 60.0);
    EXPECT_GE(stats["steadyFrameMs"]["max"].get<double>(), stats["steadyDrawMs"]["max"].get<double>());
    // The slowest steady frames are named, slowest first, the first being the steady maximum.
    const nlohmann::json& slowest = stats["slowestSteadyFrames"];
    ASSERT_FALSE(slowest.empty());
    EXPECT_LE(slowest.size(), 10u);
    // Both figures come from the same measurement, so they are compared for equality without a
    // tolerance.
    EXPECT_EQ(slowest[0]["ms"], stats["steadyFrameMs"]["max"]);
    for (std::size_t i = 1; i < slowest.size(); ++i) {
        EXPECT_GE(slowest[i - 1]["ms"].get<double>(), slowest[i]["ms"].get<double>());
    }
    for (const nlohmann::json& frame : slowest) {
        EXPECT_FALSE(frame["scene"].get<std::string>().empty());
        // The script lasts 18 frames and 1 s, 1.3 s in all, so a frame's time is game time and
        // cannot lie much beyond that.
        EXPECT_LE(frame["time"].get<double>(), 1.4);
    }
}

// Pushes SDL events from the host's thread, as the window system would deliver them.
void pushEvents(const std::string& what) {
    auto window = [](Uint8 change) {
        // Cleared first, so fields not set below are zero and not left to chance. SDL copies the
        // event into its queue, so a local one is enough.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        SDL_PushEvent(&event);
    };
    auto key = [](SDL_Keycode code, bool down, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    };
    auto mouse = [](Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // The event is a union, so the position has to go into the member that belongs to its
        // type: motion for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    // Minimising sends two window events, and so does restoring. The test expects one hook call
    // for each pair, so the second event must change nothing.
    if (what == "minimise") {
        window(SDL_WINDOWEVENT_MINIMIZED);
        window(SDL_WINDOWEVENT_HIDDEN);
    } else if (what == "restore") {
        window(SDL_WINDOWEVENT_RESTORED);
        window(SDL_WINDOWEVENT_SHOWN);
    } else if (what == "keys") {
        key(SDLK_ESCAPE, true);
        key(SDLK_ESCAPE, true, 1);  // held: no second press
        key(SDLK_ESCAPE, false);
        key(SDLK_BACKSPACE, true);
        key(SDLK_BACKSPACE, false);
        // A key with no meaning for the game, which must leave no line in the log.
        key(SDLK_a, true);
        key(SDLK_a, false);
    } else if (what == "mouse") {
        mouse(SDL_MOUSEMOTION, 0, 5, 5);  // no button held: no finger
        mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
        // SDL counts Y from the top and the game from the bottom of its 768: 768 - 668 = 100, then
        // 768 - 648 = 120 and 768 - 608 = 160. The right button before it must not put a finger
        // down.
        mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 668);
        mouse(SDL_MOUSEMOTION, 0, 110, 648);
        mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 608);
    }
}

TEST_F(ProgramTest, InAWindowTheMouseIsTheFingerEscapeAndBackspaceTheBackKeyAndMinimisingTheBackground) {
    // Set before the program starts SDL, which reads them when it starts its video and audio, so
    // the window needs no real display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Each callback pushes one group of SDL events, and the wait of three frames after it gives
    // the program time to take them from the queue before the next group.
    const RunResult run = play(
        "callback window minimise\nwait 0.05\ncallback window restore\nwait 0.05\n"
        "callback window keys\nwait 0.05\ncallback window mouse\nwait 0.05\n",
        [] {
            new ProbeApplication();
            host::NativeCallbacks::shared().add("window", pushEvents);
        },
        false);
    ASSERT_EQ(run.exitCode, 0);
    const std::string back = "key released " + std::to_string(static_cast<int>(engine::KeyCode::Back));
    // Five key events of Escape and Backspace give two releases, one for each key.
    EXPECT_EQ(run.developerLog(), (std::vector<std::string>{"background hook", "foreground hook", back, back,
                                                            "down 100,100", "move 110,120", "up 130,160"}));
    // The log says which of SDL's renderers draws the window (the dummy driver has the software one only).
    std::vector<std::string> display;
    for (const auto& event : run.events("log")) {
        if (event["tag"] == "display") {
            display.push_back(event["text"]);
        }
    }
    EXPECT_EQ(display, std::vector<std::string>{"drawing with SDL's \"software\" renderer, not accelerated"});
}

}  // namespace
