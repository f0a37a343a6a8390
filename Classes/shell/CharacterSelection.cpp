/*
 * Runs the screen where the player picks a child and begins a new day. Opening it resets the
 * shared progress flags and the music, while the picked character is kept in a global that later
 * scenes read. All four children stand on one spot and only the picked one is opaque, so choosing
 * a card is a matter of changing opacities. The corner buttons switch touches off for a while
 * before they open the picker or change scene, and the back key closes an open picker before it
 * leaves the screen.
 */
#include "shell/CharacterSelection.h"

#include <string>
#include <utility>

#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "home/Badview.h"
#include "home/ChildFigure.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "shell/Mainscreen.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/demoClass.h"

std::string charLevel_name[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup CharacterSelection::setup{
    .className = "CharacterSelection",
    .background = "Ch_bg.png",
    .particleLayerZ = 100,
    .texturePurges = 2,
    .backKey = BackKey::ToScene,
    .backTarget = &Mainscreen::createScene,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kHomeFade = 1.2f;
constexpr float kPulseStep = 0.5f;
constexpr float kNextPulseStep = 0.2f;
constexpr float kCardRest = 3.0f;
// Longer than the wait before the redirect, so touches are still off when the scene change starts.
constexpr float kNextTapsOff = 2.0f;
// Leaves room for the button's pulse, 0.2 + 0.2 = 0.4 s, to finish first.
constexpr float kRedirectAfter = 0.5f;
constexpr float kBedroomFade = 1.0f;

struct Place {
    float x;
    float y;
};

// Cards by character; index 0 is unused.
constexpr Place kCardPlaces[5] = {{0, 0}, {199, 496}, {199, 226}, {450, 496}, {450, 226}};

}  // namespace

bool CharacterSelection::init() {
    if (!GameScene::init()) {
        return false;
    }
    isMainScreen = false;
    auto* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("LEVEL SCREEN .mp3", true);
    scheduleOnce([this](float) { DisplayAdd(); }, 1.0f, "DisplayAdd");

    // Whoever comes here starts the day afresh.
    IsEatOnce = 0;
    Is_DishDone = 0;
    Is_canteenEatDone = 0;
    Which_foodSelect = 0;
    Isclothonce = 0;
    Istoiletonce = 0;
    Isbathonce = 0;
    IsWashonce = 0;
    IsPushPop = false;
    Is_bathComplete = 0;
    Is_bagonce = 0;
    Is_alarm_stop = 0;
    // Read back from the flags themselves, so a run's trace shows what the new day starts from.
    engine::log(
        "CharacterSelection: the day starts afresh: IsEatOnce %d, Is_DishDone %d, Is_canteenEatDone %d, "
        "Which_foodSelect %d, Isclothonce %d, Istoiletonce %d, Isbathonce %d, IsWashonce %d, IsPushPop %d, "
        "Is_bathComplete %d, Is_bagonce %d, Is_alarm_stop %d",
        IsEatOnce, Is_DishDone, Is_canteenEatDone, Which_foodSelect, Isclothonce, Istoiletonce, Isbathonce,
        IsWashonce, static_cast<int>(IsPushPop), Is_bathComplete, Is_bagonce, Is_alarm_stop);
    return true;
}

void CharacterSelection::Create_PlayArea() {
    // Set first, because the cards and buttons below are scaled with it and the pulses later
    // return to it.
    buttonScale = isIphone5 ? 0.75f : 1.0f;

    for (int i = 1; i <= 4; ++i) {
        engine::Sprite* card =
            createSprite(this, "Ch_" + std::to_string(i) + ".png", 100000.0f, 100000.0f, 0);
        card->setPosition(kCardPlaces[i].x, kCardPlaces[i].y);
        card->setScaleX(buttonScale);
        card->setScaleY(1.0f);
        cards[i] = card;
    }

    for (int i = 1; i <= 4; ++i) {
        // All four share this place, so at most one may be visible at a time.
        skeleton::SkeletonNode* child = createChild(this, frontSkeletonName(i), 1.0f, {805.0f, -125.0f}, 2);
        child->setScaleX(BtnScaleY);
        child->setScaleY(1.0f);
        child->setAnimation(kIdleTrack, "Idle", true);
        // The choice is not among the flags cleared in init, so a returning player sees the child
        // picked before. With a value outside 1 to 4 nobody is shown until a card is tapped.
        child->setOpacity(i == Which_character ? 255 : 0);
        // Night clothes, bare legs, bubbles, dirt and foam belong to the morning, not to the line-up.
        showOnlyUniform(child);
        skeletons[i] = child;

        IdleCharacter idle = playerIdle(child, playerVoice(charLevel_name));
        // All four are registered for idle reactions, so without this the transparent ones would
        // be heard as well.
        idle.speaksOnlyWhenOpaque = true;
        idleCharacters.push_back(std::move(idle));
    }

    shadow = createSprite(this, "Common_Shadow.png", 767.0f, 33.0f, 1);
    shadow->setScale(1.4f);

    homeButton = createSprite(this, "Setting_home.png", 58.0f, 716.0f, 0);
    languageButton = createSprite(this, "Setting_multi.png", 58.0f, 617.0f, 0);
    nextButton = createSprite(this, "Setting_next.png", 830.0f, 709.0f, 0);
    for (engine::Sprite* button : {homeButton, languageButton, nextButton}) {
        button->setScaleX(buttonScale);
        button->setScaleY(1.0f);
    }

    schedule(&GameScene::randomAnimation);
}

// -- switches --------------------------------------------------------------------

void CharacterSelection::EnableTouch() {
    touchListener()->setEnabled(true);
}

void CharacterSelection::DisableTouch() {
    touchListener()->setEnabled(false);
}

void CharacterSelection::Touch_Method(float seconds) {
    DisableTouch();
    // Drops a wait that is still running; otherwise an earlier, shorter one could switch touches
    // back on too soon.
    unschedule("EnableTouch");
    scheduleOnce([this](float) { EnableTouch(); }, seconds, "EnableTouch");
}

void CharacterSelection::EnableKeyBack() {
    EnabledKeyBack();
    keyListener()->setEnabled(true);
}

void CharacterSelection::DisableKeyBack() {
    // There may be no key listener yet, and then there is nothing to switch off.
    if (keyListener() != nullptr) {
        keyListener()->setEnabled(false);
    }
}

// -- navigation ------------------------------------------------------------------

void CharacterSelection::Redirect() {
    replaceSceneOnce(TransitionRoundFade::create(kBedroomFade, Badview::createScene()));
}

void CharacterSelection::DisplayAdd() {
    // Counterpart of the hiding done when the picker opens or the screen is left.
    demoClass::Promotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
}

// -- input -----------------------------------------------------------------------

bool CharacterSelection::onTouchesBegan(engine::Touch*, engine::Event*) {
    // Cards and buttons are tested separately: the loop goes on after a hit, while at most one of
    // the three buttons reacts to a touch.
    for (int i = 1; i <= 4; ++i) {
        if (hits(cards[i], touchPoint) && !isBusy(cards[i])) {
            chooseCharacter(i);
        }
    }
    if (hits(languageButton, touchPoint)) {
        openLanguagePicker();
    } else if (hits(nextButton, touchPoint)) {
        goNext();
    } else if (hits(homeButton, touchPoint)) {
        goHome();
    }
    return true;
}

void CharacterSelection::chooseCharacter(int character) {
    TapSound();
    engine::Sprite* card = cards[character];
    // The closing pause stretches the card's action to 0.5 + 0.5 + 3 = 4 s, and the busy test
    // refuses the same card for that time. The other cards stay available.
    card->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, buttonScale + 0.1f * POSX, 1.0f + 0.1f * POSX),
        engine::ScaleTo::create(kPulseStep, buttonScale, 1.0f), engine::DelayTime::create(kCardRest)));
    Which_character = character;
    // Hides everyone first, so the previous choice needs no separate bookkeeping.
    for (int i = 1; i <= 4; ++i) {
        skeletons[i]->setOpacity(0);
    }
    skeletons[character]->setOpacity(255);
    // Uses the same track as the looping idle and so replaces it; it plays once.
    skeletons[character]->setAnimation(kIdleTrack, "Happy", false);
}

void CharacterSelection::pulse(engine::Sprite* button) {
    // Ends on the button's resting scale, not on 1. In the narrow layout with POSX at 1, x goes
    // from 0.75 to 0.85 and back.
    button->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, buttonScale + 0.1f * POSX, 1.0f + 0.1f * POSY),
        engine::ScaleTo::create(kPulseStep, buttonScale, 1.0f)));
}

void CharacterSelection::openLanguagePicker() {
    pulse(languageButton);
    Touch_Method(1.0f);
    TapButtonSound();
    demoClass::Promotion_HideMoreButton();
    // The picker becomes a child of this scene, which is how the back key finds it by its tag.
    Multi_Level = LanguageSelection::openOver(this);
}

void CharacterSelection::goNext() {
    demoClass::Promotion_HideMoreButton();
    TapButtonSound();
    nextButton->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kNextPulseStep, 1.1f),
                                 engine::ScaleTo::create(kNextPulseStep, buttonScale, 1.0f)));
    isMainScreen = false;
    // Touches go off at once, so neither a card nor another button can act during the half second
    // before the redirect.
    DisableTouch();
    scheduleOnce([this](float) { EnableTouch(); }, kNextTapsOff, "EnableTouch");
    scheduleOnce([this](float) { Redirect(); }, kRedirectAfter, "Redirect");
}

void CharacterSelection::goHome() {
    pulse(homeButton);
    // Two seconds cover the whole 1.2 s fade, so no second tap lands during it.
    Touch_Method(2.0f);
    TapButtonSound();
    demoClass::Promotion_HideMoreButton();
    engine::Director::getInstance()->replaceScene(
        TransitionRoundFade::create(kHomeFade, Mainscreen::createScene()));
}

void CharacterSelection::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    // A busy background means the screen is already being left, so further key presses are
    // ignored.
    if (keyCode != engine::KeyCode::Back || isBusy(background)) {
        return;
    }
    // The picker takes the key press for itself: it closes, the promotion button hidden on opening
    // returns, and the screen stays.
    if (engine::Node* picker = getChildByTag(LanguageSelection::kTag)) {
        removeChild(picker, true);
        demoClass::Promotion_ShowMoreButton();
        return;
    }
    // Switched off before leaving, so a second press cannot start the same scene change again.
    DisableKeyBack();
    // Stops the effects, rests the background, fades to the main screen and switches input back on.
    leaveToBackTarget();
}
