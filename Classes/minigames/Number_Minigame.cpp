/*
 * Steps a card through the numbers 1 to 20 and counts the shown number out on dice. currentNumber
 * decides the card picture, the voice clip and the dice: step changes it, and a tap on the card
 * makes Dice_Action split it through countOnDice. The opacity of the two arrows doubles as state,
 * since only a fully opaque arrow answers a touch. While the background is marked busy, touches on
 * the whole screen are ignored.
 */
#include "minigames/Number_Minigame.h"

#include <cstdint>
#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Sprite.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Minigame_levelscreen.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/ImageChange.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Number_Minigame::setup{
    .className = "Number_Minigame",
    .background = "Numbermini_bg.png",
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen::createScene,
};

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 20;
constexpr std::uint8_t kEnabled = 255;
constexpr std::uint8_t kDimmed = 100;
const engine::Vec2 kDicePlaces[5] = {{}, {420, 177}, {500, 177}, {580, 177}, {660, 177}};

std::string cardPicture(int number) {
    return numberedFile("Numbermini_number%d.png", number);
}

}  // namespace

// Expects at least 1. 20 gives 6, 6, 6, 2, and 12 gives 6, 6, because the loop stops at a rest of
// exactly 6 and leaves it to the last die instead of adding an empty one. The limit of three sixes
// keeps a slot in faces for that last die, so up to 24 can be shown with real faces.
DiceCount countOnDice(int number) {
    DiceCount dice;
    int rest = number;
    // Sixes while more than a six is left, then the rest on one die.
    while (rest > 6 && dice.count < 3) {
        dice.faces[dice.count++] = 6;
        rest -= 6;
    }
    dice.faces[dice.count++] = rest;
    return dice;
}

// -- building ------------------------------------------------------------------

void Number_Minigame::Create_PlayArea() {
    currentNumber = kLowest;
    balloon = createSprite(this, "colorgame_ballon.png", 837, 558, 1);
    balloon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(7.0f, {-60, 0}), engine::MoveBy::create(5.0f, {60, 0}))));
    backing = createSprite(this, "colorgame_color-back.png", 513, 389, 1);
    previousArrow = createSprite(this, "Minigame_back-button.png", 763.0f - 2.0f * I5_Width, 710, 5);
    nextArrow = createSprite(this, "Minigame_back-button.png", 963.0f + 2.0f * I5_Width, 710, 5);
    nextArrow->setFlippedX(true);
    backButton = createSprite(this, "Minigame_back-button.png", 76.0f - 2.0f * I5_Width, 710, 5);
    bag = createSprite(this, "colorgame_bag.png", 161, 233, 1);
    objects[0] = createSprite(this, "colorgame_object.png", 306, 188, 1);
    objects[1] = createSprite(this, "colorgame_object.png", 355, 188, 1);
    book = createSprite(this, "Numbermini_book.png", 879, 229, 1);
    numberCard = createSprite(this, cardPicture(1), 521, 378, 1);
    for (int j = 1; j <= 4; ++j) {
        dice[j] = createSprite(this, "Numbermini_dice1.png", 521, 378, 1);
        dice[j]->setScale(0.0f);
        dice[j]->setPosition(kDicePlaces[j]);
    }
    // The card starts at the lowest number, so the way down is closed from the start.
    previousArrow->setOpacity(kDimmed);
}

void Number_Minigame::Start_Vocal() {
    playEffectOnce("Let's Learn About Some Numbers.mp3");
}

// -- touches -------------------------------------------------------------------

bool Number_Minigame::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (isBusy(background)) {
        return true;
    }
    if (backButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(backButton)) {
        TapButtonSound();
        ScaleInOutEffectOnce(backButton);
        // The lock lasts 2 seconds and the redirect is due after 1, so other touches are ignored
        // while it is pending.
        lockFor(background, 2.0f);
        scheduleOnce(unlessLeaving([this] { Libraryview_redirect(); }), 1.0f, "Libraryview_redirect");
    } else if (previousArrow->getBoundingBox().containsPoint(touchPoint) &&
               previousArrow->getOpacity() == kEnabled) {
        ScaleInOutEffectOnce(previousArrow);
        step(-1);
    } else if (nextArrow->getBoundingBox().containsPoint(touchPoint) && nextArrow->getOpacity() == kEnabled) {
        ScaleInOutEffectOnce(nextArrow);
        step(+1);
    }

    // Asked again here, because the back button above may have locked the background in this same
    // touch.
    if (numberCard->getBoundingBox().containsPoint(touchPoint) && !isBusy(background)) {
        TapSound();
        Touch_Method(1.5f);
        numberCard->runAction(engine::Sequence::create(
            ImageChange::create(numberedFile("Numbermini_number%d_1.png", currentNumber), 0.0f),
            ImageChange::create(cardPicture(currentNumber), 0.5f)));
        Dice_Action();
        runSoundStep(background, 0.1f, numberedFile("number_vocal%d.mp3", currentNumber), 1.3f);
    }
    return true;
}

// Expects the arrow to have been found opaque, as the range is not checked here. The opposite
// arrow is opened first, since a step always leaves a way back: going from 1 to 2 makes
// previousArrow opaque, and going from 19 to 20 dims nextArrow.
void Number_Minigame::step(int by) {
    (by < 0 ? nextArrow : previousArrow)->setOpacity(kEnabled);
    playEffectOnce("Other button.mp3");
    Touch_Method(0.5f);
    currentNumber += by;
    numberCard->setTexture(cardPicture(currentNumber));
    if (currentNumber == kLowest) {
        previousArrow->setOpacity(kDimmed);
    }
    if (currentNumber == kHighest) {
        nextArrow->setOpacity(kDimmed);
    }
    // The dice belong to the number before, so they stay hidden until the card is tapped again.
    reset();
}

// -- dice ----------------------------------------------------------------------

void Number_Minigame::Dice_Action() {
    const DiceCount count = countOnDice(currentNumber);
    // Dice are indexed from 1 but faces from 0, hence j - 1. Die j waits 0.2 times j seconds and
    // grows for 0.2, so for 20 the four start at 0.2, 0.4, 0.6 and 0.8 and the last is full size
    // at 1.0. Each sound is timed to its die's start.
    for (int j = 1; j <= count.count; ++j) {
        dice[j]->setTexture(numberedFile("Numbermini_dice%d.png", count.faces[j - 1]));
        // Two whole turns while it grows; a turn to 720 degrees would take the shorter way, that is none.
        dice[j]->setRotation(0.0f);
        dice[j]->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.0f, 0.0f), engine::DelayTime::create(0.2f * j),
                                     engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f),
                                                           engine::RotateBy::create(0.2f, 720.0f))));
        runSoundStep(background, 0.2f * j, "Dice Sound.mp3", 1.49f);
    }
}

void Number_Minigame::reset() {
    for (int j = 1; j <= 4; ++j) {
        dice[j]->setScale(0.0f);
    }
}

void Number_Minigame::Libraryview_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen::createScene()));
}
