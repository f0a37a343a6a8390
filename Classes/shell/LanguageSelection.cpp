/*
 * Builds a popup of language buttons and applies the one that is pressed. init lays a backdrop
 * menu, a box and a button menu over each other; all buttons report to Button_TouchMethod, which
 * tells them apart by tag. A language press stores the choice, tells the host and schedules
 * navigate, while the close button schedules removeFromParentTHIS. Both paths disable the button
 * menu first, so one press decides. The opener's global pointer is cleared when the popup goes.
 */
#include "shell/LanguageSelection.h"

#include "engine/Director.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Vec2.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/UserDefault.h"
#include "shell/GameGlobals.h"
#include "shell/Mainscreen.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/demoClass.h"

LanguageSelection* Multi_Level = nullptr;

namespace {

// An entry's position in kButtons is also the button's tag and its picture number: entry 3 is
// language 15, tag 3 and "Language_3.png". Reordering the table therefore means renumbering the
// pictures. The coordinates are multiplied by POSX and POSY before use.
struct LanguageButton {
    int language;
    float x;
    float y;
};

// Three rows of four, four and three buttons.
constexpr std::array<LanguageButton, LanguageSelection::kLanguageCount> kButtons{{
    {54, 269.0f, 594.0f},  // Chinese
    {19, 440.0f, 594.0f},  // French
    {10, 605.0f, 594.0f},  // German
    {15, 765.0f, 594.0f},  // Spanish
    {41, 269.0f, 393.0f},  // Russian
    {29, 440.0f, 393.0f},  // Korean
    {26, 605.0f, 393.0f},  // Japanese
    {34, 765.0f, 393.0f},  // Dutch
    {2, 269.0f, 201.0f},   // Arabic
    {21, 440.0f, 201.0f},  // Hindi
    {13, 605.0f, 201.0f},  // English
}};

constexpr int kOpenZ = 500;
constexpr float kLeaveAfter = 0.3f;
constexpr float kPulseStep = 0.2f;
const char* const kBackdrop = "Complete_PopupBg.png";
const char* const kClose = "PopUp_Close.png";

}  // namespace

LanguageSelection* LanguageSelection::create() {
    return createZeroFilled<LanguageSelection>();
}

LanguageSelection* LanguageSelection::openOver(engine::Node* scene) {
    LanguageSelection* picker = create();
    if (picker != nullptr) {
        // The scene's child list keeps the popup alive from here on; the pointer returned to the
        // caller owns nothing.
        scene->addChild(picker, kOpenZ, kTag);
        picker->setScaleX(BtnScaleY);
    }
    return picker;
}

int LanguageSelection::languageOfButton(int button) {
    // Tags outside the table give -1 instead of reading past it: 0 gives 54, 10 gives 13, 11 gives
    // -1.
    if (button < 0 || button >= kLanguageCount) {
        return -1;
    }
    return kButtons[static_cast<std::size_t>(button)].language;
}

LanguageSelection::~LanguageSelection() {
    // Repeats the clearing for a popup destroyed without cleanup; otherwise it finds no match.
    forgetInGlobals();
}

bool LanguageSelection::init() {
    if (!Layer::init()) {
        return false;
    }
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    winSize = engine::Director::getInstance()->getWinSize();
    // Contents are built only for a window wider than it is high. Otherwise the popup still counts
    // as created, but it is empty and its menu and button pointers stay null.
    if (winSize.width <= winSize.height) {
        return true;
    }
    const engine::Vec2 centre{winSize.width / 2.0f, winSize.height / 2.0f};

    // Added first so that the box and the buttons are drawn above it and the button menu is
    // offered a touch before it.
    auto* backdropMenu = engine::Menu::create();
    backdropMenu->setPosition(0.0f, 0.0f);
    addChild(backdropMenu);

    // The third argument is a picture for the disabled state, not a callback, so pressing the
    // backdrop absorbs the touch and does nothing else.
    backdropItem = engine::MenuItemImage::create(kBackdrop, kBackdrop, kBackdrop);
    backdropItem->setScaleX(1.2f * POSX);
    backdropItem->setScaleY(POSY);
    backdropItem->setTag(kBackdropTag);
    backdropItem->setEnabled(true);
    backdropItem->setPosition(centre);
    backdropMenu->addChild(backdropItem);
    // openOver narrows the whole popup by BtnScaleY. At 0.8 the wider factor gives 0.8 x 1.3 =
    // 1.04, where 1.2 would give only 0.96.
    if (isIphone5) {
        backdropItem->setScaleX(1.3f * POSX);
    }

    auto* box = engine::Sprite::create("PopUp_Box.png");
    box->setPosition(centre);
    box->setRotation(90.0f);
    addChild(box);

    buttonsMenu = engine::Menu::create();
    buttonsMenu->setPosition(0.0f, 0.0f);
    addChild(buttonsMenu);

    auto onPress = [this](engine::Ref* sender) { Button_TouchMethod(sender); };
    // The mean of both factors is used for both axes, so the button pictures keep their
    // proportions.
    const float buttonScale = (POSX + POSY) / 2.0f;
    closeBtn = engine::MenuItemImage::create(kClose, kClose, onPress);
    closeBtn->setScale(buttonScale);
    closeBtn->setTag(kCloseTag);
    closeBtn->setPosition(880.0f * POSX, 691.0f * POSY);
    buttonsMenu->addChild(closeBtn);

    for (int i = 0; i < kLanguageCount; ++i) {
        const LanguageButton& place = kButtons[static_cast<std::size_t>(i)];
        const std::string picture = "Language_" + std::to_string(i) + ".png";
        auto* button = engine::MenuItemImage::create(picture, picture, onPress);
        button->setScale(0.6f * buttonScale);
        button->setTag(i);
        button->setPosition(place.x * POSX, place.y * POSY);
        buttonsMenu->addChild(button);
        languageBtn[static_cast<std::size_t>(i)] = button;
    }
    return true;
}

void LanguageSelection::onKeyReleased(engine::KeyCode, engine::Event*) {}

void LanguageSelection::cleanup() {
    forgetInGlobals();
    Layer::cleanup();
}

void LanguageSelection::forgetInGlobals() {
    // Only the global that holds this very popup is reset; one that holds another popup keeps it.
    for (LanguageSelection** global : {&Multi_Main, &Multi_Level}) {
        if (*global == this) {
            *global = nullptr;
        }
    }
}

void LanguageSelection::pulse(engine::MenuItemImage* button) {
    // Starts from the current scale: a button at 0.6 shrinks to 0.5 and then grows towards 0.7.
    // The two steps take 0.4 s, so the popup leaves at 0.3 s, halfway through the second.
    const float scale = button->getScale();
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(kPulseStep, scale - 0.1f),
                                               engine::ScaleTo::create(kPulseStep, scale + 0.1f)));
}

void LanguageSelection::Button_TouchMethod(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::MenuItemImage*>(sender);
    if (button == nullptr) {
        return;
    }
    const int tag = button->getTag();
    // Handled before the table lookup, which would answer -1 for this tag and drop the press.
    if (tag == kCloseTag) {
        TapButtonSound();
        pulse(button);
        // Blocks a second press during the 0.3 s wait; touches then fall through to the backdrop,
        // which absorbs them.
        buttonsMenu->setEnabled(false);
        scheduleOnce([this](float) { removeFromParentTHIS(); }, kLeaveAfter, "removeFromParentTHIS");
        return;
    }
    const int language = languageOfButton(tag);
    if (language < 0) {
        return;
    }
    TapButtonSound();
    pulse(button);
    LanguageID = language;
    // The index goes first: a crash between the two writes must not leave the flag over a stale index.
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("MyMultiLanguageID", LanguageID);
    store->flush();
    store->setBoolForKey("IsLocalAppLanguage", true);
    store->flush();
    buttonsMenu->setEnabled(false);
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce([this](float) { navigate(); }, kLeaveAfter, "navigate");
}

void LanguageSelection::navigate() {
    // The main screen is created only now, after LanguageID has changed, so it is built under the
    // new language.
    engine::Director::getInstance()->replaceScene(Mainscreen::createScene());
}

void LanguageSelection::removeFromParentTHIS() {
    demoClass::Promotion_ShowMoreButton();
    if (isMainScreen) {
        demoClass::Promotion_ShowHomeScreenPopup(true);
    }
    // Last: the parent may hold the only reference.
    removeFromParent();
}
