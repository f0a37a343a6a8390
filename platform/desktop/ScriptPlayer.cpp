/*
 * Turns script commands into calls on the game controls, spread over frames. Each beforeFrame call
 * first settles what earlier frames left open: it lifts a tapped finger, moves a drag one step or
 * counts down a wait. Only when none of these holds the frame does runUntilTimed read on, carrying
 * out commands back to back until one needs a frame to pass or the script ends.
 */
#include "desktop/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

namespace {

// Times beyond what an int of frames holds wait as long as it does, rather than wrapping round.
int framesFor(float seconds) {
    // At 60 frames a second 0.25 s gives 15 frames and 0.008 s rounds to none. The cap comes
    // before the cast, since converting a double too large for int is undefined.
    const double frames = std::round(static_cast<double>(seconds) * ScriptPlayer::framesPerSecond);
    return static_cast<int>(std::min(frames, static_cast<double>(std::numeric_limits<int>::max())));
}

DesignPoint lerp(DesignPoint a, DesignPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

ScriptPlayer::ScriptPlayer(ScriptReader& reader, GameControls& controls)
    : m_reader(reader), m_controls(controls) {}

bool ScriptPlayer::beforeFrame() {
    if (m_over) {
        return false;
    }
    // Lifting the finger takes no frame of its own: the command after a tap runs in this same
    // call.
    if (m_pendingUp) {
        m_controls.touchUp(*m_pendingUp);
        m_pendingUp.reset();
    }
    if (m_drag) {
        Drag& drag = *m_drag;
        // Counting before moving puts a 3-frame drag at 1/3, 2/3 and 3/3, so the last move is at
        // the end point and the lift follows in the same call.
        ++drag.done;
        m_controls.touchMove(
            lerp(drag.from, drag.to, static_cast<float>(drag.done) / static_cast<float>(drag.frames)));
        if (drag.done < drag.frames) {
            return true;
        }
        m_controls.touchUp(drag.to);
        m_drag.reset();
    }
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return true;
    }
    m_over = !runUntilTimed();
    return !m_over;
}

bool ScriptPlayer::runUntilTimed() {
    while (const auto command = m_reader.next()) {
        switch (command->verb) {
            case ScriptVerb::Wait:
                if (const int frames = framesFor(command->seconds); frames > 0) {
                    // The frame about to run is the first of the wait: 3 frames store 2, and two
                    // more calls count them off.
                    m_waitFrames = frames - 1;
                    return true;
                }
                break;
            case ScriptVerb::Tap:
                m_controls.touchDown(command->from);
                m_pendingUp = command->from;
                return true;
            case ScriptVerb::Drag:
                m_controls.touchDown(command->from);
                m_drag = Drag{command->from, command->to, std::max(1, framesFor(command->seconds)), 0};
                return true;
            case ScriptVerb::Down:
                m_controls.touchDown(command->from);
                break;
            case ScriptVerb::Move:
                m_controls.touchMove(command->from);
                break;
            case ScriptVerb::Up:
                m_controls.touchUp(command->from);
                break;
            case ScriptVerb::Back:
                m_controls.backKey();
                break;
            case ScriptVerb::Background:
                m_controls.enterBackground();
                break;
            case ScriptVerb::Foreground:
                m_controls.enterForeground();
                break;
            case ScriptVerb::Shot:
                if (!m_controls.shot(command->text)) {
                    m_error = "line " + std::to_string(command->line) + ": cannot write " +
                              shownScriptText(command->text);
                    return false;
                }
                break;
            case ScriptVerb::Callback:
                m_controls.callback(command->text, command->argument);
                break;
            case ScriptVerb::Quit:
                return false;
        }
    }
    m_error = m_reader.error();
    return false;
}

}  // namespace desktop
