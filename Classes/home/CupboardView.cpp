/*
 * Runs a drag-and-drop dressing game in which the pieces unlock one after another.
 * `Create_PlayArea` lays out the room and unlocks piece 1; a touch lifts an unlocked piece, and
 * moving it into its drop area calls `putOn`, which swaps slots on the figure, unlocks what
 * follows and schedules `Done_check`. `draggedCloth` links the three touch handlers, and
 * `wornCount` decides when `Done_check` goes on to the closing steps and `redirect`. The sprite
 * arrays are indexed by piece minus one, while the tables use the piece number itself.
 */
#include "home/CupboardView.h"

#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Rect.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"

std::string char_name_cup[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup CupboardView::setup{
    .className = "CupboardView",
    .background = "cv_BG.png",
    .commonLayerZ = 100,
    .hintLayerZ = 10,
    .particleLayerZ = 10,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup9,
};

namespace {

constexpr int kIdleTrack = 1;
// Far outside the screen, so no touch lands in the box of a sprite parked here.
const engine::Vec2 kParked{100000.0f, 100000.0f};
const engine::Vec2 kDoorShut{589.0f, 393.0f};
const engine::Vec2 kDoorOpen{757.0f, 393.0f};
const engine::Vec2 kGirlDress{545.0f, 440.0f};
// The shoes ride above the finger so the child sees them while aiming at the feet.
constexpr float kShoesLift = 60.0f;

// The uniform is hidden until it is put on; the bubbles, dirt, foam, basin and bare legs belong to
// earlier scenes.
const char* const kBoyUniform[] = {"T_Shirt", "Short", "L_Slivs", "R_Sliv", "Tie"};
const char* const kGirlUniform[] = {"Character/T_Shirt_2", "Character/R_Slivs"};
const char* const kHiddenForAll[] = {"face-bubble", "face-dirt"};
const char* const kHiddenLast[] = {"Character/L_Leg",
                                   "Character/R_Lef",
                                   "Teeth_foam",
                                   "foam",
                                   "foam2",
                                   "foam3",
                                   "foam4",
                                   "wash-basin-1",
                                   "Character/L_Leg_WO_Shoes",
                                   "Character/R_Leg_WO_Shoes"};

struct SlotSwap {
    std::vector<const char*> show;
    std::vector<const char*> hide;
};

// What each piece changes on the figure, shown first, by piece 1 to 3 (index 0 unused).
const SlotSwap kBoySwaps[4] = {
    {},
    {{"T_Shirt", "L_Slivs", "R_Sliv", "Tie"}, {"N_Shirt", "N_R_Sliv", "N_L_Sliv"}},
    {{"Short", "Character/L_Leg_WO_Shoes", "Character/R_Leg_WO_Shoes"}, {"N_Pent"}},
    {{"Character/L_Leg", "Character/R_Lef"},
     {"N_Pent", "Character/L_Leg_WO_Shoes", "Character/R_Leg_WO_Shoes"}},
};
// Piece 2 is empty because a girl has no trousers to put on. Her shoes therefore take off
// `N_Pent`, which a boy has already lost with piece 2.
const SlotSwap kGirlSwaps[4] = {
    {},
    {{"Character/T_Shirt_2", "Character/L_Slivs", "Character/R_Slivs"}, {"N_Shirt", "N_L_Sliv", "N_R_Sliv"}},
    {},
    {{"Character/L_Leg", "Character/R_Lef"},
     {"N_Pent", "Character/L_Leg_WO_Shoes", "Character/R_Leg_WO_Shoes"}},
};

struct Piece {
    engine::Rect dropArea;
    engine::Vec2 burst;
    float checkAfter;
};

// By piece 1 to 3; the drop areas are tested against the finger, not the picture.
const Piece kPieces[4] = {
    {},
    {engine::Rect{237.0f, 191.0f, 180.0f, 164.0f}, {335.0f, 262.0f}, 1.0f},
    {engine::Rect{262.0f, 64.0f, 133.0f, 100.0f}, {330.0f, 146.0f}, 1.0f},
    {engine::Rect{259.0f, 21.0f, 145.0f, 30.0f}, {335.0f, 28.0f}, 0.5f},
};

const char* const kPraise[] = {"Amazing.mp3", "wesome.mp3", "Good Job.mp3", "Great Work.mp3"};

}  // namespace

void CupboardView::Start_Vocal() {
    playEffectOnce("It's time to Get ready for the School.mp3");
}

// -- play area -----------------------------------------------------------------

void CupboardView::Create_PlayArea() {
    // Comes first, since `isGirl()` reads this member and the layout below branches on it; at its
    // initial 0 a girl would be laid out as a boy.
    m_character = checkedCharacter();
    // Only piece 1 starts unlocked. Entry k - 1 guards piece k, so `putOn(k)` unlocks the next
    // piece by setting entry k.
    clothEnabled[0] = 1;

    createSprite(this, "cv_table.png", 256.0f, 192.0f, 1);
    createSprite(this, "cv_clock.png", 52.0f, 380.0f, 1);
    createSprite(this, "cv_objects-upoard.png", 196.0f, 340.0f, 1);
    createSprite(this, "cv_bag.png", 324.0f, 399.0f, 1);
    createSprite(this, "cv_cupboard-back.png", 660.0f, 393.0f, 1);
    createSprite(this, "cv_shoe-stand.png", 591.0f, 184.0f, 1);
    hangerSprite[0] =
        createSprite(this, "cv_hanger.png", isGirl() ? engine::Vec2{563, 524} : engine::Vec2{582, 614}, 1);
    hangerSprite[1] = createSprite(this, "cv_hanger.png", isGirl() ? kParked : engine::Vec2{567, 392}, 1);

    clothHome[1] = {564.0f, 560.0f};
    clothHome[2] = {552.0f, 334.0f};
    clothHome[3] = {560.0f, 207.0f};
    for (int k = 1; k <= 3; ++k) {
        const bool dress = isGirl() && k == 1;
        const std::string hanging = dress ? "CV_Girl-cloth.png" : numberedFile("cv_cloth-%d.png", k);
        const std::string held = dress ? "CV_Girl-cloth_move.png" : numberedFile("cv_cloth_move%d.png", k);
        clothSprite[k - 1] = createSprite(this, hanging, clothHome[k], 1);
        clothDrag[k - 1] = createSprite(this, held, kParked, 5);
        clothDrag[k - 1]->setAnchorPoint({0.5f, 0.2f});
    }
    // The dress takes the place of shirt and trousers; parking piece 2 also keeps it from being
    // picked up once its entry is set.
    if (isGirl()) {
        clothSprite[0]->setPosition(kGirlDress);
        clothSprite[1]->setPosition(kParked);
    }

    // Added after the clothes at the same z, so the door is drawn over them; the figure at z 2 and
    // the held pieces at z 5 stay in front.
    cupboardDoor = createSprite(this, "cv_cupboard-front-1.png", kDoorShut, 1);
    createSprite(this, "cv_cupboard-front-2.png", 660.0f, 393.0f, 1);

    frontSkeleton = createChild(this, frontSkeletonName(m_character), 1.0f, {365.0f, -140.0f}, 2);
    frontSkeleton->setAnimation(kIdleTrack, "Idle", true);
    if (isGirl()) {
        for (const char* slot : kGirlUniform) {
            HideSlot(frontSkeleton, slot);
        }
    } else {
        for (const char* slot : kBoyUniform) {
            HideSlot(frontSkeleton, slot);
        }
    }
    for (const char* slot : kHiddenForAll) {
        HideSlot(frontSkeleton, slot);
    }
    HideSlotSubStr(frontSkeleton, "Bag");
    for (const char* slot : kHiddenLast) {
        HideSlot(frontSkeleton, slot);
    }

    idleCharacters.push_back(playerIdle(frontSkeleton, playerVoice(char_name_cup)));
    schedule(&GameScene::randomAnimation);

    // Door and sound each wait 1 s, so they start together; the door then slides 168 units to the
    // right.
    cupboardDoor->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::MoveTo::create(0.8f, kDoorOpen)));
    background->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                   SoundAction::create("cupboard open.mp3", 0.47f, 0)));
    showFirstHint();
}

// The hint leads from near the first piece to (363, 244), inside that piece's drop area of x 237
// to 417 and y 191 to 355. A girl's starts lower because the dress hangs at y 440, the shirt at
// 560.
void CupboardView::showFirstHint() {
    if (isGirl()) {
        hintLayer->OneWayHintAnimation(2.0f, 555.0f, 463.0f, 363.0f, 244.0f, -1, 2.0f);
    } else {
        hintLayer->OneWayHintAnimation(2.0f, 596.0f, 540.0f, 363.0f, 244.0f, -1, 2.0f);
    }
}

// -- touches -------------------------------------------------------------------

bool CupboardView::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The first match wins, so overlapping boxes never put two pieces in the hand. A worn piece
    // stays invisible and is skipped: with the shirt on, a boy can lift the trousers, while the
    // shoes wait for entry 2.
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* hanging = clothSprite[k - 1];
        if (!hanging->getBoundingBox().containsPoint(touchPoint) || !hanging->isVisible() ||
            clothEnabled[k - 1] != 1) {
            continue;
        }
        hideUi();
        TapSound();
        hintLayer->HideHint();
        draggedCloth = k;
        hanging->setVisible(false);
        clothDrag[k - 1]->setVisible(true);
        clothDrag[k - 1]->setPosition(touchPoint);
        break;
    }
    return true;
}

void CupboardView::onTouchesMoved(engine::Touch*, engine::Event*) {
    const int k = draggedCloth;
    if (k <= 0) {
        return;
    }
    clothDrag[k - 1]->setPosition(touchPoint);
    // Only the picture is lifted; the drop test still uses the finger. With the finger at y 40 the
    // shoes are placed at y 100, yet they count as inside their area of y 21 to 51.
    if (k == 3) {
        clothDrag[k - 1]->setPosition(touchPoint.x, touchPoint.y + kShoesLift);
    }
    // The piece goes on while the finger is still down. `putOn` clears `draggedCloth`, so later
    // moves of the same touch return early and the piece counts once.
    if (kPieces[k].dropArea.containsPoint(touchPoint)) {
        putOn(k);
    }
}

void CupboardView::putOn(int k) {
    ++wornCount;
    clothEnabled[k] = 1;
    // A girl's next piece is number 3, so entry 2 must open along with entry 1.
    if (isGirl() && k == 1) {
        clothEnabled[2] = 1;
    }
    showUi();

    const SlotSwap& swap = isGirl() ? kGirlSwaps[k] : kBoySwaps[k];
    for (const char* slot : swap.show) {
        ShowSlot(frontSkeleton, slot);
    }
    for (const char* slot : swap.hide) {
        HideSlot(frontSkeleton, slot);
    }

    clothDrag[k - 1]->setVisible(false);
    draggedCloth = 0;
    Appreciation();
    particleLayer->ResetParticle(false, kPieces[k].burst, 0.1f);
    // A check still pending (trousers, then shoes within a second) keeps its time: no second one.
    scheduleOnce(unlessLeaving([this] { Done_check(); }), kPieces[k].checkAfter, "Done_check");
}

void CupboardView::onTouchesEnded(engine::Touch*, engine::Event*) {
    const int k = draggedCloth;
    if (k <= 0) {
        return;
    }
    // Reached only when the piece missed its area, since `putOn` has otherwise emptied the hand
    // already.
    clothSprite[k - 1]->setVisible(true);
    clothDrag[k - 1]->setVisible(false);
    draggedCloth = 0;
    showUi();
    if (wornCount == 0) {
        showFirstHint();
    }
}

// -- timed steps ---------------------------------------------------------------

void CupboardView::Appreciation() {
    // The mask keeps the two lowest bits, an index of 0 to 3, so it fits only a list of exactly
    // four clips.
    playEffectOnce(kPraise[arc4random() & 3u]);
}

void CupboardView::Done_check() {
    // Checks made before the outfit is complete end here: shirt and trousers give a boy 2, below
    // the 3 he needs.
    if (wornCount < (isGirl() ? 2 : 3)) {
        return;
    }
    playEffectOnce(isGirl() ? "she is ready for the school.mp3" : "He is Ready for the School.mp3");
    Isclothonce = 1;
    // The door is shut after 2.0 + 0.8 = 2.8 s, just before `redirect` at 3.0 s. A longer delay or
    // slide must move that time too, or the scene pops with the door still moving.
    cupboardDoor->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::MoveTo::create(0.8f, kDoorShut)));
    background->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                                   SoundAction::create("cupboard close.mp3", 0.65f, 0)));
    particleLayer->ResetParticle(true, engine::Vec2{0.0f, 0.0f}, 0.5f);
    scheduleOnce(unlessLeaving([this] { redirect(); }), 3.0f, "redirect");
}

void CupboardView::redirect() {
    IsPushPop = true;
    popSceneOnce();
}

void CupboardView::hideUi() {
    commonLayer->setVisible(false);
}

void CupboardView::showUi() {
    commonLayer->setVisible(true);
}
