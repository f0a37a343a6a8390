#pragma once

#include <optional>
#include <string>

#include "desktop/Script.h"

namespace desktop {

/// What a script can do to the running game; the program implements it over the engine.
class GameControls {
public:
    virtual ~GameControls() = default;
    virtual void touchDown(DesignPoint point) = 0;
    virtual void touchMove(DesignPoint point) = 0;
    virtual void touchUp(DesignPoint point) = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// Saves the picture on screen; false (and the run stops) when it cannot be written.
    virtual bool shot(const std::string& file) = 0;
    virtual void callback(const std::string& name, const std::string& argument) = 0;
};

/// Plays a script one frame at a time: before each frame it does what is due, so the same script runs
/// headless at full speed and in a window at the real pace.
///
/// Timing, in frames of 1/60 s: `wait S` lets round(S * 60) frames pass; `tap` puts the finger down,
/// lets one frame pass and lifts it; `drag` puts it down, moves it a step each frame for round(S * 60)
/// frames (at least one) and lifts it at the end point.
class ScriptPlayer {
public:
    static constexpr float framesPerSecond = 60.0f;

    /// Both must outlive the player.
    ScriptPlayer(ScriptReader& reader, GameControls& controls);

    /// Does what is due before the next frame. Returns false once the script is over (its end, `quit`,
    /// an unreadable line or a failed shot); the frame should not run then.
    bool beforeFrame();

    /// Why the script stopped early ("line N: ..."); empty after a normal end or `quit`.
    const std::string& error() const { return m_error; }

private:
    struct Drag {
        DesignPoint from;
        DesignPoint to;
        int frames = 1;
        int done = 0;
    };

    bool runUntilTimed();

    ScriptReader& m_reader;
    GameControls& m_controls;
    int m_waitFrames = 0;
    std::optional<DesignPoint> m_pendingUp;
    std::optional<Drag> m_drag;
    bool m_over = false;
    std::string m_error;
};

}  // namespace desktop
