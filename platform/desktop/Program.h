#pragma once

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/Trace.h"

namespace engine {
class Scene;
}
namespace host {
class DesktopHost;
}

namespace desktop {

class FrameStats;
class SdlDisplay;
class SdlRenderer;

/// The pebblewick program: sets up the platform, calls the game's native entry and its launch, then runs
/// frames in a window or headless, driven by the mouse and keys or by a script.
class Program final : public GameControls {
public:
    /// `nativeEntry` creates the application object, as the host's loader would.
    Program(RunOptions options, std::function<void()> nativeEntry);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Runs until the window closes, the script ends or the process is asked to stop; the exit code.
    int run();

    // -- what a script does ------------------------------------------------------
    void touchDown(DesignPoint point) override;
    void touchMove(DesignPoint point) override;
    void touchUp(DesignPoint point) override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    bool shot(const std::string& file) override;
    void callback(const std::string& name, const std::string& argument) override;

    /// Game seconds since launch.
    double gameTime() const { return m_gameTime; }

private:
    class AudioTrace;

    bool setUp();
    bool openScript();
    void tearDown();
    void step(float dt);
    bool drawsThisFrame() const;
    /// Whether a scene was constructed since this frame's work began.
    bool buildsScene() const;
    void drawFrame();
    void noteRunningScene();
    /// False (and says why) when the trace could not be written: the run then stops with a failure.
    bool traceWritten();
    /// Writes the frame statistics asked for; false (and says why) when they cannot be written.
    bool writeStats();
    /// Handles pending window events; false once the window was closed.
    bool pollWindow();

    RunOptions m_options;
    std::function<void()> m_nativeEntry;
    TraceWriter m_trace;
    std::unique_ptr<AudioTrace> m_audioTrace;
    std::unique_ptr<SdlDisplay> m_display;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<FrameStats> m_stats;  ///< null unless asked for
    std::ofstream m_statsFile;
    std::unique_ptr<host::DesktopHost> m_host;
    std::ifstream m_scriptFile;
    std::unique_ptr<ScriptReader> m_scriptReader;
    std::unique_ptr<ScriptPlayer> m_scriptPlayer;
    std::vector<std::uint8_t> m_shotPixels;  ///< kept from shot to shot, so each one reuses its memory
    engine::Scene* m_lastScene = nullptr;    ///< retained, so its address cannot come back as a new scene
    /// The incoming scene of the running transition once its pictures were made ready (only compared,
    /// never used); forgotten when no transition runs.
    const engine::Scene* m_readiedScene = nullptr;
    double m_gameTime = 0.0;
    unsigned long long m_frames = 0;
    std::uint64_t m_scenesAtFrameStart = 0;    ///< scenes constructed before this frame's work began
    std::uint64_t m_texturesAtFrameStart = 0;  ///< the newest texture's id when this frame's work began
    bool m_inBackground = false;
    bool m_fingerDown = false;
    bool m_sdlStarted = false;
    using SignalHandler = void (*)(int);
    SignalHandler m_oldInterruptHandler = SIG_ERR;  ///< restored at the end of the run
    SignalHandler m_oldTerminateHandler = SIG_ERR;
};

}  // namespace desktop
