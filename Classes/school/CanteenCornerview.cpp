/*
 * Runs the snack counter: a tap on the board opens the menu book as a layer over the scene, a tap
 * on a snack stamps it, and closing the book leads either back to the board or to the chef's plate
 * and out of the scene. Whether the book is open is read from the tagged layer alone, and the
 * pointers to its pictures are valid only while that layer exists. Which_foodSelect carries the
 * choice from the book to the plate. After the book closes on a choice, two timers do the rest.
 */
#include "school/CanteenCornerview.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "school/CanteenMeal.h"
#include "school/SchoolFigures.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SoundAction.h"

const SceneSetup CanteenCornerview::setup{
    .className = "CanteenCornerview",
    .background = "Canteencorner_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup5,
    .stopEffectsAtCreation = true,
};

namespace {

constexpr int kIdleTrack = 1;
// Above the counter and figures at z 1 and 2, but below the hint layer at 50, so the hint hand can
// point into the open book.
constexpr int kMenuZ = 10;
constexpr engine::Vec2 kBoardHint{415, 223};
constexpr engine::Vec2 kCounterStart{510, 439};
constexpr engine::Vec2 kBookCentre{512, 384};
constexpr engine::Vec2 kStampRest{739, 1000};

// Entry 0 is filler in these tables, so that an index equals the number in the picture's file name
// or of the snack.
constexpr engine::Vec2 kObjects[3] = {{}, {125, 664}, {55, 437}};
constexpr engine::Vec2 kJars[3] = {{}, {760, 345}, {729, 312}};
// Nine glasses 49 apart, then a tenth only 4 right of the ninth, and an eleventh.
constexpr float kGlassX[12] = {0, 453, 502, 551, 600, 649, 698, 747, 796, 845, 849, 898};
constexpr engine::Vec2 kSnacks[5] = {{}, {600, 584}, {600, 461}, {604, 337}, {602, 208}};
constexpr engine::Vec2 kOkStamps[5] = {{}, {741, 584}, {741, 461}, {745, 337}, {743, 208}};
constexpr engine::Vec2 kStampPoints[5] = {{}, {739, 611}, {739, 485}, {739, 361}, {739, 228}};
// The chef's plate slots for snacks 1 to 4.
const char* const kPlateSlots[5] = {"", "2_2", "3", "4", "5"};

}  // namespace

// -- creation ------------------------------------------------------------------

void CanteenCornerview::Create_PlayArea() {
    createSprite(this, "Canteencorner_object-stand.png", 510, 439, 1);
    for (int i = 1; i <= 2; ++i) {
        objects[i] =
            createSprite(this, "Canteencorner_object-" + std::to_string(i) + ".png", kCounterStart, 1);
        jars[i] = createSprite(this, "Canteencorner_jar-" + std::to_string(i) + ".png", kCounterStart, 2);
    }
    // Happens within the same call as the creation, so the common starting point is never drawn.
    for (int i = 1; i <= 2; ++i) {
        objects[i]->setPosition(kObjects[i]);
        jars[i]->setPosition(kJars[i]);
    }
    for (int k = 1; k <= 11; ++k) {
        glasses[k] = createSprite(this, "Canteencorner_glass.png", kCounterStart, 1);
    }
    for (int k = 1; k <= 11; ++k) {
        glasses[k]->setPosition(kGlassX[k], 467);
    }

    chef = createChild(this, "character", 0.75f, {436, 35}, 1);
    chef->setAnimation(kIdleTrack, "Idle", false);
    menuBoard = createSprite(this, "Canteencorner_Menu.png", 357, 219, 1);
    idleCharacters.push_back(chefReactions(chef));

    const int character = checkedCharacter();
    // Characters 1 and 3 share a back skeleton, as do 2 and 4. Character 3 keeps its hair and
    // dress slots, while character 1 has them hidden below.
    const bool firstBack = character == 1 || character == 3;
    player = createChild(this, firstBack ? "Back_Charcter" : "Back_Charcter_2", 0.75f, {202, -150}, 1);
    HideSlot(player, "Bag");
    if (character == 1 || character == 2) {
        HideSlot(player, "Girl_Hair");
        HideSlot(player, "Girl_Dress");
    }
    player->setAnimation(kIdleTrack, "Idle", false);

    hintLayer->ShowTapHintHand(kBoardHint, 0.0f, 0.5f);
    schedule(&GameScene::randomAnimation);
}

// -- the menu book -----------------------------------------------------------------

void CanteenCornerview::create_menulayer() {
    menuLayer = engine::Layer::create();
    // The tag is what isMenuOpen looks for and what closeMenuBook removes, so the book must be
    // added with it.
    addChild(menuLayer, kMenuZ, kMenuTag);
    menuBackdrop = createSprite(menuLayer, "Complete_PopupBg.png", kBookCentre, 1);
    menuBackdrop->setScaleX(1.3f);
    menuBook = createSprite(menuLayer, "menu_book.png", kBookCentre, 1);
    for (int i = 1; i <= 4; ++i) {
        snacks[i] = createSprite(menuLayer, "menu_food" + std::to_string(i) + ".png", kBookCentre, 1);
        okStamps[i] = createSprite(menuLayer, "menu_ok-stamp.png", kBookCentre, 1);
        okStamps[i]->setVisible(false);
    }
    for (int i = 1; i <= 4; ++i) {
        snacks[i]->setPosition(kSnacks[i]);
        okStamps[i]->setPosition(kOkStamps[i]);
    }
    stamp = createSprite(menuLayer, "menu_stamp.png", kStampRest, 1);
    for (int i = 1; i <= 4; ++i) {
        stampPoints[i] = kStampPoints[i];
    }
    closeButton = createSprite(menuLayer, "settingclose.png", 969, 715, 1);

    // The mask gives 0 to 3, so the hint lands on one of snacks 1 to 4; it points at a snack
    // without choosing it.
    const int hinted = static_cast<int>(arc4random() & 3u) + 1;
    hintLayer->ShowTapHintHand(kSnacks[hinted], 0.0f, 0.5f);
    engine::AudioEngine::getInstance()->playEffect("Choose your favorite snacks.mp3", false, 1.0f, 0.0f,
                                                   1.0f);
}

bool CanteenCornerview::isMenuOpen() const {
    return getChildByTag(kMenuTag) != nullptr;
}

void CanteenCornerview::chooseSnack(int snack) {
    TapSound();
    hintLayer->HideHint();
    Is_DishDone = 1;
    // A later choice in the same open book simply overwrites this one.
    Which_foodSelect = snack;
    ScaleInOutEffectOnce(snacks[snack]);
    // The stamp lands at 0.7 s, lifts at 1.2 s and is back at 1.9 s; until then onTouchesBegan
    // takes no other snack.
    stamp->runAction(engine::Sequence::create(engine::MoveTo::create(0.7f, stampPoints[snack]),
                                              engine::DelayTime::create(0.5f),
                                              engine::MoveTo::create(0.7f, kStampRest)));
    // Clears the mark of an earlier choice. The chosen snack's mark is hidden too, but its Show at
    // 1.2 s comes after this Hide at 0.1 s, so it appears as the stamp lifts.
    for (int i = 1; i <= 4; ++i) {
        okStamps[i]->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::Hide::create()));
    }
    okStamps[snack]->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Show::create()));
    Touch_Method(3.0f);
    closeButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f))));
    // Sounds at 0.8 s, just after the stamp has landed. It runs on the background, which is not
    // part of the book, so closing the book early does not cut it off; while it runs,
    // onKeyReleased ignores the back key.
    background->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                                   SoundAction::create("stamp.mp3", 0.21f, 0)));
}

void CanteenCornerview::closeMenuBook() {
    // The pictures go with their layer, so every pointer to them is cleared right after;
    // create_menulayer fills them again.
    removeChildByTag(kMenuTag, true);
    menuLayer = nullptr;
    menuBackdrop = menuBook = stamp = closeButton = nullptr;
    for (int i = 1; i <= 4; ++i) {
        snacks[i] = okStamps[i] = nullptr;
    }
    // After a choice the scene is left about 0.1 + 2.0 = 2.1 s from now, so the button returns
    // only when the book was closed without one.
    commonLayer->menuButton->runAction(
        engine::Sequence::create(engine::DelayTime::create(3.0f), engine::Show::create()));
    if (Which_foodSelect == 0) {
        hintLayer->ShowTapHintHand(kBoardHint, 0.0f, 0.7f);
        return;
    }
    menuBoard->setScale(0.0f);
    scheduleOnce(unlessLeaving([this] { Give_Plate(); }), 0.1f, "Give_Plate");
}

void CanteenCornerview::Give_Plate() {
    chef->setAnimation(kIdleTrack, "Give_Plate", false);
    // All four slots are hidden first, so the plate shows at most the chosen one: snack 1 shows
    // "2_2", and a result of 0 shows none.
    for (int i = 1; i <= 4; ++i) {
        HideSlot(chef, kPlateSlots[i]);
    }
    if (const int snack = checkedFoodSelect("CanteenCornerview", "the snack on the chef's plate");
        snack != 0) {
        ShowSlot(chef, kPlateSlots[snack]);
    }
    scheduleOnce(unlessLeaving([this] { redirect_main(); }), 2.0f, "redirect_main");
}

void CanteenCornerview::redirect_main() {
    popSceneOnce();
}

// -- input -----------------------------------------------------------------------

bool CanteenCornerview::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (isMenuOpen()) {
        for (int i = 1; i <= 4; ++i) {
            // Once the stamp moves, no second snack is chosen by the same touch.
            if (hits(snacks[i], touchPoint) && !isBusy(stamp)) {
                chooseSnack(i);
            }
        }
        // Tested after the snacks and only while the book is open, since closeButton is null at
        // other times.
        if (hits(closeButton, touchPoint) && closeButton->isVisible()) {
            playEffectOnce("Other button.mp3");
            closeMenuBook();
        }
    }
    // The state is read afresh, so the touch that has just closed the book also gets here. It does
    // not reopen it, because the close button at (969, 715) is far from the board at (357, 219).
    if (!isMenuOpen() && hits(menuBoard, touchPoint)) {
        TapSound();
        // Cancels the delayed Show left by an earlier closeMenuBook; otherwise the menu button
        // could appear while the book is open again.
        commonLayer->menuButton->stopAllActions();
        commonLayer->menuButton->setVisible(false);
        hintLayer->HideHint();
        create_menulayer();
    }
    return true;
}

void CanteenCornerview::onKeyReleased(engine::KeyCode keyCode, engine::Event* event) {
    if (keyCode != engine::KeyCode::Back || isBusy(background)) {
        return;
    }
    if (isMenuOpen()) {
        // Same path as the close button, so with a snack already chosen the back key also leads on
        // to the plate.
        closeMenuBook();
        return;
    }
    GameScene::onKeyReleased(keyCode, event);
}
