/*
 * Runs a bathroom task as a chain of counters fed by touches: presses on the seat, sheets rubbed
 * and thrown, then a pull of the chain that ends the scene. onTouchesBegan decides what was
 * touched, and paperHeld or selectedBottle then tells the move and end handlers what is in the
 * hand. The lid's opacity doubles as the flag for an open dustbin, set by rub and cleared by
 * throwSheet or by letting go. Throws count only after the third press, and only a pull after two
 * counted throws schedules redirect. The bottles run beside this without touching its counters.
 */
#include "home/ToiletView.h"

#include <iterator>
#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Rect.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"

std::string char_name1[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup ToiletView::setup{
    .className = "ToiletView",
    .background = "Toiletview_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 5,
    .particleLayerZ = 100,
    .overlaysBeforePurge = true,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup14,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr int kPresses = 3;
constexpr int kCountedThrows = 2;
constexpr int kRubsToCrumple = 20;
constexpr float kSoundRest = 0.6f;
constexpr float kRedirectAfter = 3.5f;
// A point far outside the screen, where the sheet and the sprays wait until they are needed, so
// they need not be created in the middle of a touch.
const engine::Vec2 kParked{100000.0f, 100000.0f};

const char* const kReactions[] = {"Toilet_Idle_Eb",    "Toilet_Happy",   "Toilet_Happy_Eb", "Toilet_Idle",
                                  "lookarround_Happy", "Toilet_Idle_Eb", "Toilet_Happy",    "Toilet_Idle_Eb"};
const char* const kSprays[4] = {"", "bluespray.plist", "purplespray.plist", "whitespray.plist"};

float w() {
    return static_cast<float>(I5_Width);
}

// Gives the resting place both at creation and when a bottle is let go, so the two cannot drift
// apart. Valid for 1 to 3; index 0 is only a filler.
engine::Vec2 bottlePlace(int bottle) {
    static const float xs[4] = {0.0f, 752.0f, 654.0f, 558.0f};
    return {xs[bottle], 647.0f};
}

}  // namespace

// -- creation ------------------------------------------------------------------

void ToiletView::addOverlays() {
    GameScene::addOverlays();
    // A second hint layer lets the ring on the seat be hidden without touching the drag and tap
    // hints of hintLayer. It has to exist before Create_PlayArea, which starts the ring on it.
    ringHintLayer = HintAnimation::create();
    addChild(ringHintLayer, setup.hintLayerZ);
}

void ToiletView::Create_PlayArea() {
    character = checkedCharacter();
    toilet = createSprite(this, "Toiletview_toilet.png", 181.0f - 2.0f * w(), 276.0f, 1);
    const engine::Vec2 objectPlaces[6] = {{},
                                          {46.0f - 2.0f * w(), 548.0f},
                                          {418.0f - 2.0f * w(), 79.0f},
                                          {524.0f, 421.0f},
                                          {662.0f, 518.0f},
                                          {496.0f, 433.0f}};
    for (int n = 1; n <= 5; ++n) {
        objects[n] = createSprite(this, numberedFile("Toiletview_object-%d.png", n), 181.0f, 276.0f, 1);
        // The place given at creation is a common filler; the table above sets the real one.
        objects[n]->setPosition(objectPlaces[n]);
    }
    // The chain hangs from near its lower end, so the heights used in pullChain refer to that
    // point and not to the middle of the picture.
    objects[1]->setAnchorPoint({0.5f, 0.1f});
    const float shadowXs[4] = {0.0f, 755.0f, 657.0f, 561.0f};
    for (int b = 1; b <= 3; ++b) {
        bottleShadows[b] = createSprite(this, "Toiletview_bottel-shadow.png", 181.0f, 276.0f, 1);
        bottleShadows[b]->setPosition(shadowXs[b], 647.0f);
    }
    for (int b = 1; b <= 3; ++b) {
        bottles[b] = createSprite(this, numberedFile("Toiletview_bottel-%d.png", b), 181.0f, 276.0f, 1);
        bottles[b]->setPosition(bottlePlace(b));
        pulse(b);
    }
    dustbin = createSprite(this, "Toiletview_dustbin.png", 893.0f, 241.0f, 1);
    dustbinFront = createSprite(this, "Toiletview_Front.png", 893.0f, 241.0f, 2);
    lid = createSprite(this, "Toiletview_dustbin-up.png", 992.0f, 319.0f, 2);
    // The lid turns about the middle of its right edge, which acts as the hinge when rub and
    // throwSheet rotate it.
    lid->setAnchorPoint({1.0f, 0.5f});
    paperSprite = createSprite(this, "Toiletview_object-5.png", kParked, 5);

    playerSkeleton = createChild(this, sideSkeletonName(character), 1.0f, {248.0f - 2.0f * w(), 56.0f}, 2);
    playerSkeleton->setAnimation(kIdleTrack, "Toilet_Idle", false);
    addIdleCharacter(playerSkeleton, {std::begin(kReactions), std::end(kReactions)}, {"Toilet_Idle"},
                     playerVoice(char_name1));
    schedule(&GameScene::randomAnimation);

    HideSlot(playerSkeleton, "bag");
    HideSlot(playerSkeleton, "patta");
    if (isGirl(character)) {
        HideSlot(playerSkeleton, "Girl_Dress");
    }
    ringHintLayer->RoundHint({278.0f - 2.0f * w(), 323.0f}, 0.5f);

    for (int b = 3; b >= 1; --b) {
        // The sprays are created once and parked; picking up a bottle and moving it only changes
        // their position.
        sprays[b] = AddParticle(this, kSprays[b], kParked, false, false, 0);
        sprays[b]->setLocalZOrder(10);
    }
    sprays[2]->setColor({94, 60, 192});
}

void ToiletView::Start_Vocal() {
    // Characters 1 and 2 get the boy's line, and any other number gets the girl's.
    playEffectOnce(character == 1 || character == 2 ? "Help him in the washroom.mp3"
                                                    : "help her in the washroom.mp3");
}

void ToiletView::pulse(int bottle) {
    // Each bottle beats at its own pace: bottle 1 grows for 0.5 s and shrinks for 0.5 s, while
    // bottle 3 takes 1.5 s each way, a 3 s cycle.
    const float half = 0.5f * static_cast<float>(bottle);
    bottles[bottle]->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(half, 1.1f), engine::ScaleTo::create(half, 1.0f))));
}

void ToiletView::hideUi() {
    commonLayer->setVisible(false);
}

void ToiletView::showUi() {
    commonLayer->setVisible(true);
}

// -- touches -------------------------------------------------------------------

bool ToiletView::onTouchesBegan(engine::Touch*, engine::Event*) {
    const engine::Rect seat{189.0f - 2.0f * w(), 299.0f, 136.0f, 136.0f};
    const engine::Rect chain{18.0f - 2.0f * w(), 452.0f, 45.0f, 190.0f};
    // Once pressCount reaches 3 this branch can no longer be taken, so a touch on the seat falls
    // through to the other tests.
    if (seat.containsPoint(touchPoint) && !isBusy(playerSkeleton) && pressCount < kPresses) {
        press();
    } else if (hits(objects[5], touchPoint) && objects[5]->isVisible()) {
        takeSheet();
    } else if (hits(objects[1], touchPoint) && !isBusy(objects[1]) && chain.containsPoint(touchPoint)) {
        pullChain();
    }
    // Bottles are tested apart from the task's objects, whatever the branches above decided.
    for (int b = 1; b <= 3; ++b) {
        if (hits(bottles[b], touchPoint)) {
            pickBottle(b);
        }
    }
    return true;
}

void ToiletView::press() {
    ++pressCount;
    // The counter is raised first, so this holds on the third press alone; the seat's ring then
    // gives way to the paper hint.
    if (pressCount == kPresses) {
        ringHintLayer->HideRoundHint();
        startPaperHint();
        playEffectOnce("Use the Toilet Paper.mp3");
    }
    playerSkeleton->setAnimation(kIdleTrack, "Toilet_presure_2", false);
    // The lock lasts exactly as long as the animation, so a quick second tap neither restarts it
    // nor counts as a press.
    lockFor(playerSkeleton, GetAnimationDuration(playerSkeleton, "Toilet_presure_2"));
}

// From the holder down to the seated child.
void ToiletView::startPaperHint() {
    hintLayer->OneWayHintAnimation(0.5f, 526.0f, 411.0f, 240.0f - 2.0f * w(), 257.0f, -1, 1.0f);
}

void ToiletView::takeSheet() {
    paperHeld = 1;
    hideUi();
    playEffectOnce("Tissue Paper Tap.mp3");
    hintLayer->HideHint();
    paperSprite->setLocalZOrder(5);
    // The sheet on the holder and the one in the hand are two sprites; hiding the first makes it
    // look like one sheet being taken.
    objects[5]->setVisible(false);
    paperSprite->setVisible(true);
    paperSprite->setPosition(touchPoint);
}

void ToiletView::pullChain() {
    hintLayer->HideHint();
    TapSound();
    playEffectOnce("Flush.mp3");
    objects[1]->runAction(
        engine::Sequence::create(engine::MoveTo::create(1.0f, {45.0f - 2.0f * w(), 330.0f}),
                                 engine::MoveTo::create(1.0f, {45.0f - 2.0f * w(), 548.0f})));
    // Only the first pull after two counted throws finishes the task.
    if (thrownCount == kCountedThrows && !flushed) {
        flushed = true;
        particleLayer->ResetParticle(true, {0.0f, 0.0f}, 2.0f);
        scheduleOnce(unlessLeaving([this] { redirect(); }), kRedirectAfter, "redirect");
    }
}

void ToiletView::pickBottle(int bottle) {
    hideUi();
    TapSound();
    selectedBottle = bottle;
    // Ends the endless pulse while the bottle is carried. onTouchesEnded starts a new one, and
    // because ScaleTo aims at absolute sizes, a bottle caught at 1.05 still returns to the range
    // 1.0 to 1.1.
    bottles[bottle]->stopAllActions();
    bottleShadows[bottle]->setVisible(false);
    bottles[bottle]->setPosition(touchPoint);
    bottles[bottle]->setLocalZOrder(5);
}

void ToiletView::onTouchesMoved(engine::Touch*, engine::Event*) {
    const engine::Vec2 finger = touchPoint;
    if (paperHeld != 0) {
        // The sheet rides 80 above the finger. Rubbing is judged by the sheet and throwing by the
        // finger, so the rub area from y 244 to 299 is reached with the finger between 164 and
        // 219.
        const engine::Vec2 sheet{finger.x, finger.y + 80.0f};
        paperSprite->setPosition(sheet);
        const engine::Rect rubArea{201.0f - 2.0f * w(), 244.0f, 90.0f, 55.0f};
        const engine::Rect opening{810.0f, 331.0f, 168.0f, 80.0f};
        if (rubArea.containsPoint(sheet)) {
            // The opacity test keeps an uncrumpled sheet from being thrown, since only rub sets
            // 254.
            rub();
        } else if (opening.containsPoint(finger) && lid->getOpacity() == 254) {
            throwSheet();
        }
    } else if (selectedBottle != 0) {
        sprays[selectedBottle]->setPosition(finger.x, finger.y + 123.0f);
        bottles[selectedBottle]->setPosition(finger.x, finger.y + 60.0f);
        // The background node serves as the timer for repeating sounds: while it is locked, moves
        // go on working but stay silent.
        if (!isBusy(background)) {
            playEffectOnce("spray.mp3");
            lockFor(background, kSoundRest);
        }
    }
}

void ToiletView::rub() {
    if (!isBusy(background)) {
        playEffectOnce("Tissue rub.mp3");
        lockFor(background, kSoundRest);
    }
    // Each move event inside the area counts as one rub, however short the movement.
    ++rubCount;
    // Equality makes the crumpling happen once per sheet, on rub 20; later rubs only go on to the
    // rotation below.
    if (rubCount == kRubsToCrumple) {
        showUi();
        paperSprite->setTexture("Toiletview_crush.png");
        lid->runAction(engine::RotateBy::create(0.2f, 100.0f));
        playEffectOnce("dust bin open.mp3");
        playEffectOnce("Throw it in to Dustbin.mp3");
        // One step below full opacity cannot be seen, but tells onTouchesMoved that the bin is
        // open.
        lid->setOpacity(254);
    }
    if (rubCount >= kRubsToCrumple) {
        // From rub 20 on, each further rub turns the crumpled sheet by 10 degrees; rub 23 leaves
        // it at 40.
        paperSprite->setRotation(paperSprite->getRotation() + 10.0f);
    }
}

void ToiletView::throwSheet() {
    // Clearing the flag and paperHeld in this call limits a sheet to one throw, even if the finger
    // keeps moving over the bin.
    lid->setOpacity(255);
    objects[5]->setVisible(true);
    paperSprite->setLocalZOrder(1);
    paperSprite->runAction(engine::Spawn::create(engine::RotateBy::create(0.5f, 360.0f),
                                                 engine::MoveTo::create(0.5f, {904.0f, 200.0f})));
    rubCount = 0;
    paperHeld = 0;
    // This runs beside the 0.5 s flight and waits 1 s, so the picture, place and rotation are
    // reset only after the sheet has landed.
    paperSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), ImageChange::create("Toiletview_object-5.png", 0.0f),
        engine::MoveTo::create(0.0f, kParked), engine::RotateTo::create(0.0f, 0.0f)));
    // The lid starts to close at 0.3 s and is shut at 0.5 s, just as the sheet arrives; the
    // closing sound starts with it.
    lid->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RotateTo::create(0.2f, 0.0f)));
    background->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                   SoundAction::create("dust bin close.mp3", 0.31f, 0)));
    Touch_Method(1.0f);
    // A sheet thrown beyond the second changes nothing, so the flush stays armed.
    if (pressCount == kPresses && thrownCount < kCountedThrows) {
        ++thrownCount;
        startPaperHint();
        // The paper hint just started is replaced at once after the second counted throw, when the
        // next step is the chain.
        if (thrownCount == kCountedThrows) {
            hintLayer->HideHint();
            playEffectOnce("Flush It.mp3");
            hintLayer->ShowTapHintHand({45.0f - 2.0f * w(), 470.0f}, 0.0f, 0.5f);
        }
    }
}

void ToiletView::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (paperHeld != 0) {
        showUi();
        objects[5]->setVisible(true);
        paperSprite->setTexture("Toiletview_object-5.png");
        paperSprite->setVisible(false);
        paperSprite->setRotation(0.0f);
        // RotateTo aims at the absolute angle 0, so this shuts an open lid and leaves a closed one
        // as it is.
        lid->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.0f), engine::RotateTo::create(0.2f, 0.0f)));
        lid->setOpacity(255);
        // Letting go loses the rubbing so far: a sheet dropped after 15 rubs needs all 20 again.
        rubCount = 0;
        paperHeld = 0;
    } else if (selectedBottle != 0) {
        const int b = selectedBottle;
        bottles[b]->setPosition(bottlePlace(b));
        showUi();
        pulse(b);
        bottleShadows[b]->setVisible(true);
        // Moving the spray away is what ends it for the player; the system itself is not stopped
        // here.
        sprays[b]->setPosition(kParked);
        bottles[b]->setLocalZOrder(1);
        selectedBottle = 0;
    }
}

// -- navigation ----------------------------------------------------------------

void ToiletView::redirect() {
    // Both flags are set before the pop, so they already hold when the scene beneath resumes.
    IsPushPop = true;
    Istoiletonce = 1;
    popSceneOnce();
}
