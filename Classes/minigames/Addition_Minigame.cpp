/*
 * Runs a repeating addition game as a chain of timed steps. A pull on the handle draws two numbers
 * and starts the first row of animals; one-shot timers then bring the second row and the answer
 * buttons. There the chain waits for the child: a drop is judged by comparing tags, and a match
 * starts two more timed walks that end in a reset. The drawn numbers set both the delays and the
 * array indexes throughout, so they must not change in mid-turn; `handleBusy` sees to that by
 * refusing further pulls until the reset.
 */
#include "minigames/Addition_Minigame.h"

#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Minigame_levelscreen2.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Addition_Minigame::setup{
    .className = "Addition_Minigame",
    .background = "multimini_BG.png",
    .hintLayerZ = 50,
    .particleLayerZ = 50,
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen2::createScene,
};

namespace {

constexpr float kLabelSize = 65.0f;
const engine::Vec2 kLabelInButton{50, 52};
constexpr const char* kButtonPicture = "Addmini_button2.png";
constexpr const char* kEntrySound = "Character Entry.mp3";
constexpr const char* kExitSound = "Character Exit Go to Number Box.mp3";
constexpr float kEntrySoundSeconds = 0.21f;
constexpr float kExitSoundSeconds = 0.26f;
// Seconds between two animals of a row. The timers for the next step multiply it by the row's
// count, so they follow when it changes.
constexpr float kAnimalStep = 0.3f;
constexpr int kButtonZ = 1;
constexpr int kHeldButtonZ = 5;

// Slot 0 is a filler, so animal i uses entry i. Nine places are enough because neither drawn
// number exceeds 9.
const engine::Vec2 kTrayPoints1[10] = {{},         {97, 335},  {174, 343}, {233, 299}, {244, 249},
                                       {177, 226}, {100, 223}, {87, 267},  {136, 309}, {161, 271}};
// Places 6 and 9 are the same point.
const engine::Vec2 kTrayPoints2[10] = {{},         {514, 339}, {587, 345}, {581, 306}, {481, 297},
                                       {548, 262}, {628, 261}, {462, 244}, {535, 218}, {628, 261}};
// Ten places, since a sum can reach 10. Each lies 36 above the centre of its number box, which
// stands at y 66.
const engine::Vec2 kBoxPoints[11] = {{},         {60, 102},  {158, 102}, {261, 102}, {364, 102}, {460, 102},
                                     {561, 102}, {658, 102}, {760, 102}, {860, 102}, {967, 102}};

// The answer places, top to bottom, and where buttons 1, 2 and 3 stand for each draw: the sum is never
// in the middle.
const engine::Vec2 kPlaces[4] = {{}, {927, 610}, {927, 453}, {927, 286}};
// A row is one arrangement and a column one button; the value is the index into `kPlaces`. Row 2,
// for example, puts button 1 at the bottom, button 2 at the top and button 3 in the middle.
const int kArrangements[4][4] = {{}, {0, 1, 2, 3}, {0, 3, 1, 2}, {0, 3, 2, 1}};

// Covers x 653 to 791 and y 480 to 604, around the answer slot. The finger's point is tested
// against it, not the button's picture.
const engine::Rect kDropRect{653, 480, 138, 124};
const engine::Vec2 kRightAnswerPlace{719, 544};

const engine::Vec2 kHandleDown{354, 620};
const engine::Vec2 kHandleUp{354, 678};
constexpr const char* kHandleSound = "Handle Down.mp3";

// Clearing each pointer after the removal lets the next turn fill the row afresh, and slots that
// were not used stay null and are skipped.
void removeAll(engine::Sprite* (&row)[10]) {
    for (engine::Sprite*& animal : row) {
        if (animal != nullptr) {
            animal->removeFromParentAndCleanup(true);
            animal = nullptr;
        }
    }
}

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

// -- building ------------------------------------------------------------------

void Addition_Minigame::Create_PlayArea() {
    for (int i = 1; i <= 9; ++i) {
        trayPoints1[i] = kTrayPoints1[i];
        trayPoints2[i] = kTrayPoints2[i];
    }
    for (int i = 1; i <= 10; ++i) {
        boxPoints[i] = kBoxPoints[i];
    }

    machine = createSprite(this, "Addmini_Machine.png", 353, 535, 2);
    panel = createSprite(this, "Addmini_Panel.png", 356, 643, 2);
    handle = createSprite(this, "Addmini_Round.png", 355, 675, 2);
    answerSlot = createSprite(this, "Addmini_machine-answer.png", 717, 543, 2);
    for (int i = 1; i <= 10; ++i) {
        numberBoxes[i] = createSprite(this, "Addmini_popup 2.png", 64.0f + 100.0f * (i - 1), 66, 1);
    }
    trays[1] = createSprite(this, "Addmini_popup 1.png", 159, 285, 1);
    trays[2] = createSprite(this, "Addmini_popup 1.png", 558, 286, 1);

    for (int k = 1; k <= 3; ++k) {
        buttonPositions[k] = kPlaces[k];
        answerButtons[k] = createSprite(this, kButtonPicture, buttonPositions[k], kButtonZ);
        // Scale 0 keeps the button out of sight and out of reach of touches until `Side_object`
        // grows it; its label, being a child, shrinks with it.
        answerButtons[k]->setScale(0.0f);
        buttonLabels[k] = addMinigameLabel(answerButtons[k], "1", kLabelSize, kLabelInButton);
    }
    for (int i = 1; i <= 10; ++i) {
        addMinigameLabel(numberBoxes[i], number(i), kLabelSize, {53, 41});
    }
    displays[1] = createSprite(this, kButtonPicture, 212, 539, 2);
    displays[2] = createSprite(this, kButtonPicture, 499, 539, 2);
    for (int d = 1; d <= 2; ++d) {
        displayLabels[d] = addMinigameLabel(displays[d], "", kLabelSize, kLabelInButton);
        displayLabels[d]->setScale(0.0f);
    }
    backButton = createSprite(this, "Minigame_back-button.png", 61, 710, 10);

    // Over the handle, until the first pull.
    if (hintLayer != nullptr) {
        hintLayer->OneWayHintAnimation(0.5f, 348, 652, 348, 575, -1, 1.0f);
    }
}

void Addition_Minigame::Start_Vocal() {
    playEffectOnce("It's time for addition.mp3");
}

// -- touches -------------------------------------------------------------------

bool Addition_Minigame::onTouchesBegan(engine::Touch*, engine::Event*) {
    // `handleBusy` is 0 only between turns. A second pull in mid-turn would overwrite the animal
    // pointers while their sprites are still on the trays.
    if (handle->getBoundingBox().containsPoint(touchPoint) && handleBusy == 0) {
        if (hintLayer != nullptr) {
            hintLayer->HideHint();
        }
        handleBusy = 1;
        handle->runAction(engine::MoveTo::create(0.5f, kHandleDown));
        Random_generate();
        playEffectOnce(kHandleSound);
    }
    // Hidden while a button is dragged, and then it takes no tap.
    if (backButton->isVisible() && backButton->getBoundingBox().containsPoint(touchPoint)) {
        TapButtonSound();
        Touch_Method(1.0f);
        scheduleOnce(unlessLeaving([this] { class_redirect(); }), 1.0f, "class_redirect");
    }
    // A button still at scale 0 has an empty box.
    for (int k = 1; k <= 3; ++k) {
        if (answerButtons[k]->getBoundingBox().containsPoint(touchPoint)) {
            TapSound();
            heldButton = k;
            answerButtons[k]->setPosition(touchPoint);
            hideUi();
        }
    }
    return true;
}

void Addition_Minigame::onTouchesMoved(engine::Touch*, engine::Event*) {
    // Touches that did not begin on an answer button leave `heldButton` at 0 and are ignored here
    // and at the end of the touch.
    if (heldButton == 0) {
        return;
    }
    answerButtons[heldButton]->setPosition(touchPoint);
    answerButtons[heldButton]->setLocalZOrder(kHeldButtonZ);
}

void Addition_Minigame::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (heldButton == 0) {
        return;
    }
    const int k = heldButton;
    if (!kDropRect.containsPoint(touchPoint)) {
        sendButtonHome(k);
        return;
    }
    // Tags stand in for the numbers: slot and button 1 both carry the sum, so the label's text
    // plays no part in the decision.
    if (answerSlot->getTag() != answerButtons[k]->getTag()) {
        wrong_appreciation();
        sendButtonHome(k);
        return;
    }
    answerButtons[k]->setPosition(kRightAnswerPlace);
    heldButton = 0;
    showUi();
    if (particleLayer != nullptr) {
        particleLayer->ResetParticle(false, answerSlot->getPosition(), 0.1f);
    }
    // The walk that follows takes 0.3 s per animal plus 1 s, so a sum of 10 needs 3.0 + 1.0 = 4.0
    // s, the value given here. A change to `kAnimalStep` or to the largest sum changes that
    // figure.
    Touch_Method(4.0f);
    // The wobble repeats forever and may be stopped halfway through a stretch, so the scale has to
    // be put back by hand afterwards.
    answerSlot->stopAllActions();
    answerSlot->setScale(1.0f);
    appreciation();
    move_object();
}

// Home is the place drawn for this turn, not a fixed one per button. Clearing `heldButton` ends
// the drag, and the back button returns with it.
void Addition_Minigame::sendButtonHome(int k) {
    answerButtons[k]->setPosition(buttonPositions[k]);
    answerButtons[k]->setLocalZOrder(kButtonZ);
    heldButton = 0;
    showUi();
}

// -- a turn ----------------------------------------------------------------------

void Addition_Minigame::Random_generate() {
    firstNumber = static_cast<int>(arc4random() % 9) + 1;
    // Only the second number is redrawn. The loop can end for any first number, because 1 always
    // fits: with 9 it is the only choice, giving 10. The sum therefore lies between 2 and 10.
    do {
        secondNumber = static_cast<int>(arc4random() % 9) + 1;
    } while (firstNumber + secondNumber > 10);
    answer = firstNumber + secondNumber;
    engine::log("Answer=%d", answer);

    const int arrangement = static_cast<int>(arc4random() % 3) + 1;
    for (int k = 1; k <= 3; ++k) {
        buttonPositions[k] = kPlaces[kArrangements[arrangement][k]];
        answerButtons[k]->setPosition(buttonPositions[k]);
    }

    displayLabels[1]->setString(number(firstNumber));
    displayLabels[1]->setScale(1.0f);
    // The text is set now, but the label stays at scale 0 until `Second_row` shows it with its
    // animals.
    displayLabels[2]->setString(number(secondNumber));

    animalKind = static_cast<int>(arc4random() & 3) + 1;
    const std::string animal = numberedFile("Addmini_biganimal%d.png", animalKind);
    for (int i = 1; i <= firstNumber; ++i) {
        trayAnimals1[i] = createSprite(this, animal, 242, 442, 1);
        // Animal i waits 0.3 × i seconds, hops out of the machine in 0.1 s and takes 0.5 s to its
        // place, so the row leaves one by one.
        trayAnimals1[i]->runAction(engine::Sequence::create(engine::DelayTime::create(kAnimalStep * i),
                                                            engine::MoveTo::create(0.1f, {220, 371}),
                                                            engine::MoveTo::create(0.5f, trayPoints1[i])));
        runSoundStep(background, kAnimalStep * i, kEntrySound, kEntrySoundSeconds);
    }
    // Fires as the last animal of the first row sets off, not when it lands: with 4 animals that
    // is at 1.2 s, while the last one arrives at 1.8 s.
    scheduleOnce([this](float) { Second_row(); }, kAnimalStep * firstNumber, "Second_row");

    buttonLabels[1]->setString(number(answer));
    answerSlot->setTag(answer);
    answerButtons[1]->setTag(answer);

    // Wrong answers come from 1 to 9, so a sum of 10 is never matched here and the first draw
    // stands.
    do {
        wrongAnswer1 = static_cast<int>(arc4random() % 9) + 1;
    } while (wrongAnswer1 == answer);
    // Tested against the first wrong answer too, so the three buttons show three different
    // numbers.
    do {
        wrongAnswer2 = static_cast<int>(arc4random() % 9) + 1;
    } while (wrongAnswer2 == answer || wrongAnswer2 == wrongAnswer1);
    buttonLabels[2]->setString(number(wrongAnswer1));
    buttonLabels[3]->setString(number(wrongAnswer2));
}

void Addition_Minigame::Second_row() {
    displayLabels[2]->setScale(1.0f);
    const std::string animal = numberedFile("Addmini_biganimal%d.png", animalKind);
    for (int i = 1; i <= secondNumber; ++i) {
        trayAnimals2[i] = createSprite(this, animal, 477, 445, 1);
        trayAnimals2[i]->runAction(engine::Sequence::create(engine::DelayTime::create(kAnimalStep * i),
                                                            engine::MoveTo::create(0.1f, {506, 380}),
                                                            engine::MoveTo::create(0.5f, trayPoints2[i])));
        runSoundStep(background, kAnimalStep * i, kEntrySound, kEntrySoundSeconds);
    }
    // The extra second lets the last animal finish its 0.6 s of movement: with 3 animals it lands
    // at 1.5 s and the buttons start at 1.9 s.
    scheduleOnce([this](float) { Side_object(); }, kAnimalStep * secondNumber + 1.0f, "Side_object");
}

void Addition_Minigame::Side_object() {
    for (int k = 1; k <= 3; ++k) {
        answerButtons[k]->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f * k),
                                                             engine::ScaleTo::create(0.5f, 1.0f)));
        runSoundStep(background, 0.2f * k, kEntrySound, kEntrySoundSeconds);
    }
    // Stretches the slot upwards, then sideways, after a pause of 1 s, over and over until the
    // right answer stops it.
    answerSlot->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.2f, 1.0f, 1.1f),
        engine::ScaleTo::create(0.2f, 1.0f, 1.0f), engine::ScaleTo::create(0.2f, 1.1f, 1.0f),
        engine::ScaleTo::create(0.2f, 1.0f, 1.0f))));
}

void Addition_Minigame::sendAnimal(engine::Sprite* animal, float delay, const engine::Vec2& target) {
    animal->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(0.5f, target)));
    runSoundStep(background, delay, kExitSound, kExitSoundSeconds);
}

void Addition_Minigame::move_object() {
    for (int i = 1; i <= firstNumber; ++i) {
        sendAnimal(trayAnimals1[i], kAnimalStep * i, boxPoints[i]);
    }
    // The second row starts its own count when the last animal of the first row leaves, so the 0.3
    // s rhythm carries on across both rows.
    scheduleOnce([this](float) { move2_object(); }, kAnimalStep * firstNumber, "move2_object");
}

void Addition_Minigame::move2_object() {
    for (int i = 1; i <= secondNumber; ++i) {
        // Continues after the first row's boxes: for 4 + 3 these animals go to boxes 5, 6 and 7,
        // so the last box filled shows the sum. The limit of 10 on the sum keeps the index inside
        // `boxPoints`.
        sendAnimal(trayAnimals2[i], kAnimalStep * i, boxPoints[firstNumber + i]);
    }
    scheduleOnce([this](float) { Reset(); }, kAnimalStep * secondNumber + 1.0f, "Reset");
}

// Only scales and animals are cleared here; the button places, texts and tags of the old turn
// remain until the next pull overwrites them.
void Addition_Minigame::Reset() {
    handleBusy = 0;
    handle->runAction(engine::MoveTo::create(0.5f, kHandleUp));
    playEffectOnce(kHandleSound);
    removeAll(trayAnimals1);
    removeAll(trayAnimals2);
    displayLabels[1]->setScale(0.0f);
    displayLabels[2]->setScale(0.0f);
    for (int k = 1; k <= 3; ++k) {
        answerButtons[k]->setScale(0.0f);
    }
}

// -- voices and the way back -----------------------------------------------------

void Addition_Minigame::appreciation() {
    static const char* const kClips[5] = {"Good Job.mp3", "Good One.mp3", "Good Work.mp3", "Great.mp3",
                                          "Well Done.mp3"};
    // The modulus must equal the number of clips in the array.
    playEffectOnce(kClips[arc4random() % 5]);
}

void Addition_Minigame::wrong_appreciation() {
    playCorrectionClip();
}

void Addition_Minigame::class_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen2::createScene()));
}

void Addition_Minigame::showUi() {
    backButton->setVisible(true);
}

void Addition_Minigame::hideUi() {
    backButton->setVisible(false);
}
