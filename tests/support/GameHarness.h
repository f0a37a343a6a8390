#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Size.h"
#include "engine/nodes/Scene.h"
#include "host/RecordingHost.h"
#include "support/EngineHarness.h"

namespace engine {
class RecordingAudio;
class UserDefault;
}  // namespace engine

class GameApplication;

namespace harness {

/// How the game is booted: the device the desktop program would describe.
struct GameBoot {
    /// The device language's two-letter code.
    std::string language = "en";
    /// The device frame, which the launch reads before it sets the design resolution.
    engine::Size frame{1024.0f, 768.0f};
    std::uint64_t seed = 1;
    /// Asset files (name, contents) found before the generated assets, e.g. a small dictionary.
    std::vector<std::pair<std::string, std::string>> assets{};
};

/// Boots the whole game headless the way the desktop program does: a recording host and recording audio,
/// a fresh writable folder, the generated assets on the search path, a fixed seed, the chosen device
/// language and frame, no view until the launch makes one; then the native entry and the launch.
///
/// Construction prepares the device and an empty settings store but does not start the game, so a test can
/// fill the store first; `launch` starts it. Every frame (steps, drags) starts by handing the host's queued
/// callbacks to the main thread. Destruction ends the game, puts every process global back to its value
/// at load and the file search paths and writable folder back as it found them. One harness at a time.
class GameHarness : public EngineHarness {
public:
    explicit GameHarness(GameBoot boot = {});
    ~GameHarness() override;

    /// Calls the native entry, then the GL-context-attributes and launch hooks; the launch's result.
    bool launch();

    /// The app going to the background and coming back, as the desktop's minimise and restore do.
    void background();
    void foreground();
    /// Calls a native callback from a host thread, as the host does; false when the game has none of that
    /// name. Its work runs at the start of the next frame.
    bool callback(const std::string& name, const std::string& arg = {});

    host::RecordingHost& host() { return m_host; }
    engine::RecordingAudio& audio() { return *m_audio; }
    engine::UserDefault& store();
    /// The screen names the scenes sent to analytics ("sendScreen"), oldest first.
    std::vector<std::string> screenViews() const;
    /// True while some play of the effect file still sounds.
    bool isSounding(const std::string& file) const;
    /// The application object, null before `launch`.
    GameApplication* app() const;
    /// The running scene's first child of type T, or null.
    template <class T>
    T* runningLayer() const;
    /// Texts of the log lines with that tag ("" for the developer log), oldest first.
    std::vector<std::string> logTexts(const std::string& tag) const;
    const std::string& writablePath() const { return m_writablePath; }

protected:
    void beforeFrame() override;

private:
    GameBoot m_boot;
    host::RecordingHost m_host;
    engine::RecordingAudio* m_audio = nullptr;
    std::string m_writablePath;
    std::string m_assetPath;
    // Where files were looked for and written before this game, put back when it ends.
    std::vector<std::string> m_previousSearchPaths;
    std::string m_previousWritablePath;
};

template <class T>
T* GameHarness::runningLayer() const {
    engine::Scene* scene = runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

}  // namespace harness
