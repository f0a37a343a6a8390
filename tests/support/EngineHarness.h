#pragma once

#include <string>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/base/Log.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/NullRenderer.h"

namespace engine {
class Director;
class Scene;
class Texture2D;
}  // namespace engine

namespace harness {

/// A fresh engine for one test: its own director with a null renderer, a view whose design space is
/// 1024x768 stretched over the frame, captured log lines, and a clock stepped in frames of 1/60 s.
/// Touches and keys are given in design units and delivered between frames, as a device would.
/// An engine assertion fails the test unless `allowAsserts` was called.
class EngineHarness {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit EngineHarness(engine::Size frameSize = {1024.0f, 768.0f});
    virtual ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::Director* director() const;
    /// The running scene (a transition while one runs).
    engine::Scene* runningScene() const;
    engine::NullRenderer& renderer() { return m_renderer; }

    // -- time ----------------------------------------------------------------
    /// Runs `frames` frames of 1/60 s.
    void step(int frames = 1);
    /// Runs the frames that make up `seconds` (rounded to whole frames).
    void advance(double seconds);
    /// Game seconds stepped so far.
    double now() const { return m_frames * static_cast<double>(kFrameSeconds); }
    /// Hands the scene to the director and runs one frame, so it has entered.
    void runScene(engine::Scene* scene);

    // -- input (design units, y up) -------------------------------------------
    void touchDown(const engine::Vec2& point, int id = 0);
    void touchMove(const engine::Vec2& point, int id = 0);
    void touchUp(const engine::Vec2& point, int id = 0);
    void touchCancel(const engine::Vec2& point, int id = 0);
    /// Down and up at the point, with no frame between.
    void tap(const engine::Vec2& point, int id = 0);
    /// Down at `from`, one move per frame along the line for `seconds`, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, double seconds, int id = 0);
    /// The back key pressed and released.
    void back();
    void keyPress(engine::KeyCode key);
    void keyRelease(engine::KeyCode key);

    // -- what came out ---------------------------------------------------------
    const std::vector<engine::LogLine>& logLines() const { return m_log; }
    /// True when some line's text equals `text` exactly.
    bool logged(const std::string& text) const;
    /// Lines whose text contains `part`.
    int countLogged(const std::string& part) const;
    void clearLog() { m_log.clear(); }
    /// Engine assertions raised so far (only kept with `allowAsserts`).
    const std::vector<std::string>& asserts() const { return m_asserts; }
    void allowAsserts() { m_allowAsserts = true; }

    /// Puts an in-memory picture of the given size into the texture cache under `name`.
    engine::Texture2D* addPicture(const std::string& name, int width, int height);

protected:
    /// Runs before every frame (drags included); a game harness hands the host's queue over here.
    virtual void beforeFrame() {}

private:
    engine::Vec2 toView(const engine::Vec2& point) const;

    engine::NullRenderer m_renderer;
    engine::LogSink m_previousSink;
    std::vector<engine::LogLine> m_log;
    std::vector<std::string> m_asserts;
    bool m_allowAsserts = false;
    long long m_frames = 0;
};

}  // namespace harness
