/*
 * Runs the game as a desktop process. run() calls setUp, the native entry and the application's
 * launch, then loops over frames until a signal, a closed window, the script's end or a failed
 * trace stops it. A pass takes window events, lets the script player act, then calls step(), which
 * drains the main-thread queue, advances the director and may draw. Mouse input and script input
 * meet in the director's event dispatcher, the script's coming through the GameControls overrides.
 * Callbacks installed in setUp capture this program, so tearDown, called by the destructor,
 * unhooks them while the members they use still exist.
 */
#include "desktop/Program.h"

#include <SDL.h>
#include <cxxabi.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <typeinfo>

#include "desktop/DecodeAhead.h"
#include "desktop/FrameStats.h"
#include "desktop/SdlAudio.h"
#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/TextureCache.h"
#include "engine/services/UserDefault.h"
#include "host/DesktopHost.h"
#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"

namespace desktop {

namespace {

// The size asked for at start, in a window or in memory; setUp then reads back what a window
// really got.
constexpr int defaultWidth = 1024;
constexpr int defaultHeight = 768;
// Game time of one frame in headless and scripted runs, and the fallback when the director gives
// no positive interval.
constexpr float fixedFrame = 1.0f / ScriptPlayer::framesPerSecond;
// A stall (a drag of the window, a breakpoint) moves the game on by no more than this many frames.
constexpr float maxFramesPerStep = 4.0f;
// Mouse and script share this one id, so the dispatcher sees a single finger whichever of them
// drives it.
constexpr int touchId = 0;

// The signal that asked the program to stop; 0 while none has.
volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number, as a signal handler may do little more. run() looks at it between
// frames, so the frame under way is finished first.
void requestStop(int signal) {
    g_stopSignal = signal;
}

// Scaled in floating point to keep fractions of a millisecond: 2500 ticks at 1,000,000 ticks per
// second give 2.5.
double millisecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the text with malloc, hence the free below, which also accepts the
    // null of a failed call. On failure the raw type name is used.
    char* const readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    // Drops the qualification, so a class a::b::Menu is named Menu.
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name = name.substr(colons + 2);
    }
    return name;
}

// Scenes are told apart by the class of the layer they hold.
std::string sceneName(engine::Scene& scene) {
    // The first child that is a layer decides; a scene without one goes by its own class.
    for (engine::Node* child : scene.getChildren()) {
        if (dynamic_cast<engine::Layer*>(child) != nullptr) {
            return demangledName(typeid(*child));
        }
    }
    return demangledName(typeid(scene));
}

// Whether writing `output` would replace the existing file `input` ("-" is a standard stream, no file).
bool writesOver(const std::string& output, const std::string& input) {
    if (output.empty() || input.empty() || output == "-" || input == "-") {
        return false;
    }
    std::error_code error;
    // Compares the files themselves, so two spellings of a path or a link to the same file still
    // match. An output that does not exist yet is an error here and gives false: there is nothing
    // to replace.
    return std::filesystem::equivalent(output, input, error);
}

// Script points are in design coordinates and need converting before dispatch, while mouse events
// already carry window coordinates. Without a view the director does the conversion.
engine::Vec2 toView(DesignPoint point) {
    const engine::Vec2 design(point.x, point.y);
    engine::Director* const director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        return view->convertToView(design);
    }
    return director->convertToUI(design);
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

// Passes what the audio engine reports on to the trace. It holds only a reference to the writer
// and is itself held by the engine as a raw pointer, so it must outlive the engine and the writer
// must outlive it.
class Program::AudioTrace final : public engine::AudioObserver {
public:
    explicit AudioTrace(TraceWriter& trace) : m_trace(trace) {}

    void onEffectPlayed(const std::string& file, bool loop, unsigned id) override {
        m_trace.sound(file, loop, id);
    }
    void onEffectStopped(unsigned id) override { m_trace.stop(id); }
    void onAllEffectsStopped() override { m_trace.stopAll(); }
    void onMusicPlayed(const std::string& file, bool loop) override { m_trace.music(file, loop); }
    void onVolumeChanged(float music, float effects) override { m_trace.volume(music, effects); }

private:
    TraceWriter& m_trace;
};

Program::Program(RunOptions options, std::function<void()> nativeEntry)
    : m_options(std::move(options)), m_nativeEntry(std::move(nativeEntry)) {}

// Leaving the cleanup to the destructor covers a setUp that stopped halfway as well as a full run.
Program::~Program() {
    tearDown();
}

// Gives 0 for a normal end, 1 for a failure and 128 plus the signal's number when stopped by one,
// so SIGINT, number 2, gives 130.
int Program::run() {
    if (!setUp()) {
        return 1;
    }
    if (m_nativeEntry) {
        m_nativeEntry();
    }
    engine::Application* const app = engine::Application::getInstance();
    if (app == nullptr) {
        std::fprintf(stderr, "pebblewick: the game made no application object\n");
        return 1;
    }
    // The launch builds the first scene, which its first frame then shows.
    m_scenesAtFrameStart = engine::Scene::getConstructedCount();
    // The loop leaves both marks alone until one frame has run, so scenes and textures made by the
    // launch count as the first frame's work.
    m_texturesAtFrameStart = engine::Texture2D::getLastId();
    if (!app->launch()) {
        std::fprintf(stderr, "pebblewick: the game's launch failed\n");
        return 1;
    }
    engine::Director* const director = engine::Director::getInstance();
    // The window was opened under a placeholder title; a view present after the launch supplies
    // the real one.
    if (m_display->isWindow()) {
        if (engine::GLView* view = director->getOpenGLView()) {
            SDL_SetWindowTitle(m_display->window(), view->getViewName().c_str());
        }
    }

    // Headless or scripted, each frame moves the game on by the same amount however long it really
    // took, so a script's timing does not depend on the machine's speed.
    const bool fixedSteps = m_options.headless || m_scriptPlayer != nullptr;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 frameStart = SDL_GetPerformanceCounter();
    int exitCode = 0;
    while (g_stopSignal == 0) {
        const Uint64 workStart = SDL_GetPerformanceCounter();
        // Input (a tap may push a scene) and the script count towards the frame's building too.
        if (m_frames > 0) {
            m_scenesAtFrameStart = engine::Scene::getConstructedCount();
            m_texturesAtFrameStart = engine::Texture2D::getLastId();
        }
        // A closed window is a normal end and leaves the exit code at 0.
        if (m_display->isWindow() && !pollWindow()) {
            break;
        }
        // Runs before step() so that the input a script gives is seen by this very frame. False
        // means either the end of the script or a mistake in it; only the error text tells them
        // apart.
        if (m_scriptPlayer && !m_scriptPlayer->beforeFrame()) {
            if (!m_scriptPlayer->error().empty()) {
                std::fprintf(stderr, "pebblewick: %s: %s\n", m_options.scriptPath.c_str(),
                             m_scriptPlayer->error().c_str());
                exitCode = 1;
            }
            break;
        }
        // Serves twice: it limits how far a stalled frame may jump, and it is the length a
        // window's frame is paced to.
        const float interval = fixedSteps || director->getAnimationInterval() <= 0.0f
                                   ? fixedFrame
                                   : director->getAnimationInterval();
        const Uint64 now = SDL_GetPerformanceCounter();
        // Measured from the same point of the previous pass, so it includes that frame's work and
        // its wait.
        const auto elapsed = static_cast<float>(static_cast<double>(now - frameStart) / ticksPerSecond);
        frameStart = now;
        // With an interval of 1/60 s, a stall of 2 s moves the game on by 4/60 s, about 0.067 s.
        step(fixedSteps ? fixedFrame : std::min(elapsed, maxFramesPerStep * interval));
        if (!traceWritten()) {
            exitCode = 1;
            break;
        }
        if (m_stats) {
            // Taken before the pacing wait, so the figure is work alone. The scene's name goes in
            // as a function, to be worked out only if addFrame calls it.
            m_stats->addFrame(millisecondsSince(workStart), buildsScene(), m_frames, m_gameTime, [] {
                engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                return running != nullptr ? sceneName(*running) : std::string();
            });
        }
        if (m_display->isWindow()) {
            // Pace the window at the frame's length; headless runs go as fast as they can.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
            // SDL_Delay takes whole milliseconds, so the wait is cut down: an interval of 16.67 ms
            // with 5.2 ms spent sleeps 11 ms. Waits of a millisecond or less are skipped.
            if (const double wait = interval - spent; wait > 0.001) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
    }
    // Work the last frame handed over (a callback just before the end) still runs, and is traced.
    host::MainThreadQueue::shared().drain();
    // The drain above may have written more, so the trace is asked once more, but not after a
    // failure, which keeps a broken trace from being reported twice.
    if (exitCode == 0 && !traceWritten()) {
        exitCode = 1;
    }
    // The statistics are written even when the run has failed, and a failure to write them turns a
    // good exit code into 1.
    if (!writeStats() && exitCode == 0) {
        exitCode = 1;
    }
    // Stopped from outside: whatever was left undone, the run did not succeed.
    return g_stopSignal != 0 ? 128 + g_stopSignal : exitCode;
}

bool Program::traceWritten() {
    const std::string failure = m_trace.failure();
    if (failure.empty()) {
        return true;
    }
    std::fprintf(stderr, "pebblewick: cannot write the trace %s: %s\n", m_options.tracePath.c_str(),
                 failure.c_str());
    return false;
}

bool Program::writeStats() {
    if (!m_stats) {
        return true;
    }
    m_statsFile << m_stats->toJson() << '\n';
    // Flushing brings out write errors that buffering would hide from the check below.
    m_statsFile.flush();
    if (!m_statsFile) {
        std::fprintf(stderr, "pebblewick: cannot write the statistics %s\n", m_options.statsPath.c_str());
        return false;
    }
    return true;
}

void Program::step(float dt) {
    const Uint64 updateStart = SDL_GetPerformanceCounter();
    // Runs before the trace's time moves on, so whatever queued work records carries the time of
    // the previous frame's end. Its cost counts as update time.
    host::MainThreadQueue::shared().drain();
    // Whatever the frame does happens at its end time: a callback due at 0.2 s fires in the frame that
    // reaches 0.2 s.
    m_trace.setTime(m_gameTime + dt);
    engine::Director* const director = engine::Director::getInstance();
    director->mainLoop(dt, false);
    ++m_frames;
    if (m_stats) {
        m_stats->addUpdate(millisecondsSince(updateStart), buildsScene());
    }
    if (drawsThisFrame()) {
        drawFrame();
    }
    // Raised only after drawing, so drawFrame and drawsThisFrame still see the time at which the
    // frame began.
    m_gameTime += dt;
    noteRunningScene();
}

// Compares running totals, so a scene both built and freed within the frame still counts. The
// answer can turn true during a frame, which is why step() and drawFrame ask again after their
// work.
bool Program::buildsScene() const {
    return engine::Scene::getConstructedCount() != m_scenesAtFrameStart;
}

// Serves both step() and shot(). Pictures are made ready first and the scene is drawn last, since
// the draw is what needs them.
void Program::drawFrame() {
    const Uint64 start = SDL_GetPerformanceCounter();
    engine::Director* const director = engine::Director::getInstance();
    // A transition's incoming scene is made ready in its first frame, so the frame half-way through that
    // first shows it does not decode and upload all its pictures.
    if (const auto* transition = dynamic_cast<engine::TransitionScene*>(director->getRunningScene());
        transition != nullptr && transition->getInScene() != nullptr &&
        transition->getInScene() != m_readiedScene) {
        // Remembered so that the later frames of the same transition do not go through its
        // pictures again.
        m_readiedScene = transition->getInScene();
        decodeSceneAhead(*transition->getInScene(), *m_renderer);
    }
    // Pictures loaded this frame are made ready even when shown only in a later one (a menu opened by a
    // tap), so that one need not decode and upload them.
    decodeCachedAfter(m_texturesAtFrameStart, *m_renderer);
    decodeAhead(*director, *m_renderer);
    m_renderer->setBuildingFrame(buildsScene());
    director->drawScene();
    if (m_stats) {
        m_stats->addDraw(millisecondsSince(start), buildsScene());
    }
}

// step() has already counted the frame but not yet added its time: with drawEvery at 10, frames
// 10, 20 and 30 are drawn, and drawFrom is compared with the time at the frame's start. A
// drawEvery of 0 draws none headless.
bool Program::drawsThisFrame() const {
    // Hidden, the game is paused and nobody sees a frame: none is drawn, transitions included.
    if (m_inBackground) {
        return false;
    }
    if (m_display->isWindow()) {
        return true;
    }
    // Headless, nobody looks at a frame but a shot, which draws its own.
    return m_options.drawEvery > 0 && m_frames % m_options.drawEvery == 0 && m_gameTime >= m_options.drawFrom;
}

void Program::noteRunningScene() {
    engine::Scene* const running = engine::Director::getInstance()->getRunningScene();
    // Past its transition the readied scene may be freed, and a new scene could take its address.
    if (dynamic_cast<engine::TransitionScene*>(running) == nullptr) {
        m_readiedScene = nullptr;
    }
    // A transition is passed over without forgetting the last scene, so going from A through a
    // transition to B records B alone, and one that ends back at A records nothing.
    if (running == nullptr || running == m_lastScene ||
        dynamic_cast<engine::TransitionScene*>(running) != nullptr) {
        return;
    }
    // The reference keeps the last noted scene alive after the game has left it, until another
    // scene takes its place or tearDown lets it go.
    running->retain();
    if (m_lastScene != nullptr) {
        m_lastScene->release();
    }
    m_lastScene = running;
    m_trace.scene(sceneName(*running));
}

// Returns false at the first thing that fails and leaves what was already made to tearDown. The
// trace opens before the sinks, observers and script that feed it.
bool Program::setUp() {
    g_stopSignal = 0;
    // The previous handlers are kept so that tearDown can put them back.
    m_oldInterruptHandler = std::signal(SIGINT, requestStop);
    m_oldTerminateHandler = std::signal(SIGTERM, requestStop);

    // Checked before any output is opened, because opening the statistics file empties it and the
    // script would be lost.
    for (const auto& [output, what] :
         {std::pair{&m_options.tracePath, "trace"}, std::pair{&m_options.statsPath, "statistics"}}) {
        if (writesOver(*output, m_options.scriptPath)) {
            std::fprintf(stderr, "pebblewick: the %s would overwrite the script %s\n", what,
                         m_options.scriptPath.c_str());
            return false;
        }
    }
    if (!m_options.statsPath.empty()) {
        // Opened now although it is written at the end, so a bad path stops the run at once and
        // not after all its frames.
        m_statsFile.open(m_options.statsPath, std::ios::trunc);
        if (!m_statsFile) {
            std::fprintf(stderr, "pebblewick: cannot write the statistics %s\n", m_options.statsPath.c_str());
            return false;
        }
        // Whether this object exists is also the switch for the timing calls elsewhere.
        m_stats = std::make_unique<FrameStats>();
    }
    if (!m_options.tracePath.empty() && !m_trace.open(m_options.tracePath)) {
        std::fprintf(stderr, "pebblewick: cannot write the trace %s\n", m_options.tracePath.c_str());
        return false;
    }
    // Log lines go both to standard error and to the trace. The sink captures this program and
    // must be removed before it is gone.
    engine::setLogSink([this](const engine::LogLine& line) {
        const std::string text = engine::formatLogLine(line);
        std::fprintf(stderr, "%s\n", text.c_str());
        m_trace.log(line.tag, line.text);
    });
    engine::setMessageBoxPresenter([this](const engine::MessageBoxRecord& box) {
        std::fprintf(stderr, "[message] %s: %s\n", box.title.c_str(), box.text.c_str());
        m_trace.message(box.title, box.text);
    });

    if (!openScript()) {
        return false;
    }

    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setWritablePath(m_options.dataDir.empty() ? defaultDataDir() : m_options.dataDir);
    const char* assets = std::getenv("PEBBLE_ASSETS_DIR");
    // The environment variable wins over the directory built in; set but empty, it counts as
    // unset.
    files->addSearchPath(assets != nullptr && *assets != '\0' ? assets : PEBBLE_GENERATED_ASSETS_DIR);

    engine::Application::setCurrentLanguageCode(m_options.lang.empty() ? languageFromEnvironment()
                                                                       : m_options.lang);
    // Done before the native entry and the launch, so the random numbers they draw repeat as well.
    if (m_options.seed) {
        engine::seedRandom(*m_options.seed);
    }

    m_audioTrace = std::make_unique<AudioTrace>(m_trace);
    std::unique_ptr<engine::AudioEngine> audio;
    if (!m_options.headless) {
        audio = SdlAudio::open();
    }
    // Reached in every headless run, and in a window when no audio could be opened. The recorder
    // takes its clock from the trace, so it follows game time, not real time.
    if (!audio) {
        auto recording = std::make_unique<engine::RecordingAudio>();
        recording->setClock([this] { return m_trace.time(); });
        audio = std::move(recording);
    }
    // The observer is added while the engine is still owned here; the next line hands the engine
    // over.
    audio->addObserver(m_audioTrace.get());
    engine::AudioEngine::setInstance(std::move(audio));

    m_host = std::make_unique<host::DesktopHost>(host::NativeCallbacks::shared());
    m_host->setObserver([this](const host::Call& call) { m_trace.host(call); });
    host::Bridge::set(m_host.get());

    // Zero flags start no SDL subsystem, so whatever needs one must start it itself.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "pebblewick: SDL: %s\n", SDL_GetError());
        return false;
    }
    // Noted so that tearDown calls SDL_Quit only after a successful start.
    m_sdlStarted = true;
    m_display = m_options.headless ? SdlDisplay::createOffscreen(defaultWidth, defaultHeight)
                                   : SdlDisplay::createWindow("pebblewick", defaultWidth, defaultHeight);
    if (!m_display) {
        std::fprintf(stderr, "pebblewick: %s\n",
                     m_options.headless ? "cannot draw into memory" : "no display (try --headless)");
        return false;
    }
    int width = defaultWidth;
    int height = defaultHeight;
    if (m_display->isWindow()) {
        // The system may give a window another size than the one asked for, so the frame size is
        // taken from the window.
        SDL_GetWindowSize(m_display->window(), &width, &height);
    }
    engine::GLView::setDefaultFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    m_renderer = std::make_unique<SdlRenderer>(m_display->renderer());
    m_renderer->setPresents(m_display->isWindow());
    m_renderer->setCanvas(m_display->surface());
    // The pictures the game still holds for later show again without uploading: those it keeps loaded (a
    // menu shown on a tap) and those of a scene waiting under the running one (a task pushed over its
    // room, which may have let the cache go).
    m_renderer->setKeptTextures([] {
        // The list is built anew at each call and follows the cache and the scene stack as they
        // then stand. A picture both cached and used by a waiting scene appears twice.
        const std::vector<engine::Texture2D*> cached = engine::TextureCache::getInstance()->getTextures();
        std::vector<const engine::Texture2D*> kept(cached.begin(), cached.end());
        engine::Director* const director = engine::Director::getInstance();
        for (engine::Scene* scene : director->getSceneStack()) {
            if (scene != director->getRunningScene()) {
                const std::vector<const engine::Texture2D*> pictures = scenePictures(*scene);
                kept.insert(kept.end(), pictures.begin(), pictures.end());
            }
        }
        return kept;
    });
    engine::Director::getInstance()->setRenderer(m_renderer.get());
    return true;
}

// Without a script path no player is made, and run() takes that as the sign to use real time in a
// window.
bool Program::openScript() {
    if (m_options.scriptPath.empty()) {
        return true;
    }
    std::istream* input = &std::cin;
    if (m_options.scriptPath != "-") {
        m_scriptFile.open(m_options.scriptPath);
        if (!m_scriptFile) {
            std::fprintf(stderr, "pebblewick: cannot read the script %s\n", m_options.scriptPath.c_str());
            return false;
        }
        input = &m_scriptFile;
    }
    // The reader keeps a reference to the stream and the player is given the reader, so the file
    // and the reader are members that last as long as the run.
    m_scriptReader = std::make_unique<ScriptReader>(*input);
    m_scriptPlayer = std::make_unique<ScriptPlayer>(*m_scriptReader, *this);
    return true;
}

// The order matters: the game's objects go first, while renderer, audio, host and trace still
// stand, then those services, then SDL. Pointers are cleared as they go, so a second call does not
// release them again.
void Program::tearDown() {
    if (m_lastScene != nullptr) {
        m_lastScene->release();
        m_lastScene = nullptr;
    }
    engine::Director::destroyInstance();
    // The application object lives as long as the process; the program's end is that.
    delete engine::Application::getInstance();
    // The settings' last writes land before the run ends, and a failure is still traced.
    engine::UserDefault::destroyInstance();
    // Work still waiting is dropped, not run, since the game it would call into is gone.
    host::MainThreadQueue::shared().clear();
    host::Bridge::set(nullptr);
    m_host.reset();
    // The engine goes before the observer it points to.
    engine::AudioEngine::setInstance(nullptr);
    m_audioTrace.reset();
    // The renderer draws through the display's SDL renderer, so it goes first.
    m_renderer.reset();
    m_display.reset();
    // Removed late, so that messages from the steps above still reach the trace.
    engine::setMessageBoxPresenter({});
    engine::setLogSink({});
    if (m_sdlStarted) {
        SDL_Quit();
        m_sdlStarted = false;
    }
    // SIG_ERR marks handlers that were never replaced, or are already restored.
    if (m_oldInterruptHandler != SIG_ERR) {
        std::signal(SIGINT, m_oldInterruptHandler);
        std::signal(SIGTERM, m_oldTerminateHandler);
        m_oldInterruptHandler = SIG_ERR;
    }
}

// Turns the left mouse button into one finger. m_fingerDown keeps the order began, moved, ended:
// movement without a press is ignored, and so is a release whose press was not seen.
bool Program::pollWindow() {
    engine::Director* const director = engine::Director::getInstance();
    engine::EventDispatcher* const dispatcher = director->getEventDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // Returns at once; events still queued behind the quit are not handled.
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !m_fingerDown) {
                    m_fingerDown = true;
                    dispatcher->dispatchTouchBegan(touchId, engine::Vec2(static_cast<float>(event.button.x),
                                                                         static_cast<float>(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_fingerDown) {
                    dispatcher->dispatchTouchMoved(touchId, engine::Vec2(static_cast<float>(event.motion.x),
                                                                         static_cast<float>(event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown) {
                    m_fingerDown = false;
                    dispatcher->dispatchTouchEnded(touchId, engine::Vec2(static_cast<float>(event.button.x),
                                                                         static_cast<float>(event.button.y)));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated presses; only the first counts.
                if (isBackKey(event.key.keysym.sym) && event.key.repeat == 0) {
                    dispatcher->dispatchKeyboardEvent(engine::KeyCode::Back, event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (engine::GLView* view = director->getOpenGLView()) {
                            view->setFrameSize(engine::Size(static_cast<float>(event.window.data1),
                                                            static_cast<float>(event.window.data2)));
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // Minimizing can bring both events; the check in enterBackground makes the
                        // second do nothing.
                        enterBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        enterForeground();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            default:
                break;
        }
    }
    return true;
}

// Script touches leave m_fingerDown alone, as it follows the mouse only.
void Program::touchDown(DesignPoint point) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touchId, toView(point));
}

void Program::touchMove(DesignPoint point) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touchId, toView(point));
}

void Program::touchUp(DesignPoint point) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touchId, toView(point));
}

// Press and release are sent together, so a script cannot hold the key.
void Program::backKey() {
    engine::EventDispatcher* const dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyboardEvent(engine::KeyCode::Back, true);
    dispatcher->dispatchKeyboardEvent(engine::KeyCode::Back, false);
}

// Script and window events both come here, and the flag makes sure the application hears of each
// change once. While it is set, step() draws nothing.
void Program::enterBackground() {
    if (m_inBackground) {
        return;
    }
    m_inBackground = true;
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

void Program::enterForeground() {
    if (!m_inBackground) {
        return;
    }
    m_inBackground = false;
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

bool Program::shot(const std::string& file) {
    // Draw the current state without showing it (headless, it may not have been drawn at all), so the
    // picture is the frame the player sees.
    m_renderer->setPresents(false);
    drawFrame();
    // Put back before the pixels are read, so that a failed read does not leave a window without
    // its frames.
    m_renderer->setPresents(m_display->isWindow());
    int width = 0;
    int height = 0;
    if (!m_renderer->readPixels(width, height, m_shotPixels)) {
        return false;
    }
    const std::filesystem::path path(file);
    std::error_code ignored;
    if (path.has_parent_path()) {
        // An error here is ignored because saving then fails and reports it.
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::string error;
    // The pixel buffer is lent to the picture and taken back below, even after a failed save, so
    // the next shot can reuse its memory.
    engine::Image picture(width, height, std::move(m_shotPixels));
    const bool saved = picture.saveToFile(file, false, &error);
    m_shotPixels = picture.releaseData();
    if (!saved) {
        std::fprintf(stderr, "pebblewick: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    m_trace.shot(file);
    return true;
}

// A name the game does not know is only warned about, and the script goes on. The name is escaped,
// as it comes straight from the script.
void Program::callback(const std::string& name, const std::string& argument) {
    if (!host::NativeCallbacks::shared().invoke(name, argument)) {
        engine::log(engine::LogLevel::Warning, "host", "the game has no native callback %s",
                    shownScriptText(name).c_str());
    }
}

}  // namespace desktop
