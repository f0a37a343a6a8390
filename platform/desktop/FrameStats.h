#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

/// How long a run's frames took: the update of every frame, the drawing of those that were drawn (a shot
/// draws one too), and the whole work of each frame, from which slow and frozen frames are counted. Frames
/// that build a scene (load its pictures and skeletons) are also counted apart from the steady ones.
class FrameStats {
public:
    /// A frame longer than this misses 60 frames a second.
    static constexpr double slowFrameMs = 1000.0 / 60.0;
    /// A frame longer than this looks to the player as if the game had stopped.
    static constexpr double frozenFrameMs = 700.0;

    /// One frame's update; `buildsScene` when a scene was constructed during it.
    void addUpdate(double milliseconds, bool buildsScene);
    /// One drawing; `buildsScene` when its frame constructed a scene.
    void addDraw(double milliseconds, bool buildsScene);
    /// One frame's whole work (input, script, update, drawing; not the wait for the next frame): frame
    /// number `frame`, at `gameTime` seconds; `scene` names its running scene, asked only when the frame
    /// is among the slowest steady ones so far.
    void addFrame(double milliseconds, bool buildsScene, std::size_t frame = 0, double gameTime = 0.0,
                  const std::function<std::string()>& scene = {});

    /// One JSON object: "frames", "drawnFrames", "updateMs" and "drawMs" (each "median", "p95", "p99",
    /// "max"), "slowFrames" and "frozenFrames"; then "sceneFrames" (frames that built a scene),
    /// "sceneUpdateMs" (their updates), "steadyUpdateMs" (the updates of all other frames) and
    /// "steadySlowFrames" (slow frames that built no scene); then "frameMs" (every frame's whole work),
    /// "steadyFrameMs" (that of the frames that built no scene) and "steadyDrawMs" (their drawings); last
    /// "slowestSteadyFrames", the slowest few steady frames, slowest first, each "frame", "time", "scene"
    /// and "ms".
    std::string toJson() const;

    /// How many of the slowest steady frames are named.
    static constexpr std::size_t slowestNamed = 10;

private:
    struct NamedFrame {
        std::size_t frame = 0;
        double gameTime = 0.0;
        std::string scene;
        float milliseconds = 0.0f;  ///< as the spreads keep it, so the slowest is their maximum
    };

    std::vector<NamedFrame> m_slowest;  ///< slowest first
    std::vector<float> m_updates;
    std::vector<float> m_sceneUpdates;
    std::vector<float> m_steadyUpdates;
    std::vector<float> m_draws;
    std::vector<float> m_steadyDraws;
    std::vector<float> m_wholeFrames;
    std::vector<float> m_steadyWholeFrames;
    std::size_t m_frames = 0;
    std::size_t m_sceneFrames = 0;
    std::size_t m_slowFrames = 0;
    std::size_t m_steadySlowFrames = 0;
    std::size_t m_frozenFrames = 0;
};

}  // namespace desktop
