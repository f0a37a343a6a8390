/*
 * Lays a menu button over a scene and turns one tap on it into a departure for character
 * selection. init builds the button while the touch listener is off and schedules the moment it
 * opens; onTouchesBegan then filters the tap, asks the scene underneath whether it may leave, and
 * schedules Redirect. Moved and ended touches only refresh touchPoint. The departure itself is the
 * free function leaveForCharacterSelection, which the exit question calls too, so both ways out
 * end in the same scene stack.
 */
#include "shell/CommonClass.h"

#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/GameScene.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/demoClass.h"

namespace {

constexpr int kMenuTag = 10;
constexpr float kFirstTapAfter = 1.1f;
// Stays below kTouchRest: after a tap the scene change starts at 0.5 s, before the listener opens
// again at 1.0 s.
constexpr float kRedirectAfter = 0.5f;
constexpr float kTouchRest = 1.0f;

}  // namespace

void leaveForCharacterSelection() {
    engine::Director::getInstance()->replaceSceneDroppingStack(
        TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
}

CommonClass* CommonClass::create() {
    return createZeroFilled<CommonClass>();
}

bool CommonClass::init() {
    if (!Layer::init()) {
        return false;
    }
    GoogleAnalytics::sendScreen("pebblewick : CommonClass");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();

    m_touchListener = listenToTouches(this);
    // The listener is live as soon as it is registered, so it is shut here until the timer opens
    // it.
    DisableTouch();
    scheduleOnce([this](float) { EnableTouch(); }, kFirstTapAfter, "EnableTouch");

    m_menuScaleX = isIphone5 ? 0.85f : 1.0f;
    // With I5_Width at 44 the edge is 88, so the button ends up at x 55 - 88 = -33.
    const float edge = 2.0f * static_cast<float>(I5_Width);
    menuButton = createSprite(this, "Setting_menu.png", 52.0f - edge, 975.0f, 0);
    menuButton->setTag(kMenuTag);
    menuButton->setScaleX(m_menuScaleX);
    menuButton->setPosition(55.0f - edge, 716.0f);
    return true;
}

void CommonClass::update(float) {}

void CommonClass::onKeyReleased(engine::KeyCode, engine::Event*) {}

void CommonClass::EnableTouch() {
    m_touchListener->setEnabled(true);
}

void CommonClass::DisableTouch() {
    m_touchListener->setEnabled(false);
}

bool CommonClass::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
    // The bounding box is in the layer's space, hence the converted point above. The running pulse
    // makes the button busy, which blocks a repeated tap.
    const bool menuTap = menuButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(menuButton) &&
                         menuButton->isVisible();
    if (!menuTap) {
        return true;
    }
    // The scene below may already be on its way out; otherwise this tap is its one way out.
    if (GameScene* scene = GameScene::holding(getParent()); scene != nullptr && !scene->beginLeaving()) {
        return true;
    }
    const float scaleX = menuButton->getScaleX();
    const float scaleY = menuButton->getScaleY();
    // The trailing delay keeps the button busy for 0.5 + 0.5 + 3 = 4 s, well past the redirect, so
    // the listener reopening at 1 s does not let a second tap through.
    menuButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, scaleX + 0.1f * POSX, scaleY + 0.1f * POSX),
        engine::ScaleTo::create(0.5f, scaleX, scaleY), engine::DelayTime::create(3.0f)));
    demoClass::Promotion_HideMoreButton();
    // Has to come before the two scheduleOnce calls below, or it would cancel them as well. It
    // also drops a first-opening timer that is still pending.
    unscheduleAllCallbacks();
    engine::AudioEngine::getInstance()->stopAllEffects();
    TapButtonSound();
    DisableTouch();
    scheduleOnce([this](float) { EnableTouch(); }, kTouchRest, "EnableTouch");
    scheduleOnce([this](float) { Redirect(); }, kRedirectAfter, "Redirect");
    return true;
}

void CommonClass::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
}

void CommonClass::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
    logTouchPoint(touchPoint);
}

void CommonClass::Redirect() {
    leaveForCharacterSelection();
}
