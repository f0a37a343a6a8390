/*
 * Feeds the child by a drag that three touch handlers share through `dragging` and `bitten`. A
 * touch on the plate's snack swaps it for the bite picture, moves carry the bite and test it
 * against the mouth bone, and a lift swaps the pictures back. When the bite meets the mouth, `eat`
 * ends the drag itself, so the later lift changes nothing, and raises `Is_canteenEatDone`, which
 * `Canteenview::update` reads to start the walk out. From there timers and actions alone lead
 * through crumbs and praise to the pop.
 */
#include "school/CanteenEatView.h"

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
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

std::string char_name2[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup CanteenEatView::setup{
    .className = "CanteenEatView",
    .background = "canteen_eat_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .overlaysBeforePurge = true,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup6,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr const char* kMouthBone = "Face/Ohh_Lip";
constexpr engine::Vec2 kParked{100000, 100000};
constexpr engine::Vec2 kIntoTheMouth{542, 412};
// Added to the finger's y while the bite is moved, so the picture stays clear of the finger: a
// touch at y 300 puts the bite's anchor at 350.
constexpr float kBiteRaise = 50.0f;

constexpr RoomPicture kDecorations[] = {
    {"canteen_eat_Fridge.png", 219, 509, 1},
    {"canteen_eat_chair.png", 538, 289, 1},
    {"canteen_eat_Table-Shadow.png", 539, 1, 1},
    {"canteen_eat_table.png", 532, 136, 3},
};

}  // namespace

// -- creation ------------------------------------------------------------------

void CanteenEatView::Create_PlayArea() {
    createPictures(this, kDecorations);
    player = createChild(this, frontSkeletonName(checkedCharacter()), 0.85f, {567, -25}, 2);
    player->setAnimation(kIdleTrack, "Idle", true);
    idleCharacters.push_back(playerIdle(player, playerVoice(char_name2)));
    dressForTheDay(player);
    HideSlot(player, "Teeth_foam");

    plate = createSprite(this, "Canteenview_eat_plate.png", 538, 282, 3);
    // With snack 0 both `snackOnPlate` and `bite` stay null, so `bite` may be used only once a
    // drag has begun.
    if (const int snack = checkedFoodSelect("CanteenEatView", "the snack and its bite"); snack != 0) {
        snackOnPlate = createSprite(this, snackPicture("Canteenview_onplate", snack), 540, 283, 4);
        bite = createSprite(this, snackPicture("Canteenmovefood", snack), kParked, 4);
        bite->setAnchorPoint({0.5f, 0.1f});
    }
    startDragHint();
    schedule(&GameScene::randomAnimation);
}

void CanteenEatView::startDragHint() {
    hintLayer->OneWayHintAnimation(0.5f, 525, 270, 525, 410, -1, 1.5f);
}

void CanteenEatView::showUi() {
    commonLayer->setVisible(true);
}

void CanteenEatView::hideUi() {
    commonLayer->setVisible(false);
}

// -- the drag --------------------------------------------------------------------

bool CanteenEatView::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (bitten || !hits(snackOnPlate, touchPoint)) {
        return true;
    }
    TapSound();
    dragging = true;
    hideUi();
    hintLayer->HideHint();
    snackOnPlate->setVisible(false);
    bite->setVisible(true);
    bite->setPosition(touchPoint);
    return true;
}

// The test asks whether the mouth point lies in the bite's bounding box, so the finger itself need
// not reach the mouth. The bone is looked up again on each move of a drag because the running
// animation can shift it.
void CanteenEatView::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (!dragging) {
        return;
    }
    bite->setPosition(touchPoint.x, touchPoint.y + kBiteRaise);
    // The bone is read in the skeleton's own space; the bite's box is in the scene's.
    mouthPoint = convertToNodeSpace(player->convertToWorldSpace(player->getBoneWorldPosition(kMouthBone)));
    if (bite->getBoundingBox().containsPoint(mouthPoint)) {
        eat();
    }
}

// Clearing `dragging` makes the coming `onTouchesEnded` return early; otherwise it would put the
// snack back on the plate. `bitten` then refuses new drags until the pop.
void CanteenEatView::eat() {
    showUi();
    Is_canteenEatDone = 1;
    player->setAnimation(kIdleTrack, "Eating", false);
    player->addAnimation(kIdleTrack, "Laugh", false, 0.0f);
    bite->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.0f),
                                                       engine::MoveTo::create(0.5f, kIntoTheMouth)),
                                 engine::CallFunc::create([this] { food_particle(); })));
    dragging = false;
    bitten = true;
    Touch_Method(1.0f);
    // Leaves room for the whole chain: the bite shrinks for 0.5 s, crumbs follow at once, the
    // praise starts 2 s later at 2.5 s, and the pop comes 1.5 s after that.
    scheduleOnce(unlessLeaving([this] { Redirect_main(); }), 4.0f, "Redirect_main");
}

void CanteenEatView::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (!dragging) {
        return;
    }
    // Lifted (or cancelled) before the mouth: the snack goes back on the plate.
    showUi();
    snackOnPlate->setVisible(true);
    bite->setVisible(false);
    dragging = false;
    startDragHint();
}

// -- after the bite --------------------------------------------------------------

void CanteenEatView::food_particle() {
    engine::ParticleSystem* crumbs = AddParticle(this, "eatingCrumbs.plist", {541, 429}, false, false, 0);
    crumbs->setLocalZOrder(10);
    scheduleOnce([this](float) { Appreciation(); }, 2.0f, "Appreciation");
}

void CanteenEatView::Appreciation() {
    const char* praise = (arc4random() & 1u) == 0 ? "Ammm,Yummy.mp3" : "Delicious.mp3";
    playEffectOnce(praise);
}

void CanteenEatView::Redirect_main() {
    popSceneOnce();
}
