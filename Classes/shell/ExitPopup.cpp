/*
 * Shows a Yes/No question over a scene and carries out the answer. init resolves the texts, builds
 * the pictures and labels and registers for touches; after that onTouchesBegan makes the
 * decisions. Yes asks the scene to begin leaving, locks the question and schedules redirect, while
 * No removes the layer and tells the scene that it has closed. When the question goes, cleanup or
 * the destructor clears it from the sixteen global pointers, so code that kept one finds null
 * instead of a dead object.
 */
#include "shell/ExitPopup.h"

#include <array>

#include "engine/actions/DelayTime.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/GameScene.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/demoClass.h"

// None of these pointers owns its question. One added here must also be listed in
// exitQuestionGlobals, or it would not be cleared when its question goes.
ExitPopup* exit_popup = nullptr;
ExitPopup* exit_popup1 = nullptr;
ExitPopup* exit_popup2 = nullptr;
ExitPopup* exit_popup3 = nullptr;
ExitPopup* exit_popup4 = nullptr;
ExitPopup* exit_popup5 = nullptr;
ExitPopup* exit_popup6 = nullptr;
ExitPopup* exit_popup7 = nullptr;
ExitPopup* exit_popup8 = nullptr;
ExitPopup* exit_popup9 = nullptr;
ExitPopup* exit_popup10 = nullptr;
ExitPopup* exit_popup11 = nullptr;
ExitPopup* exit_popup12 = nullptr;
ExitPopup* exit_popup13 = nullptr;
ExitPopup* exit_popup14 = nullptr;
ExitPopup* exit_popup15 = nullptr;

namespace {

constexpr int kEnglish = 13;
// Longer than kRedirectAfter: Yes at 0 s redirects at 1 s and the lock holds until 2 s, so no
// second answer is taken before the scene change has begun.
constexpr float kYesRest = 2.0f;
constexpr float kRedirectAfter = 1.0f;
// Measured in the button's own space, because the labels are children of the buttons and so scale
// along with them.
const engine::Vec2 kLabelInButton{117.0f, 38.0f};

// One font for the whole question: the language is resolved by the first lookup, before any label is
// made, so the three labels never mix fonts.
engine::Label* makeLabel(const char* text, bool english, float englishSize) {
    // englishSize counts only for the English font. Other languages get the system font at a fixed
    // 28, so the "No" label, which asks for 35, is then as large as the other two.
    engine::Label* label = english
                               ? engine::Label::createWithTTF(text, "Cookies.ttf", englishSize)
                               : engine::Label::createWithSystemFont(text, "Arial Rounded MT Bold", 28.0f);
    return label;
}

}  // namespace

std::array<ExitPopup**, 16> exitQuestionGlobals() {
    return {&exit_popup,   &exit_popup1,  &exit_popup2,  &exit_popup3, &exit_popup4,  &exit_popup5,
            &exit_popup6,  &exit_popup7,  &exit_popup8,  &exit_popup9, &exit_popup10, &exit_popup11,
            &exit_popup12, &exit_popup13, &exit_popup14, &exit_popup15};
}

ExitPopup* ExitPopup::create() {
    return createZeroFilled<ExitPopup>();
}

ExitPopup::~ExitPopup() {
    // Covers a question destroyed without cleanup having run. After a normal cleanup no global
    // matches any more and this changes nothing.
    forgetInGlobals();
}

bool ExitPopup::init() {
    if (!Layer::init()) {
        return false;
    }
    GoogleAnalytics::sendScreen("pebblewick : ExitPopup");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();

    backdrop = createSprite(this, "Complete_PopupBg.png", 512.0f, 384.0f, 1);
    box = createSprite(this, "pop-up_exit.png", 512.0f, 384.0f, 1);
    yesButton = createSprite(this, "popup_btn1.png", 359.0f, 319.0f, 1);
    noButton = createSprite(this, "popup_btn2.png", 644.0f, 319.0f, 1);

    const char* question = MultiLanguageString("Are You Sure You want To Exit?");
    const char* yes = MultiLanguageString("Yes");
    const char* no = MultiLanguageString("No");
    const bool english = LanguageID == kEnglish;

    questionLabel = makeLabel(question, english, 32.0f);
    questionLabel->setPosition(504.0f, 444.0f);
    addChild(questionLabel, 1);
    yesLabel = makeLabel(yes, english, 32.0f);
    yesLabel->setPosition(kLabelInButton);
    yesButton->addChild(yesLabel, 1);
    noLabel = makeLabel(no, english, 35.0f);
    noLabel->setPosition(kLabelInButton);
    noButton->addChild(noLabel, 1);

    listenToTouches(this);
    return true;
}

void ExitPopup::update(float) {}

void ExitPopup::onKeyReleased(engine::KeyCode, engine::Event*) {}

void ExitPopup::cleanup() {
    forgetInGlobals();
    Layer::cleanup();
}

void ExitPopup::forgetInGlobals() {
    // Matches by address, so a global that already holds a newer question is left alone.
    for (ExitPopup** global : exitQuestionGlobals()) {
        if (*global == this) {
            *global = nullptr;
        }
    }
}

bool ExitPopup::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
    // The lock set by Yes sits on the backdrop, so one check here holds back both buttons.
    if (isBusy(backdrop)) {
        return true;
    }
    if (yesButton->getBoundingBox().containsPoint(touchPoint)) {
        // A refusal means the scene is already leaving; the tap is then dropped before any sound,
        // lock or timer. Without a game scene as parent there is nobody to ask and the question
        // leaves directly.
        if (GameScene* scene = GameScene::holding(getParent()); scene != nullptr && !scene->beginLeaving()) {
            return true;
        }
        lockFor(backdrop, kYesRest);
        TapButtonSound();
        ScaleInOutEffectOnce(yesButton);
        engine::AudioEngine::getInstance()->stopAllEffects();
        scheduleOnce([this](float) { redirect(); }, kRedirectAfter, "redirect");
    } else if (noButton->getBoundingBox().containsPoint(touchPoint)) {
        TapButtonSound();
        // Fetched before the removal, since afterwards there is no parent to look up. The removal
        // may also destroy this object, so only the local pointer is used from there on.
        GameScene* scene = GameScene::holding(getParent());
        removeFromParent();
        if (scene != nullptr) {
            scene->onExitQuestionClosed();
        }
    }
    return true;
}

void ExitPopup::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
}

void ExitPopup::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = touchInNodeSpace(this, touch);
    logTouchPoint(touchPoint);
}

void ExitPopup::redirect() {
    leaveForCharacterSelection();
}
