/*
 * Builds the bedroom, moves the child through it on timed walks and resumes the story after each
 * pushed scene. Three skeleton figures of the same child (asleep, front, side) exist from the
 * start, and the code swaps them by opacity. A tap on the wardrobe or the arrow starts a walk,
 * which schedules the redirect to the next scene; a tap on the bag pushes its scene directly. When
 * a pushed scene pops, update() sees IsPushPop, and the progress flags pick the handler that sets
 * the room up for the next step. Those flags are shared with the other scenes, which have to set
 * them before they pop.
 */
#include "home/Badview.h"

#include <string>

#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "home/BadzoomView.h"
#include "home/Bagview.h"
#include "home/BathroomMainview.h"
#include "home/ChildFigure.h"
#include "home/CupboardView.h"
#include "home/Kitchenview.h"
#include "home/WalkSteps.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SetAnimation.h"

// perFrameUpdate matters here: update() is the one place that notices a popped scene, and without
// it the room would stay as it was before the push.
const SceneSetup Badview::setup{
    .className = "Badview",
    .background = "Badview_bg.png",
    .commonLayerZ = 100,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr int kHintZ = 50;
constexpr float kMenuButtonRest = 3.0f;
constexpr float kAlarmAfter = 3.0f;
// Each redirect delay is at least as long as its walk, so the scene changes after the child has
// arrived: 6.5 s here against 2 s forward plus 4 s sideways, 5.6 s against 5.5 s for the wardrobe,
// and 5.5 s against 5.5 s for the kitchen. Change a walk and its delay together.
constexpr float kBathroomAfter = 6.5f;
constexpr float kWardrobeAfter = 5.6f;
constexpr float kKitchenAfter = 5.5f;
constexpr int kSteps = 6;
// The side figure faces right with this value as its scaleX and left with the negated value.
constexpr float kFigureScale = 0.52f;

// Hidden on a girl's side figure while she wears her night clothes; dress() shows three of them
// again and keeps CHADDI_F hidden.
const char* const kGirlSideUniform[] = {"Girl_Dress", "CHADDI_F", "SHOE_f", "sit_leg"};
// Hidden on the front figure at the start; dress() later shows the first two again by name.
const char* const kBareFrontSlots[] = {"Character/L_Leg", "Character/R_Lef", "face-bubble",
                                       "face-dirt",       "Teeth_foam",      "foam",
                                       "foam2",           "foam3",           "foam4"};

}  // namespace

// -- creation ------------------------------------------------------------------

void Badview::addOverlays() {
    // The base call comes first so that commonLayer is ready for the check below; without that
    // layer the button lock is skipped.
    GameScene::addOverlays();
    if (commonLayer != nullptr) {
        lockFor(commonLayer->menuButton, kMenuButtonRest);
    }
    wardrobeHint = HintAnimation::create();
    addChild(wardrobeHint, kHintZ);
    bagHint = HintAnimation::create();
    addChild(bagHint, kHintZ);
}

void Badview::Create_Background() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    createSprite(this, "Badview_back-bg.png", window.width / 2.0f, window.height / 2.0f, 0);
    cloud = createSprite(this, "roadview_cloud-1.png", 495.0f, 529.0f, 0);
    // The first pass covers 595 points in 13 s, from x = 495 to -100. The 0 s move then puts the
    // cloud at x = 1000, so later passes cover 1100 points in the same 13 s and look faster.
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(13.0f, {-100.0f, 529.0f}), engine::MoveTo::create(0.0f, {1000.0f, 529.0f}))));
    GameScene::Create_Background();
}

void Badview::Create_PlayArea() {
    // Has to be set before createSkeletons() and hideNightSlots(), which choose skeletons and
    // slots by it.
    character = checkedCharacter();
    const float w = static_cast<float>(I5_Width);

    // Pictures with 2 * w move with I5_Width, the others stay put. The wardrobe hint in
    // backFromBath() adds the same shift, so the two must change together.
    wardrobe = createSprite(this, "Badview_cupstore.png", 783.0f + 2.0f * w, 416.0f, 1);
    createSprite(this, "Badview_ball.png", 751.0f + 2.0f * w, 89.0f, 1);
    createSprite(this, "Badview_flower-pot.png", 977.0f + 2.0f * w, 88.0f, 1);
    createSprite(this, "Badview_table.png", 518.0f, 292.0f, 1);
    createSprite(this, "Badview_frame.png", 250.0f, 583.0f, 1);
    createSprite(this, "Badview_chair.png", 502.0f, 279.0f, 1);
    smallClock = createSprite(this, "badview_clock-small.png", 426.0f, 406.0f, 1);
    bag = createSprite(this, "Badview_bag.png", 562.0f, 414.0f, 1);
    objectsTable = createSprite(this, "Badview_objectstable.png", 503.0f, 382.0f, 1);
    createSprite(this, "Badview_bad.png", 220.0f, 278.0f, 1);
    // The order matters: this call creates the arrow animated below and the figures
    // hideNightSlots() works on. The bed picture is added before it, so the sleeper with the same
    // z is drawn on top of the bed.
    createSkeletons();
    hideNightSlots();

    // The two moves cancel out, so the arrow sways 15 points to the left and back every 0.6 s
    // without drifting.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, {-15.0f, 0.0f}), engine::MoveBy::create(0.3f, {15.0f, 0.0f}))));
    arrow->setVisible(false);

    // 0 means the alarm is still to come. wakeUp() also puts the flag back to 0, so a room built
    // anew after that starts with the alarm again.
    if (Is_alarm_stop == 0) {
        scheduleOnce(unlessLeaving([this] { zoom_redirect(); }), kAlarmAfter, "zoom_redirect");
    }
}

void Badview::createSkeletons() {
    const float w = static_cast<float>(I5_Width);

    sleepingSkeleton = createChild(this, sleepingSkeletonName(character), 0.3f, {290.0f, 266.0f}, 1);
    sleepingSkeleton->setRotation(-75.0f);
    sleepingSkeleton->setAnimation(kIdleTrack, "Sleep", true);
    HideSlot(sleepingSkeleton, "DW_Leg");
    HideSlot(sleepingSkeleton, "UP_Leg");
    // Added after the sleeper with the same z, so it is drawn over the child.
    createSprite(this, "Badview_top.png", 199.0f, 263.0f, 1);

    arrow = createSprite(this, "Common_Arrow.png", 105.0f - 2.0f * w, 235.0f, 3);

    frontSkeleton = createChild(this, frontSkeletonName(character), 0.55f, {427.0f, 76.0f}, 2);
    frontSkeleton->setAnimation(kIdleTrack, "Idle", true);
    // The figure is hidden by opacity, and its shadow is a separate sprite with an opacity of its
    // own, so a switch between the standing figures has to set both.
    frontSkeleton->setOpacity(0);
    frontShadow = createSprite(frontSkeleton, "Common_Shadow.png", -26.0f, 167.0f, -1);
    frontShadow->setScale(1.2f);
    frontShadow->setOpacity(0);

    sideSkeleton = createChild(this, sideSkeletonName(character), kFigureScale, {409.0f, 19.0f}, 2);
    // Replaces the scaleX from createChild() to mirror the figure, so it faces left for the walk
    // to the bathroom.
    sideSkeleton->setScaleX(-kFigureScale);
    sideSkeleton->setOpacity(0);
    sideShadow = createSprite(sideSkeleton, "Common_Shadow.png", 19.0f, 43.0f, -1);
    sideShadow->setScale(1.2f);
    sideShadow->setOpacity(0);
}

// Both standing figures start in their night clothes, without the uniform.
void Badview::hideNightSlots() {
    HideSlot(sideSkeleton, "bag");
    HideSlot(sideSkeleton, "patta");
    HideSlot(frontSkeleton, "wash-basin-1");
    hideUniform(frontSkeleton, character);
    if (isGirl(character)) {
        for (const char* slot : kGirlSideUniform) {
            HideSlot(sideSkeleton, slot);
        }
    }
    for (const char* slot : kBareFrontSlots) {
        HideSlot(frontSkeleton, slot);
    }
    HideSlotSubStr(frontSkeleton, "Bag");
    HideSlot(frontSkeleton, "Character/L_Leg_WO_Shoes");
    HideSlot(frontSkeleton, "Character/R_Leg_WO_Shoes");
}

// -- taps ----------------------------------------------------------------------

bool Badview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The branches exclude each other, so one touch starts at most one action. The flags keep the
    // order of the morning: the bag answers once the child is dressed, the wardrobe once the bath
    // is done. markUsed() stops a second tap from starting the same walk or push again.
    if (hits(bag, touchPoint) && Isclothonce == 1 && isUnused(bag)) {
        markUsed(bag);
        TapSound();
        bagHint->HideHint();
        pushSceneOnce(Bagview::createScene());
    } else if (hits(wardrobe, touchPoint) && Is_bathComplete == 1 && isUnused(wardrobe)) {
        markUsed(wardrobe);
        wardrobeHint->HideHint();
        TapSound();
        walkToWardrobe();
    } else if (hits(arrow, touchPoint) && arrow->isVisible()) {
        TapSound();
        arrow->setVisible(false);
        // The arrow is shown twice, after waking and after packing. Isclothonce tells the two
        // apart: while it is 0 the child is still in night clothes and goes to the bathroom.
        if (Isclothonce == 0) {
            walkOutToBathroom();
        } else {
            walkOutToKitchen();
        }
    }
    return true;
}

// -- walks ---------------------------------------------------------------------

// The background runs the footsteps, so the back key rests until they end.
void Badview::startFootsteps() {
    background->runAction(footsteps(1.0f, kSteps));
}

// Starts where backFromBath() placed the child, at (108, 56) and already facing right. The move,
// the step animation and the footsteps run side by side, and the redirect follows 0.1 s after the
// move ends.
void Badview::walkToWardrobe() {
    sideSkeleton->clearTracks();
    sideSkeleton->runAction(engine::MoveTo::create(5.5f, {550.0f, 190.0f}));
    sideSkeleton->runAction(walkSteps(sideSkeleton, kSteps));
    startFootsteps();
    scheduleOnce(unlessLeaving([this] { cupboard_redirect(); }), kWardrobeAfter, "cupboard_redirect");
}

// Two figures share this walk. The front figure comes forward for 2 s and vanishes; the side
// figure then appears and takes 4 s from x = 409 to -250. The 2 s delays below must equal the
// first move, or both figures or neither would show for a while.
void Badview::walkOutToBathroom() {
    frontSkeleton->setAnimation(kIdleTrack, "Nd_Walk_Eb", true);
    // A FadeTo of 0 s works as a switch inside a sequence: the figure disappears the moment the
    // move ends.
    frontSkeleton->runAction(engine::Sequence::create(engine::MoveTo::create(2.0f, {427.0f, -45.0f}),
                                                      engine::FadeTo::create(0.0f, 0)));
    frontShadow->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeTo::create(0.0f, 0)));
    sideSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                                     engine::FadeTo::create(0.0f, 255),
                                                     engine::MoveTo::create(4.0f, {-250.0f, 19.0f})));
    sideShadow->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeTo::create(0.0f, 255)));
    // Runs beside the sequence that shows and moves the figure, after the same 2 s wait.
    // Walk_Step_1 plays once, and Walk_Step_2 is queued behind it to loop for the rest of the way.
    sideSkeleton->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), SetAnimation::create(sideSkeleton, "Walk_Step_1", false),
        AddAnimation::create(sideSkeleton, "Walk_Step_2", true)));
    scheduleOnce(unlessLeaving([this] { kitchenview_redirect(); }), kBathroomAfter, "kitchenview_redirect");
    startFootsteps();
}

// dress() left the front figure at (715, 80). The side figure is put on the same spot and takes
// over at once, so the child does not seem to jump.
void Badview::walkOutToKitchen() {
    sideShadow->setOpacity(255);
    frontShadow->setOpacity(0);
    frontSkeleton->setOpacity(0);
    sideSkeleton->setOpacity(255);
    sideSkeleton->setPosition(715.0f, 80.0f);
    sideSkeleton->runAction(engine::MoveTo::create(5.5f, {-250.0f, 19.0f}));
    sideSkeleton->runAction(
        engine::Sequence::create(SetAnimation::create(sideSkeleton, "Walk_Step_1_S", false),
                                 AddAnimation::create(sideSkeleton, "Walk_Step_2_S", true)));
    startFootsteps();
    // backFromBath() turned the figure to the right for the wardrobe; this way out leads left.
    sideSkeleton->setScaleX(-kFigureScale);
    scheduleOnce(unlessLeaving([this] { kitchenview_redirect(); }), kKitchenAfter, "kitchenview_redirect");
}

// -- navigation ----------------------------------------------------------------

void Badview::zoom_redirect() {
    pushSceneOnce(BadzoomView::createScene());
}

void Badview::cupboard_redirect() {
    pushSceneOnce(CupboardView::createScene());
}

void Badview::kitchenview_redirect() {
    // Both walks out end here, and Is_bagonce decides the destination, not the walk. A push keeps
    // this room waiting below the bathroom so the child can come back to it; the replace gives the
    // room up.
    if (Is_bagonce == 0) {
        pushSceneOnce(BathroomMainview::createScene());
    } else {
        replaceSceneOnce(Kitchenview::createScene());
    }
}

// -- per frame -----------------------------------------------------------------

void Badview::update(float delta) {
    GameScene::update(delta);
    // Each handler below clears IsPushPop, so a pop is handled once and the frames in between stop
    // here.
    if (!IsPushPop) {
        return;
    }
    // Separate checks in one frame: after each pop exactly one matches in the morning's order.
    if (Is_alarm_stop == 1) {
        wakeUp();
    }
    // After the bathroom, Is_bathComplete is 1 and Isclothonce is 0, so this check matches. Once
    // Isclothonce is 1 it fails and dress() runs instead; once Is_bagonce is 1, dress() is shut
    // out too and packed() is left.
    if (Is_bathComplete != 0 && Isclothonce == 0) {
        backFromBath();
    }
    if (Isclothonce == 1 && Is_bagonce == 0) {
        dress();
    }
    if (Is_bagonce == 1) {
        packed();
    }
}

void Badview::wakeUp() {
    IsPushPop = false;
    // Without this reset a later pop, such as the one after the bath, would run this handler again
    // and bring back the front figure and the arrow.
    Is_alarm_stop = 0;
    arrow->setVisible(true);
    sleepingSkeleton->setOpacity(0);
    frontSkeleton->setOpacity(255);
    frontShadow->setOpacity(255);
}

void Badview::backFromBath() {
    IsPushPop = false;
    smallClock->setTexture("Badview_clock.png");
    // The leftover walk animation and actions go first, so that nothing competes with the pose and
    // position set below.
    sideSkeleton->clearTracks();
    sideSkeleton->stopAllActions();
    sideSkeleton->setAnimation(kIdleTrack, "Idle_N", false);
    // Undoes the mirroring from the walk out: the child now faces right, towards the wardrobe.
    sideSkeleton->setScaleX(kFigureScale);
    sideSkeleton->setPosition(108.0f, 56.0f);
    wardrobeHint->ShowTapHintHand({660.0f * POSX + 2.0f * static_cast<float>(I5_Width), 445.0f * POSY}, 0.0f,
                                  0.5f);
}

// Swaps the side figure, which walked to the wardrobe, for the front figure, and dresses both. A
// girl's side figure changes its slots while transparent and is next seen in walkOutToKitchen().
void Badview::dress() {
    IsPushPop = false;
    hideNightClothes(frontSkeleton);
    sideShadow->setOpacity(0);
    frontShadow->setOpacity(255);
    sideSkeleton->setOpacity(0);
    frontSkeleton->setOpacity(255);
    frontSkeleton->setPosition(715.0f, 80.0f);
    bagHint->ShowTapHintHand({561.0f * POSX, 409.0f * POSY}, 0.0f, 0.7f);
    frontSkeleton->clearTracks();
    frontSkeleton->setAnimation(kIdleTrack, "Idle", true);
    showUniform(frontSkeleton, character);
    if (isGirl(character)) {
        for (const char* slot : {"Girl_Dress", "SHOE_f", "sit_leg"}) {
            ShowSlot(sideSkeleton, slot);
        }
        for (const char* slot : {"N_Shirt_Corle", "Down_Slivs", "Up_Slivs", "N_Shirt", "CHADDI_F"}) {
            HideSlot(sideSkeleton, slot);
        }
    }
    ShowSlot(frontSkeleton, "Character/L_Leg");
    ShowSlot(frontSkeleton, "Character/R_Lef");
}

// The bag could be tapped only with Isclothonce at 1, so the arrow shown here leads to the
// kitchen.
void Badview::packed() {
    IsPushPop = false;
    objectsTable->setVisible(false);
    arrow->setVisible(true);
}
