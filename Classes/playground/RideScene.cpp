/*
 * Supplies what the rides share: a close button that pops the ride, and the return of input on
 * leaving.
 */
#include "playground/RideScene.h"

#include "engine/nodes/Sprite.h"
#include "shell/GameGlobals.h"
#include "toolkit/HelperFunctions.h"

namespace {

constexpr float kCloseRest = 1.2f;

}  // namespace

void RideScene::onExit() {
    GameScene::onExit();
    Touch_Enable();
}

void RideScene::addCloseButton() {
    closeButton = createSprite(this, "settingclose.png", 942.0f, 706.0f, 1);
    closeButton->setScaleX(BtnScaleY);
}

bool RideScene::closeIfTapped(const engine::Vec2& point) {
    // A ride that has not called addCloseButton has a null button, and its touches simply pass on
    // to the ride.
    if (closeButton == nullptr || !closeButton->getBoundingBox().containsPoint(point) ||
        isBusy(closeButton)) {
        return false;
    }
    lockFor(closeButton, kCloseRest);
    ScaleInOutEffectOnce(closeButton);
    TapButtonSound();
    popSceneOnce();
    return true;
}
