/*
 * Runs two scenes side by side while one replaces the other. initWithDuration retains both,
 * onEnter starts the incoming scene while the outgoing one keeps running, and finish asks the
 * director to hand over. onExit and cleanup then close the outgoing scene. Both scenes are held as
 * members, not added as children, so their enter, exit and drawing calls are forwarded by hand.
 */
#include "engine/nodes/TransitionScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Assert.h"

namespace engine {

TransitionScene::~TransitionScene() {
    safeRelease(m_inScene);
    safeRelease(m_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (scene == nullptr || !Scene::init()) {
        return false;
    }
    m_duration = duration;
    m_inScene = scene;
    m_inScene->retain();
    m_outScene = Director::getInstance()->getRunningScene();
    if (m_outScene == nullptr || m_outScene == m_inScene) {
        // Nothing to leave: an empty scene stands in for the outgoing one.
        m_outScene = Scene::create();
    }
    // Keeps the outgoing scene alive until the destructor, since exit and cleanup still call it
    // after the director may have moved on.
    m_outScene->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input stays off for the whole transition, so neither scene reacts to events halfway; onExit
    // turns it on again.
    getEventDispatcher()->setEnabled(false);
    m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setEnabled(true);
    // The outgoing scene may have stopped already, and a second onExit would repeat its exit work.
    if (m_outScene->isRunning()) {
        m_outScene->onExit();
    }
    m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A replaced scene ends here; one that a pushed transition covered stays on the stack, frozen.
    const auto& stack = Director::getInstance()->getSceneStack();
    // A transition cleaned up before finish leaves the outgoing scene untouched.
    if (m_finished && std::find(stack.begin(), stack.end(), m_outScene) == stack.end()) {
        m_outScene->cleanup();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    // Order sets the layers: the incoming scene covers the outgoing one, and the transition's own
    // children cover both.
    m_outScene->visit(renderer, parentTransform, parentOpacity);
    m_inScene->visit(renderer, parentTransform, parentOpacity);
    Scene::visit(renderer, parentTransform, parentOpacity);
}

void TransitionScene::hideOutShowIn() {
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void TransitionScene::finish() {
    if (m_finished) {
        return;
    }
    // Set before the director is called, because a repeated finish must do nothing and cleanup
    // reads the flag.
    m_finished = true;
    // The outgoing scene is shown again for whoever keeps it; it will not be drawn by us any more.
    m_outScene->setVisible(true);
    Director::getInstance()->finishTransition(m_inScene);
}

FiniteTimeAction* TransitionScene::createHideOutShowInStep() {
    // The lambda holds a bare this, so the action must not run after the transition is destroyed.
    return CallFunc::create([this] { hideOutShowIn(); });
}

FiniteTimeAction* TransitionScene::createFinishStep() {
    return CallFunc::create([this] { finish(); });
}

}  // namespace engine
