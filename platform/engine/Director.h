#pragma once

#include <memory>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

/// Runs the scene stack and the frame.
///
/// A frame (`mainLoop(dt)`): queued main-thread functions, then (unless paused) the scheduler: actions,
/// per-frame updates, due callbacks; then a requested scene change takes effect; then the running scene is
/// drawn (unless the caller skips it); then the release pool is drained. Input is delivered between frames.
/// Drawing only reads the tree, so a frame that is not drawn changes nothing else.
///
/// Scene changes requested during a frame or between frames take effect at the next frame boundary.
/// A pushed scene makes the one below exit (its updates, callbacks, actions and listeners stand still,
/// with no catch-up) and the pop makes it enter again. A popped or replaced scene exits and is cleaned
/// up: its pending callbacks and actions are dropped. Replace swaps only the top of the stack.
/// Requests that would corrupt the stack are refused and logged: any push, pop or replace while a
/// transition runs or while another change is pending, and a pop of the last scene.
class Director {
public:
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// The process's director, created on first use.
    static Director* getInstance();
    /// Ends the running scenes and drops the director with its scheduler, action manager and dispatcher,
    /// so the next `getInstance` starts clean (tests call this between cases).
    static void destroyInstance();

    // -- view ----------------------------------------------------------------
    GLView* getOpenGLView() const { return m_view; }
    void setOpenGLView(GLView* view);
    /// The design size once set on the view, else the frame size (1024x768 without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// A view point (frame pixels, y down) in GL coordinates (design units, y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }
    /// Seconds per frame the host should step with.
    void setAnimationInterval(float interval) { m_animationInterval = interval; }
    float getAnimationInterval() const { return m_animationInterval; }
    /// Where frames are drawn; null draws nothing. Not owned.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }

    // -- scenes --------------------------------------------------------------
    /// Starts the first scene (it enters at the next frame boundary).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    /// As `replaceScene`, and the scenes below the running one are dropped at the same change (cleaned up:
    /// their callbacks, actions and listeners die), so the stack then holds the new scene alone.
    void replaceSceneDroppingStack(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    /// The scene being run (a transition while one runs); null before the first scene entered.
    Scene* getRunningScene() const { return m_runningScene; }
    /// The scene stack, bottom first.
    const std::vector<Scene*>& getSceneStack() const { return m_sceneStack; }
    /// True while a scene change waits for the frame boundary.
    bool isSceneChangePending() const { return m_nextScene != nullptr; }

    // -- time ----------------------------------------------------------------
    /// Stops the clock: no action, update or callback advances until `resume`.
    void pause();
    /// Starts the clock again; the first frame after it counts at most one animation interval, so time
    /// spent paused never arrives as one big step.
    void resume();
    bool isPaused() const { return m_paused; }
    /// One frame of `dt` seconds of game time; `draw` false leaves the drawing out (headless runs draw
    /// only what someone looks at).
    void mainLoop(float dt, bool draw = true);
    /// Draws the running scene now (the frame does this itself).
    void drawScene();
    /// Frames run so far.
    unsigned long long getTotalFrames() const { return m_totalFrames; }
    /// Game seconds run so far (paused time not counted).
    double getTotalTime() const { return m_totalTime; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

private:
    friend class TransitionScene;

    Director();
    bool refuseNavigation(const char* what) const;
    void requestScene(Scene* scene, bool cleanupRunning);
    void setNextScene();
    void finishTransition(Scene* incoming);
    void shutdown();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    GLView* m_view = nullptr;
    Renderer* m_renderer = nullptr;
    std::vector<Scene*> m_sceneStack;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    bool m_paused = false;
    bool m_capNextDelta = false;
    bool m_displayStats = false;
    float m_animationInterval = 1.0f / 60.0f;
    unsigned long long m_totalFrames = 0;
    double m_totalTime = 0.0;
};

}  // namespace engine
