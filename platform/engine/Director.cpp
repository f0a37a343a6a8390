/*
 * Keeps the scene stack and steps the game one frame at a time. Navigation calls change the stack
 * at once but only note the scene to show in a single pending slot; mainLoop makes the switch
 * after the scheduler has run and before drawing. The stack, the pending slot and the running
 * scene each hold their own reference, so a scene taken off the stack stays alive until the switch
 * has finished with it. While a transition runs, the navigation calls are refused, and
 * finishTransition is the way out of it.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Scheduler.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::unique_ptr<Director>& instanceSlot() {
    static std::unique_ptr<Director> instance;
    return instance;
}

constexpr float kDefaultWidth = 1024.0f;
constexpr float kDefaultHeight = 768.0f;
}  // namespace

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Actions have no clock of their own: the scheduler drives them, so pausing the director stops
    // them too. The raw pointer holds because the director owns both objects.
    ActionManager* actions = m_actionManager.get();
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                                Scheduler::PRIORITY_SYSTEM, false);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
Director::~Director() = default;

Director* Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The constructor is private, so std::make_unique could not reach it.
        slot.reset(new Director());
    }
    return slot.get();
}

void Director::destroyInstance() {
    auto& slot = instanceSlot();
    if (slot) {
        // Runs while the slot is still filled: exit and cleanup hooks that call getInstance must
        // find this director, not create a new one.
        slot->shutdown();
        slot.reset();
    }
}

void Director::shutdown() {
    auto endScene = [](Scene* scene) {
        if (scene == nullptr) {
            return;
        }
        // A scene can be met twice here, as the running scene and again on the stack. The running
        // check keeps its exit hooks from being called a second time.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    };
    // The two scenes of a transition run beneath it and need not be on the stack, so they are
    // ended through the transition itself.
    if (auto* transition = dynamic_cast<TransitionScene*>(m_runningScene)) {
        endScene(transition->getInScene());
        endScene(transition->getOutScene());
    }
    endScene(m_runningScene);
    for (Scene* scene : m_sceneStack) {
        endScene(scene);
        scene->release();
    }
    m_sceneStack.clear();
    safeRelease(m_nextScene);
    m_nextScene = nullptr;
    safeRelease(m_runningScene);
    m_runningScene = nullptr;
    safeRelease(m_view);
    m_view = nullptr;
    AutoreleasePool::getInstance().clear();
}

// -- view --------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) {
        return;
    }
    // Retained before the old view is released. Null is allowed and puts the size getters back on
    // their defaults.
    safeRetain(view);
    safeRelease(m_view);
    m_view = view;
}

Size Director::getWinSize() const {
    return m_view ? m_view->getDesignResolutionSize() : Size{kDefaultWidth, kDefaultHeight};
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return m_view ? m_view->getVisibleOrigin() : Vec2{};
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    if (m_view) {
        return m_view->convertToGL(viewPoint);
    }
    // Flips y within the window height: without a view, (100, 200) becomes (100, 568) at the
    // default height of 768. The flip is its own inverse, so convertToUI uses the same formula.
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    if (m_view) {
        return m_view->convertToView(glPoint);
    }
    return {glPoint.x, getWinSize().height - glPoint.y};
}

// -- scenes ------------------------------------------------------------------

bool Director::refuseNavigation(const char* what) const {
    if (dynamic_cast<TransitionScene*>(m_runningScene) != nullptr) {
        log(LogLevel::Warning, "engine", "Director: %s refused while a transition runs", what);
        return true;
    }
    // A stack change and its pending scene belong together, so a second request in the same frame
    // is turned away: of two pushScene calls in a row, the first counts and the second is logged.
    if (m_nextScene != nullptr) {
        log(LogLevel::Warning, "engine", "Director: %s refused while another scene change is pending", what);
        return true;
    }
    return false;
}

void Director::requestScene(Scene* scene, bool cleanupRunning) {
    // Takes the reference that setNextScene later hands to m_runningScene. Retaining first keeps
    // the scene alive even if it is already the pending one.
    scene->retain();
    safeRelease(m_nextScene);
    m_nextScene = scene;
    m_sendCleanupToScene = cleanupRunning;
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    // The stack is tested as well because the running scene stays null until the first frame
    // boundary; a second call before then is refused too.
    if (m_runningScene != nullptr || !m_sceneStack.empty()) {
        log(LogLevel::Warning, "engine", "Director: runWithScene refused, a scene already runs");
        return;
    }
    scene->retain();
    m_sceneStack.push_back(scene);
    requestScene(scene, false);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (refuseNavigation("replaceScene")) {
        return;
    }
    scene->retain();
    // Drops only the stack's reference. The old scene is still the running one and lives until
    // setNextScene has sent its exit and cleanup.
    m_sceneStack.back()->release();
    m_sceneStack.back() = scene;
    requestScene(scene, true);
}

void Director::replaceSceneDroppingStack(Scene* scene) {
    // The refusal check comes before the loop below, so a refused call leaves the covered scenes
    // untouched.
    if (scene == nullptr || refuseNavigation("replaceSceneDroppingStack")) {
        return;
    }
    // The covered scenes exited when they were covered; the release pool frees them after this frame.
    while (m_sceneStack.size() > 1) {
        Scene* covered = m_sceneStack.front();
        m_sceneStack.erase(m_sceneStack.begin());
        covered->cleanup();
        covered->autorelease();
    }
    replaceScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr || refuseNavigation("pushScene")) {
        return;
    }
    scene->retain();
    m_sceneStack.push_back(scene);
    // No cleanup: the covered scene keeps its callbacks and actions for when it is entered again.
    requestScene(scene, false);
}

void Director::popScene() {
    if (refuseNavigation("popScene")) {
        return;
    }
    if (m_sceneStack.size() <= 1) {
        log(LogLevel::Warning, "engine", "Director: popScene refused, it would empty the scene stack");
        return;
    }
    m_sceneStack.back()->release();
    m_sceneStack.pop_back();
    // The scene below goes through the same pending slot as a new one; cleanup is asked for
    // because the popped scene will not return from the stack.
    requestScene(m_sceneStack.back(), true);
}

// Puts the incoming scene in the transition's place on top of the stack. It skips
// refuseNavigation, which would refuse because the transition is still the running scene.
void Director::finishTransition(Scene* incoming) {
    if (m_sceneStack.empty() || incoming == nullptr) {
        return;
    }
    incoming->retain();
    m_sceneStack.back()->release();
    m_sceneStack.back() = incoming;
    requestScene(incoming, true);
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    // Emptied before the hooks run, so a plain scene may ask for another change from onEnter; that
    // one waits for the next frame.
    m_nextScene = nullptr;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* previous = m_runningScene;
    // A transition takes over the running scene while it keeps running; otherwise it leaves now.
    if (!nextIsTransition && previous != nullptr) {
        if (previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        if (m_sendCleanupToScene) {
            previous->cleanup();
        }
    }
    m_runningScene = next;  // the reference taken in requestScene moves here
    // A scene coming out of a transition is normally running already and must not be entered
    // twice. If it is not running, it is entered here like any other.
    if (!runningIsTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Released last, so the old scene outlives its own exit hooks and the entry of the next one.
    safeRelease(previous);
}

// -- time --------------------------------------------------------------------

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    if (m_paused) {
        // Set only when the clock was really stopped; a stray resume does not shorten a frame.
        m_capNextDelta = true;
    }
    m_paused = false;
}

void Director::mainLoop(float dt, bool draw) {
    if (m_paused) {
        // Functions queued for the main thread still run while paused, and so do scene changes,
        // drawing and the pool drain below.
        m_scheduler->runQueuedFunctions();
    } else {
        if (m_capNextDelta) {
            m_capNextDelta = false;
            // With an interval of 1/60, a first step of 5 seconds counts as about 0.017; a shorter
            // step is kept as it is.
            dt = std::min(dt, m_animationInterval);
        }
        m_scheduler->update(dt);
        m_totalTime += dt;
    }
    if (m_nextScene != nullptr) {
        setNextScene();
    }
    if (draw) {
        drawScene();
    }
    // Drained after drawing, so objects handed to the pool during the frame last until its end.
    AutoreleasePool::getInstance().clear();
    ++m_totalFrames;
}

void Director::drawScene() {
    if (m_renderer == nullptr) {
        return;
    }
    m_renderer->beginFrame(getWinSize());
    if (m_runningScene) {
        m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY, 255);
    }
    m_renderer->endFrame();
}

}  // namespace engine
