/*
 * Runs the bath game, in which the child is soaped, showered and towelled by dragging tools. A
 * touch on a tool sets `activeTool` (1 and 2 the bottles, 3 the shower, 4 the soap, 5 the towel),
 * the move handler works that tool, and release puts it back. Foam opacities, `faceFoamLevel` and
 * node tags hold the progress, and `isSoaped`, `isRinsed` and `isDried` mark finished steps.
 * Soaping must finish before a rinse can count, the rinse brings out the water drops, and drying
 * the last drop schedules the return to the scene below. A step that finishes in mid-drag tidies
 * up and sets `activeTool` to 0 itself, so the later release does nothing.
 */
#include "home/Bathview.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"

std::string char_name_bath[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup Bathview::setup{
    .className = "Bathview",
    .background = "bath_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 100,
    .particleLayerZ = 100,
    .particleLayerBeforeHint = true,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup4,
};

namespace {

constexpr int kIdleTrack = 1;
// Tag put on a foam sprite, or on the skeleton for the face, once the shower has brought its foam
// down to nothing.
constexpr int kRinsedTag = 2;
constexpr int kDuckHome = 1;
constexpr int kDuckAway = 2;
// A drop's state is kept in its tag: hidden goes to wet after the rinse and wet to dried under the
// towel, while `hide_drops` puts it back to hidden.
constexpr int kDropHidden = 0;
constexpr int kDropWet = 20;
constexpr int kDropDried = 10;
// Drops are numbered from 1 to 18, so arrays indexed by drop have an unused entry 0.
constexpr int kDrops = 18;
// Full foam in sprite opacity, reached by steps of 1. The equality tests in `soap` rely on the
// value stopping exactly here.
constexpr int kFullFoam = 250;
constexpr float kRubRest = 1.28f;
constexpr float kTowelRest = 0.87f;
// Slightly longer than the 4 second swim plus the 1 second wait in `swimDuck`, so a new tap is
// taken after the duck has turned.
constexpr float kDuckRest = 5.1f;
constexpr float kCompletedAfter = 1.2f;
// A place far outside the scene, where a parked probe or drag sprite overlaps nothing.
const engine::Vec2 kParked{100000.0f, 100000.0f};
const engine::Vec2 kShowerHome{815.0f, 756.0f};
// Indexed by `activeTool`, so the bottles are 1 and 2 and entry 0 is padding.
const engine::Vec2 kBottleHomes[3] = {{}, {239.0f, 103.0f}, {395.0f, 103.0f}};
// Measured inside the bottle, because the drops are its children and move and tilt with it.
const engine::Vec2 kDropInBottle{1.0f, 178.0f};

const char* const kReactions[] = {"Bath_Idle_Eb", "Bath_Idle",     "Bath_Happy",   "Bath_Idle_Eb",
                                  "Bath_Happy",   "Bath_Happy_Eb", "Bath_Idle_Eb", "Bath_Idle_Eb"};
// Slots hidden for boys and girls alike. "face-bubble" is among them because the face starts
// without foam; `soap` later raises its alpha.
const char* const kHiddenSlots[] = {"N_L_Sliv",
                                    "N_R_Sliv",
                                    "N_Pent",
                                    "N_Shirt",
                                    "Character/L_Leg_WO_Shoes",
                                    "Character/R_Leg_WO_Shoes",
                                    "Character/L_Leg",
                                    "Character/R_Lef",
                                    "face-bubble",
                                    "Teeth_foam",
                                    "foam",
                                    "foam2",
                                    "foam3",
                                    "foam4",
                                    "wash-basin-1"};
// Unscaled places, multiplied by `POSX` and `POSY` in `createDrops`. The empty first entry keeps
// them in line with drop numbers that start at 1.
const engine::Vec2 kDropPlaces[19] = {{},         {470, 544}, {489, 499}, {537, 492}, {573, 538},
                                      {602, 480}, {522, 446}, {542, 402}, {574, 364}, {482, 351},
                                      {434, 400}, {425, 457}, {435, 265}, {434, 217}, {463, 257},
                                      {582, 275}, {627, 274}, {583, 237}, {617, 210}};

// Compares bounding boxes and ignores visibility, so a caller that cares must test `isVisible` as
// well, as `soap` does.
bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// Opacity steps that stop at 0.
std::uint8_t lowered(std::uint8_t opacity, int step) {
    // The subtraction is done in int because a byte would wrap: 2 less 3 gives -1 here and is
    // raised to 0, where a byte would become 255.
    return static_cast<std::uint8_t>(std::max(0, static_cast<int>(opacity) - step));
}

}  // namespace

// -- creation ------------------------------------------------------------------

void Bathview::Create_PlayArea() {
    // Set first, since the skin choice here and the skeleton, clothes and voice in `dressChild`
    // depend on it.
    character = checkedCharacter();
    const float w = static_cast<float>(I5_Width);
    const bool lightSkin = character == 1 || character == 3;

    createSprite(this, "bath_flower-pot.png", 982.0f + 2.0f * w, 480.0f, 1);
    createSprite(this, "bath_back-pipe.png", 544.0f, 565.0f, 1);
    createSprite(this, "bath_tubbath.png", 518.0f, 194.0f, 1);
    createSprite(this, "bath_curtain.png", 59.0f - 2.0f * w, 466.0f, 2);
    plainWaterBack = createSprite(this, "Default_Back1.png", 527.0f, 236.0f, 1);
    plainWaterFront = createSprite(this, "Default_front1.png", 527.0f, 236.0f, 3);
    tintedWaterBack = createSprite(this, "water_back1.png", 527.0f, 236.0f, 1);
    // The tinted pair waits hidden until a bottle is poured and `tintWater` swaps it for the plain
    // pair.
    tintedWaterBack->setVisible(false);
    tintedWaterFront = createSprite(this, "water_front1.png", 527.0f, 236.0f, 3);
    tintedWaterFront->setVisible(false);
    legSprite = createSprite(this, lightSkin ? "Bath_leg1.png" : "Bath_leg2.png", 525.0f, 239.0f, 3);
    // The legs stay hidden until the hands are fully foamed; `soap` then shows them together with
    // their dirt.
    legSprite->setVisible(false);
    legDirt = createSprite(this, "bath_leg-dirt.png", 525.0f, 239.0f, 3);
    legDirt->setVisible(false);
    legFoam = createSprite(this, "bath_leg-bubble.png", 525.0f, 239.0f, 3);
    // Foam starts transparent but visible. For the hands this matters, because `soap` rubs them
    // only while `handFoam` is visible.
    legFoam->setOpacity(0);
    handSprite = createSprite(this, lightSkin ? "Bath_hand1.png" : "Bath_hand2.png", 525.0f, 322.0f, 3);
    handDirt = createSprite(this, "bath_hand-dirt.png", 525.0f, 342.0f, 3);
    handFoam = createSprite(this, "bath_bubble-hand.png", 525.0f, 367.0f, 3);
    handFoam->setOpacity(0);
    duckSprite = createSprite(this, "bath_Duck_toy.png", 740.0f, 216.0f, 3);
    // The tag tells `swimDuck` which end of the tub the duck is at.
    duckSprite->setTag(kDuckHome);
    duckSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(0.8f, 5.0f), engine::RotateBy::create(0.8f, -5.0f))));
    createSprite(duckSprite, "bath_Duck_toy-shadow.png", 65.0f, 51.0f, -1);
    // Must come before the coloured drops below, which are created as children of the bottles.
    createTools();
    dressChild();

    showerParticle = AddParticle(showerSprite, "ShowerParticle.plist", {72.0f, 5.0f}, false, false, 1);
    showerParticle->setScale(1.25f);
    // Kept off until `pickUpShower` restarts it.
    showerParticle->stopSystem();
    bubbleParticle = AddParticle(this, "BubbleParticle.plist", {535.0f, 266.0f}, false, false, 5);
    bubbleParticle->setScale(1.0f);
    for (int i = 1; i <= 2; ++i) {
        pinkDrops[i] = createSprite(bottleSprites[1], "BathView_particlewaterdrop.png", kDropInBottle, 3);
        pinkDrops[i]->setVisible(false);
        redDrops[i] = createSprite(bottleSprites[2], "BathView_particlewaterdrop_red.png", kDropInBottle, 3);
        redDrops[i]->setVisible(false);
    }
    createDrops();
    showerProbe = createSprite(this, "DummyForShower.png", kParked, -100);

    plainWaterBack->runAction(
        engine::RepeatForever::create(numberedFrames("Default_Back%d.png", 1, 3, 0.1f)));
    plainWaterFront->runAction(
        engine::RepeatForever::create(numberedFrames("Default_front%d.png", 1, 3, 0.1f)));

    // Points from beside the soap to the face, the first useful drag: (539, 458) lies inside the
    // face area tested in `soap`.
    hintLayer->OneWayHintAnimation(0.5f, 589.0f, 98.0f, 539.0f, 458.0f, -1, 1.5f);
}

// Soap and towel exist twice: one sprite rests in its place and another follows the finger, and
// picking up or putting down swaps their visibility. The shower and the bottles are moved
// themselves.
void Bathview::createTools() {
    showerSprite = createSprite(this, "bath_shawer.png", kShowerHome, 3);
    showerSprite->setAnchorPoint({0.4f, 0.1f});
    curtainValance = createSprite(this, "bath_curtain-2.png", 511.0f, 47.0f, 3);
    const engine::Vec2 shadowPlaces[3] = {{}, {237.0f, 100.0f}, {393.0f, 105.0f}};
    for (int i = 1; i <= 2; ++i) {
        bottleShadows[i] =
            createSprite(this, numberedFile("bath_bottel-%d-shadow.png", i), 740.0f, 216.0f, 3);
        // The position given at creation is the same for both bottles and is replaced at once by
        // the bottle's own.
        bottleShadows[i]->setPosition(shadowPlaces[i]);
        bottleSprites[i] = createSprite(this, numberedFile("bath_bottel-%d.png", i), 740.0f, 216.0f, 3);
        bottleSprites[i]->setPosition(kBottleHomes[i]);
    }
    createSprite(this, "bath_soap-shadow.png", 563.0f, 71.0f, 3);
    createSprite(this, "bath_soap-stand.png", 567.0f, 85.0f, 3);
    soapSprite = createSprite(this, "bath_use-soap.png", 566.0f, 82.0f, 3);
    soapDrag = createSprite(this, "bath_use-soap.png", kParked, 5);
    soapDrag->setAnchorPoint({0.5f, 0.2f});
    // Marks the face area for the shower test, since the face itself is part of the skeleton and
    // not a sprite. It sits at depth -100, behind the other pieces.
    faceProbe = createSprite(this, "face-bubble.png", 522.0f, 480.0f, -100);
    towelSprite = createSprite(this, "bath_towel-thumb.png", 767.0f, 79.0f, 3);
    towelDrag = createSprite(this, "bath_towel-use.png", kParked, 5);
}

// Builds the skeleton for `character` and undresses it by hiding slots: a shared list first, then
// the clothes that differ between girls and boys.
void Bathview::dressChild() {
    childSkeleton = createChild(this, frontSkeletonName(character), 0.9f, {549.0f, -120.0f}, 2);
    childSkeleton->setAnimation(kIdleTrack, "Idle", true);
    addIdleCharacter(childSkeleton, {std::begin(kReactions), std::end(kReactions)},
                     {"Bath_Idle", "Bath_Idle_Eb"}, playerVoice(char_name_bath));
    for (const char* slot : kHiddenSlots) {
        HideSlot(childSkeleton, slot);
    }
    HideSlotSubStr(childSkeleton, "Bag");
    if (isGirl(character)) {
        HideSlot(childSkeleton, "Character/T_Shirt_2");
    } else {
        for (const char* slot : {"Tie", "Short", "T_Shirt", "R_Sliv", "L_Slivs"}) {
            HideSlot(childSkeleton, slot);
        }
    }
    schedule(&GameScene::randomAnimation);
    PrintAllBones(childSkeleton);
}

// Each drop hangs still, slides 8 units down while it fades, and starts again 8 units above its place,
// from its creation on, shown or not.
void Bathview::createDrops() {
    for (int i = 1; i <= kDrops; ++i) {
        dropPositions[i] = {POSX * kDropPlaces[i].x, POSY * kDropPlaces[i].y};
        engine::Sprite* drop = createSprite(this, "Drop.png", dropPositions[i], 4);
        drop->setOpacity(0);
        // Tag, visibility and opacity are set together here and in `hide_drops`, because
        // `Show_Water_Drops` and `dry` choose drops by tag.
        drop->setTag(kDropHidden);
        drop->setVisible(false);
        // A random wait between 0.5 and 1.5 seconds, so that the drops do not fall in step. A draw
        // at half the range gives about 1.0.
        const float wait =
            static_cast<float>(static_cast<double>(static_cast<float>(arc4random())) / 4294967295.0 + 0.5);
        const engine::Vec2 place = dropPositions[i];
        // The targets are absolute, so the first round differs from the rest. With a scale of 1, a
        // drop placed at 544 slides to 536 and jumps to 552, and from then on slides from 552 to
        // 536.
        drop->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::MoveTo::create(2.0f, {place.x, place.y - 8.0f * POSY}),
            engine::MoveTo::create(0.0f, {place.x, place.y + 8.0f * POSY}))));
        // Uses the same wait and the same 2 seconds as the slide, which keeps fade and movement
        // together. The last step restores full opacity in every round, so a drop is kept out of
        // sight by its visible flag and not by its opacity.
        drop->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeTo::create(2.0f, 0),
                                     engine::FadeTo::create(0.0f, 255))));
        dropSprites[i] = drop;
    }
}

void Bathview::applyNarrowLayout() {
    GameScene::applyNarrowLayout();
    // Needs `curtainValance`, so the play area must have been created before this runs.
    curtainValance->setScaleX(1.2f);
}

void Bathview::Start_Vocal() {
    playEffectOnce("Time To take the Bath.mp3");
}

// Called wherever a drag ends: on release, at the start of a pour, and when soaping, rinsing or
// drying completes.
void Bathview::showUi() {
    commonLayer->setVisible(true);
}

void Bathview::hideUi() {
    commonLayer->setVisible(false);
}

// The scene's own animation calls keep a loop that already plays rather than restarting it every move.
void Bathview::playOnTrack1(const char* animation, bool loop) {
    const skeleton::TrackEntry* current = childSkeleton->getCurrent(kIdleTrack);
    // A null entry means nothing is playing on the track. One-shot requests skip this test and
    // start anew each time.
    if (loop && current != nullptr && current->getLoop() && current->getAnimationName() == animation) {
        return;
    }
    childSkeleton->setAnimation(kIdleTrack, animation, loop);
}

// Plays the spoken instruction for the tool in hand, once per tool. The towel, tool 5, has no clip
// and leaves at the range test.
void Bathview::Instr_vocal() {
    static const char* const clips[5] = {"", "It's time for bubble bath.mp3", "Hmmm His Favorite.mp3",
                                         "Aww Shower.mp3", "Apply the Soap.mp3"};
    // Pointers to the member flags, so that setting one through the table is remembered by the
    // scene.
    bool* const said[5] = {nullptr, &bottle1VoiceSaid, &bottle2VoiceSaid, &showerVoiceSaid, &soapVoiceSaid};
    // The range is tested first, because entry 0 is null and there is no entry 5.
    if (activeTool < 1 || activeTool > 4 || *said[activeTool]) {
        return;
    }
    *said[activeTool] = true;
    // Cuts off the previous instruction so that two are not heard over each other when tools are
    // changed quickly.
    instructionSound.stop();
    instructionSound.play(clips[activeTool]);
}

// -- touch began ---------------------------------------------------------------

bool Bathview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The lock on `background` is shared with the rubbing sounds of soap and towel. While the duck
    // swims those sounds are held back, and just after a rub a tap on the duck is ignored.
    if (hits(duckSprite, touchPoint) && !isBusy(background)) {
        TapSound();
        lockFor(background, kDuckRest);
        swimDuck();
    }
    for (int i = 1; i <= 2; ++i) {
        if (hits(bottleSprites[i], touchPoint)) {
            pickUpBottle(i);
        }
    }
    if (hits(showerSprite, touchPoint)) {
        pickUpShower();
    } else if (hits(soapSprite, touchPoint)) {
        pickUpSoap();
    } else if (hits(towelSprite, touchPoint)) {
        pickUpTowel();
    }
    return true;
}

// Sends the duck to the other end of the tub, x 348 or 740, and turns it round on arrival. The tag
// changes at the start of the trip, so the caller's lock is what keeps a second swim from starting
// on the way.
void Bathview::swimDuck() {
    const bool away = duckSprite->getTag() == kDuckHome;
    duckSprite->setTag(away ? kDuckAway : kDuckHome);
    duckSprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(4.0f, {away ? 348.0f : 740.0f, 216.0f}),
                                 engine::DelayTime::create(1.0f), engine::FlipX::create(away)));
}

void Bathview::pickUpBottle(int bottle) {
    TapSound();
    hideUi();
    // Set before `Instr_vocal`, which picks its clip by this number. The other pick-up methods
    // keep the same order.
    activeTool = bottle;
    Instr_vocal();
    bottleSprites[bottle]->setPosition(touchPoint);
    bottleShadows[bottle]->setVisible(false);
}

void Bathview::pickUpShower() {
    TapSound();
    hideUi();
    activeTool = 3;
    Instr_vocal();
    hintLayer->HideHint();
    // The id is kept because the loop has to be stopped in two places: on release and in
    // `completeRinse`.
    showerSoundId = playSceneLoop("shower.mp3");
    showerSprite->setPosition(touchPoint);
    showerParticle->resetSystem();
}

void Bathview::pickUpSoap() {
    TapSound();
    hideUi();
    hintLayer->HideHint();
    activeTool = 4;
    Instr_vocal();
    soapSprite->setVisible(false);
    soapDrag->setVisible(true);
    soapDrag->setPosition(touchPoint);
}

void Bathview::pickUpTowel() {
    TapSound();
    hideUi();
    activeTool = 5;
    Instr_vocal();
    hintLayer->HideHint();
    towelSprite->setVisible(false);
    towelDrag->setVisible(true);
    towelDrag->setPosition(touchPoint);
}

// -- touch moved ---------------------------------------------------------------

void Bathview::onTouchesMoved(engine::Touch*, engine::Event*) {
    switch (activeTool) {
        case 1:
        case 2: {
            const int bottle = activeTool;
            // Drawn 70 units above the finger so that the hand does not cover it.
            bottleSprites[bottle]->setPosition(touchPoint.x, touchPoint.y + 70.0f);
            bottleSprites[bottle]->setLocalZOrder(5);
            // Tested against the finger and not the raised bottle: x from 430 to 617 and y from
            // 219 to 364. A touch at (500, 300) pours although the bottle is drawn at height 370.
            const engine::Rect tub{430.0f, 219.0f, 187.0f, 145.0f};
            if (tub.containsPoint(touchPoint)) {
                pour(bottle);
            }
            break;
        }
        case 3:
            shower();
            break;
        case 4:
            soap();
            break;
        case 5:
            dry();
            break;
        default:
            break;
    }
}

// Takes the bottle out of the player's hand and plays the whole pour by timed actions, which also
// bring the bottle home.
void Bathview::pour(int bottle) {
    Touch_Method(2.0f);
    engine::Sprite* sprite = bottleSprites[bottle];
    sprite->setLocalZOrder(3);
    sprite->setPosition(539.0f, 312.0f);
    // Tilt, hold, tilt back and return take 0.5 + 1.0 + 0.1 + 0.1 = 1.7 seconds, which is the
    // delay after which the shadow reappears.
    sprite->runAction(engine::Sequence::create(
        engine::RotateBy::create(0.5f, -20.0f), engine::DelayTime::create(1.0f),
        engine::RotateBy::create(0.1f, 20.0f), engine::MoveTo::create(0.1f, kBottleHomes[bottle])));
    showUi();
    bottleShadows[bottle]->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.7f), engine::Show::create()));
    engine::Sprite* const* drops = bottle == 1 ? pinkDrops : redDrops;
    const float dropDelays[3] = {0.0f, 0.5f, 0.8f};
    for (int i = 1; i <= 2; ++i) {
        // Drop 1 falls from 0.5 to 1.0 seconds and drop 2 from 0.8 to 1.3. Each then hides and
        // returns to its start inside the bottle, ready for another pour.
        drops[i]->runAction(
            engine::Sequence::create(engine::DelayTime::create(dropDelays[i]), engine::Show::create(),
                                     engine::MoveBy::create(0.5f, {-100.0f, -150.0f}), engine::Hide::create(),
                                     engine::MoveTo::create(0.0f, kDropInBottle)));
    }
    // The water changes colour at 1.0 second, just as the first drop finishes its fall.
    if (bottle == 1) {
        scheduleOnce([this](float) { water_anim_pink(); }, 1.0f, "water_anim_pink");
    } else {
        scheduleOnce([this](float) { water_anim_red(); }, 1.0f, "water_anim_red");
    }
    background->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), SoundAction::create("color drops.mp3", 0.39f, 0),
        engine::DelayTime::create(0.0f), SoundAction::create("color drops.mp3", 0.39f, 0)));
    // With no tool active, the coming release skips the bottle case, which would otherwise snap
    // the bottle home in the middle of the pour.
    activeTool = 0;
}

void Bathview::water_anim_pink() {
    tintWater({250, 99, 187});
}

void Bathview::water_anim_red() {
    tintWater({255, 0, 0});
}

void Bathview::tintWater(const engine::Color3B& colour) {
    tintedWaterBack->setColor(colour);
    tintedWaterFront->setColor(colour);
    // The plain waves are stopped as well as hidden, since their frame loop would go on running
    // unseen.
    plainWaterBack->stopAllActions();
    plainWaterBack->setVisible(false);
    plainWaterFront->stopAllActions();
    plainWaterFront->setVisible(false);
    // A later pour restarts the waves rather than piling a second pair on them.
    tintedWaterBack->stopAllActions();
    tintedWaterFront->stopAllActions();
    tintedWaterBack->setVisible(true);
    tintedWaterFront->setVisible(true);
    tintedWaterBack->runAction(engine::RepeatForever::create(numberedFrames("water_back%d.png", 1, 3, 0.1f)));
    tintedWaterFront->runAction(
        engine::RepeatForever::create(numberedFrames("water_front%d.png", 1, 3, 0.1f)));
}

// -- soap ----------------------------------------------------------------------

void Bathview::soap() {
    soapDrag->setPosition(touchPoint.x, touchPoint.y + 60.0f);
    // Hands come before legs: the leg branch is reached when the soap is off the hands or the
    // hands have been hidden.
    if (overlaps(soapDrag, handFoam) && handFoam->isVisible()) {
        soapRub();
        // The foam stops at full; the hand gives way to the dirty legs once, when it gets there.
        if (handFoam->getOpacity() < kFullFoam) {
            // One step per move event, so full foam takes 250 moves over the hands.
            handFoam->setOpacity(static_cast<std::uint8_t>(handFoam->getOpacity() + 1));
            if (handFoam->getOpacity() == kFullFoam) {
                for (engine::Node* part :
                     {static_cast<engine::Node*>(handFoam), static_cast<engine::Node*>(handSprite),
                      static_cast<engine::Node*>(handDirt)}) {
                    // The hands go after 0.5 seconds and the legs come after 1.0, which leaves
                    // half a second between the two.
                    part->runAction(
                        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create()));
                }
                for (engine::Node* part :
                     {static_cast<engine::Node*>(legSprite), static_cast<engine::Node*>(legDirt)}) {
                    part->runAction(
                        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create()));
                }
            }
        }
    } else if (overlaps(soapDrag, legFoam) && legSprite->isVisible()) {
        soapRub();
        if (legFoam->getOpacity() < kFullFoam) {
            legFoam->setOpacity(static_cast<std::uint8_t>(legFoam->getOpacity() + 1));
        }
        hide_drops();
        // Stands outside the opacity test so that legs which were full before the face can still
        // finish the step on a later rub. Comparing with exactly 1.0 works because the face branch
        // sets that value once it passes 0.9.
        if (legFoam->getOpacity() == kFullFoam && faceFoamLevel == 1.0f && !isSoaped) {
            completeSoaping(true);
            return;
        }
    }
    // The face is tested by the finger, x from 398 to 668 and y from 364 to 557, and may be soaped
    // before, between or after hands and legs.
    const engine::Rect face{398.0f, 364.0f, 270.0f, 193.0f};
    if (activeTool == 4 && face.containsPoint(touchPoint)) {
        soapRub();
        playOnTrack1("Bath_Shower2", true);
        hide_drops();
        // Adds a hundredth per move, so about 90 moves bring the face past 0.9, where it jumps to
        // full.
        faceFoamLevel = static_cast<float>(static_cast<double>(faceFoamLevel) + 0.01);
        childSkeleton->setSlotAlpha("face-bubble", faceFoamLevel);
        if (faceFoamLevel > 0.9f) {
            faceFoamLevel = 1.0f;
            childSkeleton->setSlotAlpha("face-bubble", 1.0f);
            if (legFoam->getOpacity() == kFullFoam && !isSoaped) {
                completeSoaping(false);
            }
        }
    }
}

void Bathview::soapRub() {
    soapSprite->setTexture("bath_soap.png");
    // Moves arrive far faster than the sound lasts, so the lock lets it start again only after
    // `kRubRest` seconds.
    if (!isBusy(background)) {
        lockFor(background, kRubRest);
        playEffectOnce("soap rub.mp3");
    }
    // Fresh soap makes another rinse possible, since `completeRinse` is called only while this is
    // false.
    isRinsed = false;
}

// The shower is hinted where the part finished last left the child's eyes; only the legs earn a burst.
void Bathview::completeSoaping(bool legsLast) {
    showUi();
    isSoaped = true;
    playOnTrack1("Bath_Happy", false);
    soapSprite->setVisible(true);
    soapDrag->setVisible(false);
    // Ends the drag here. The release will then find no tool, which is why the soap sprites and
    // the menu layer are restored above.
    activeTool = 0;
    hintLayer->ShowTapHintHand({828.0f, legsLast ? 692.0f : 657.0f}, 0.0f, 0.5f);
    if (legsLast) {
        particleLayer->ResetParticle(false, {528.0f, 385.0f}, 0.5f);
    }
}

// -- shower --------------------------------------------------------------------

void Bathview::shower() {
    // Touches at or below this height are ignored and the shower stays where it was, so the probe
    // 220 units lower never goes to 109 or below.
    if (touchPoint.y <= 329.0f) {
        return;
    }
    showerSprite->setPosition(touchPoint);
    // The water is taken to land 220 units under the finger: a touch at (525, 587) puts the probe
    // on the hand foam at (525, 367).
    showerProbe->setPosition(touchPoint.x, touchPoint.y - 220.0f);
    if (overlaps(showerProbe, handFoam)) {
        playOnTrack1("Bath_Shower", true);
        if (handFoam->getOpacity() != 0) {
            handFoam->setOpacity(lowered(handFoam->getOpacity(), 3));
            handDirt->setOpacity(lowered(handDirt->getOpacity(), 3));
            // Steps of 3 seldom land on 0, so the remainder is cleared here. From 250, 82 moves
            // leave 4, which becomes 0.
            if (handFoam->getOpacity() <= 5) {
                handFoam->setOpacity(0);
                // Before soaping is complete, water may thin the dirt but the final clearing is
                // withheld.
                if (isSoaped) {
                    handDirt->setOpacity(0);
                }
                handFoam->setTag(kRinsedTag);
            }
        }
    }
    if (overlaps(showerProbe, legFoam) && legFoam->getOpacity() != 0) {
        legFoam->setOpacity(lowered(legFoam->getOpacity(), 3));
        legDirt->setOpacity(lowered(legFoam->getOpacity(), 3));
        if (legFoam->getOpacity() <= 5) {
            legFoam->setOpacity(0);
            if (isSoaped) {
                legDirt->setOpacity(0);
            }
            legFoam->setTag(kRinsedTag);
            // The rinse is complete when legs and face both carry the rinsed tag, whichever comes
            // last; the same test stands in the face branch. The hands are not asked for, and
            // `isSoaped` keeps an early shower from ending the step.
            if (childSkeleton->getTag() == kRinsedTag && !isRinsed && isSoaped) {
                completeRinse();
            }
        }
    }
    if (overlaps(showerProbe, faceProbe)) {
        faceFoamLevel = static_cast<float>(static_cast<double>(faceFoamLevel) - 0.01);
        childSkeleton->setSlotAlpha("face-bubble", faceFoamLevel);
        if (isSoaped) {
            childSkeleton->setSlotAlpha("face-dirt", faceFoamLevel);
        }
        // Repeated subtraction of 0.01 in floating point need not hit 0 exactly, so anything under
        // 0.02 is set to 0.
        if (faceFoamLevel < 0.02f) {
            if (isSoaped) {
                childSkeleton->setSlotAlpha("face-dirt", 0.0f);
            }
            childSkeleton->setSlotAlpha("face-bubble", 0.0f);
            faceFoamLevel = 0.0f;
            engine::log("opacityset=%f", static_cast<double>(faceFoamLevel));
            childSkeleton->setTag(kRinsedTag);
            if (legFoam->getTag() == kRinsedTag && !isRinsed && isSoaped) {
                completeRinse();
            }
        }
    }
}

void Bathview::completeRinse() {
    showUi();
    // The loop is stopped and the shower put away here because `activeTool` becomes 0 below, and
    // the release then skips its own shower case.
    stopSceneLoop(showerSoundId);
    showerSoundId = 0;
    isRinsed = true;
    playOnTrack1("Bath_Happy", false);
    particleLayer->ResetParticle(false, {525.0f, 393.0f}, 0.5f);
    showerSprite->setPosition(kShowerHome);
    showerParticle->stopSystem();
    showerProbe->setPosition(kParked);
    activeTool = 0;
    // Leads from the towel to the child's face, the next tool to use.
    hintLayer->OneWayHintAnimation(0.5f, 786.0f, 78.0f, 541.0f, 458.0f, -1, 1.5f);
    Show_Water_Drops();
}

void Bathview::Show_Water_Drops() {
    for (int i = 1; i <= kDrops; ++i) {
        engine::Sprite* drop = dropSprites[i];
        // Drops already wet or dried are left alone, so a dried one does not come back unless
        // `hide_drops` has reset it.
        if (drop->getTag() == kDropHidden) {
            drop->setVisible(true);
            drop->runAction(engine::FadeIn::create(1.0f));
            drop->setTag(kDropWet);
        }
    }
}

// Called while face or legs are soaped, so that drops from an earlier rinse do not show over new
// foam.
void Bathview::hide_drops() {
    for (int i = 1; i <= kDrops; ++i) {
        dropSprites[i]->setVisible(false);
        dropSprites[i]->setOpacity(0);
        dropSprites[i]->setTag(kDropHidden);
    }
}

// -- towel ---------------------------------------------------------------------

void Bathview::dry() {
    towelDrag->setPosition(touchPoint);
    // The towel's reach, 80 wide to the right of the finger and from 200 below it to 50 above.
    // With a scale of 1, a touch at (500, 500) covers x 500 to 580 and y 300 to 550.
    const engine::Rect area{touchPoint.x, touchPoint.y - 200.0f * POSY, 80.0f * POSX, 250.0f * POSY};
    for (int i = 1; i <= kDrops; ++i) {
        engine::Sprite* drop = dropSprites[i];
        // The tag test makes a drop count once: after being wiped it is marked dried and passed
        // over on later moves.
        if (!drop->getBoundingBox().intersectsRect(area) || drop->getTag() != kDropWet ||
            !drop->isVisible()) {
            continue;
        }
        playOnTrack1("Bath_Shower2", true);
        if (!isBusy(background)) {
            lockFor(background, kTowelRest);
            playEffectOnce("Towel Rub.mp3");
        }
        ++driedDropCount;
        drop->setTag(kDropDried);
        drop->setOpacity(0);
        drop->setVisible(false);
        // The eighteenth drop ends the step, and `isDried` keeps the completion and its scheduled
        // exit from being started twice.
        if (driedDropCount == kDrops && !isDried) {
            completeDrying();
            return;
        }
    }
}

void Bathview::completeDrying() {
    isDried = true;
    showUi();
    particleLayer->ResetParticle(false, {525.0f, 393.0f}, 0.5f);
    towelSprite->setVisible(true);
    towelDrag->setVisible(false);
    activeTool = 0;
    legSprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create()));
    // Waits long enough for the legs to hide at 0.5 seconds and for the happy animation to be seen
    // before the scene is left.
    scheduleOnce(unlessLeaving([this] { view_completed(); }), kCompletedAfter, "view_completed");
    playOnTrack1("Bath_Very_Happy", false);
}

void Bathview::view_completed() {
    // Both flags are set before the pop, so the scene underneath can read them as soon as it runs
    // again.
    IsPushPop = true;
    Isbathonce = 1;
    popSceneOnce();
}

// -- touch ended ---------------------------------------------------------------

void Bathview::onTouchesEnded(engine::Touch*, engine::Event*) {
    switch (activeTool) {
        case 1:
        case 2:
            bottleSprites[activeTool]->setPosition(kBottleHomes[activeTool]);
            bottleShadows[activeTool]->setVisible(true);
            bottleSprites[activeTool]->setLocalZOrder(3);
            break;
        case 3:
            playOnTrack1("Bath_Idle", false);
            stopSceneLoop(showerSoundId);
            showerSoundId = 0;
            showerSprite->setPosition(kShowerHome);
            showerParticle->stopSystem();
            // Parked so that the probe is no longer left lying over foam or face.
            showerProbe->setPosition(kParked);
            break;
        case 4:
            soapSprite->setVisible(true);
            playOnTrack1("Bath_Idle", false);
            soapDrag->setVisible(false);
            break;
        case 5:
            towelSprite->setVisible(true);
            playOnTrack1("Bath_Idle", false);
            towelDrag->setVisible(false);
            break;
        default:
            // No tool is active after a pour, after a completed step or when the touch began on no
            // tool, and there is nothing to put back.
            return;
    }
    activeTool = 0;
    showUi();
}
