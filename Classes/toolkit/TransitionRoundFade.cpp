/*
 * Hides the swap of two scenes behind one scaled picture. Once created, the transition does its
 * work from onEnter, which adds the picture and runs a single sequence on it to shrink, swap, grow
 * and finish; onExit takes the picture off. The swap and the finish depend on that sequence, so
 * the picture must exist even when its file cannot be loaded.
 */
#include "toolkit/TransitionRoundFade.h"

#include <new>

#include "engine/Director.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr float kOpenScale = 17.0f;
constexpr float kClosedScale = 1.0f;
constexpr int kPictureZ = 2;

}  // namespace

TransitionRoundFade* TransitionRoundFade::create(float duration, engine::Scene* scene) {
    return create(duration, scene, engine::Color3B::BLACK);
}

TransitionRoundFade* TransitionRoundFade::create(float duration, engine::Scene* scene,
                                                 const engine::Color3B& color) {
    auto* transition = new (std::nothrow) TransitionRoundFade();
    if (transition == nullptr) {
        return nullptr;
    }
    // The object is not in the release pool yet, so a failed initialisation has to delete it here.
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionRoundFade::initWithDuration(float duration, engine::Scene* scene,
                                           const engine::Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) {
        return false;
    }
    m_color = engine::Color4B{color.r, color.g, color.b, 0};
    return true;
}

bool TransitionRoundFade::initWithDuration(float duration, engine::Scene* scene) {
    return initWithDuration(duration, scene, engine::Color3B::BLACK);
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();

    engine::Sprite* picture = engine::Sprite::create("TransitionRoundFade.png");
    if (picture == nullptr) {
        // NOTE: without its picture the transition still has to swap and finish on time.
        engine::log("TransitionRoundFade: cannot load \"TransitionRoundFade.png\"");
        picture = engine::Sprite::create();
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    picture->setPosition(window.width / 2.0f, window.height / 2.0f);
    // ScaleTo works from the current scale, so the picture must start open for the first half to
    // shrink it.
    picture->setScale(kOpenScale);

    // The incoming scene stays hidden until the swap step, or it would show during the first half.
    m_inScene->setVisible(false);
    addChild(picture, kPictureZ, kPictureTag);

    // In a transition of 1 s the picture reaches scale 1 at 0.5 s and scale 17 again at 1 s.
    const float half = getDuration() / 2.0f;
    getChildByTag(kPictureTag)
        ->runAction(engine::Sequence::create(engine::ScaleTo::create(half, kClosedScale),
                                             createHideOutShowInStep(),
                                             engine::ScaleTo::create(half, kOpenScale), createFinishStep()));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kPictureTag, false);
}
