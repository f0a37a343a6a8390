/*
 * Plays two timed walks on one stage, with breakfast between them. Two figures share the child's
 * part: the side view walks, the front view sits, and instant fades swap them. A tap on the chair
 * starts the walk in, after which `redirect` pushes the close-up and the kitchen waits below it
 * with its state. `update` watches `IsEatOnce` and starts `backFromBreakfast`, the walk out that
 * ends in `redirect_road`. Actions and scheduled calls run side by side and are matched only by
 * their delays, so changing one time means checking the others.
 */
#include "home/Kitchenview.h"

#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "home/Kitchenzoom.h"
#include "home/WalkSteps.h"
#include "school/Roadview.h"
#include "school/SchoolFigures.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Kitchenview::setup{
    .className = "Kitchenview",
    .background = "Kitchenview_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 100,
    .particleLayerZ = 100,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup10,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kSideScale = 0.52f;
const engine::Vec2 kBySeat{310.0f, 10.0f};

// The kitchen's fixed pictures, in the order they are laid (among equal z a later one is on top).
const RoomPicture kBeforeChair[] = {
    {"Kitchenview_carpet.png", 561, 119, 1},  {"Kitchenview_table.png", 346, 71, 3},
    {"Kitchenview_freeze.png", 821, 358, 1},  {"Kitchenview_flowerpot.png", 947, 184, 1},
    {"Kitchenview_object1.png", 409, 581, 1}, {"Kitchenview_gandy.png", 426, 320, 1},
};
const RoomPicture kAfterChair[] = {
    {"Kitchenview_plate-shadow.png", 183, 390, 1}, {"Kitchenview_plate.png", 183, 398, 1},
    {"Kitchenview_object2.png", 479, 450, 1},      {"Kitchenview_jar-1.png", 412, 425, 1},
    {"Kitchenview_jar-2.png", 361, 407, 1},        {"Kitchenview_jar-3.png", 332, 411, 1},
    {"Kitchenview_jar-4.png", 303, 424, 1},        {"Kitchenview_jar-5.png", 470, 409, 1},
};
const RoomPicture kKnivesAndFood[] = {
    {"Kitchenview_knife-1.png", 510, 370, 1},
    {"Kitchenview_food1.png", 333, 124, 4},
    {"Kitchenview_knife-2.png", 477, 373, 1},
    {"Kitchenview_food2.png", 393, 116, 4},
};
const RoomPicture kOnTable[] = {
    {"table-bowl.png", 239, 118, 3},
    {"Kitchenview_table-plate.png", 365, 111, 3},
};

// Left of the screen, where the child comes from and goes back to.
engine::Vec2 offStage() {
    // Worked out at each call from `I5_Width`; a value of 50 gives x = -(50 + 50) * 2 = -200.
    return {-(50.0f + static_cast<float>(I5_Width)) * 2.0f, 10.0f};
}

}  // namespace

void Kitchenview::Start_Vocal() {
    playEffectOnce("You should never miss your Breakfast.mp3");
}

// -- play area -----------------------------------------------------------------

void Kitchenview::Create_PlayArea() {
    createPictures(this, kBeforeChair);
    // Created apart from the lists because the touch handler needs its sprite; its place between
    // them keeps its drawing order.
    chair = createSprite(this, "Kitchenview_chair.png", 372.0f, 110.0f, 1);
    createPictures(this, kAfterChair);
    int food = 1;
    for (const RoomPicture& picture : kKnivesAndFood) {
        engine::Sprite* sprite = createSprite(this, picture.file, picture.x, picture.y, picture.z);
        // A z of 4 marks the food; the knives have 1. The foods land in entries 1 and 2, which
        // `backFromBreakfast` clears, and entry 0 stays null. Another picture at z 4 would be
        // counted as food.
        if (picture.z == 4) {
            tableFood[food++] = sprite;
        }
    }
    createPictures(this, kOnTable);

    const int character = checkedCharacter();
    sideSkeleton = createChild(this, sideSkeletonName(character), kSideScale, offStage(), 2);
    sideSkeleton->setAnimation(kIdleTrack, "Walk_Step_2_S", true);
    frontSkeleton = createChild(this, frontSkeletonName(character), 0.55f, {390.0f, -95.0f}, 2);
    frontSkeleton->setAnimation(kIdleTrack, "Idle", true);
    // Present from the start but transparent, until the walk in has ended.
    frontSkeleton->setOpacity(0);

    sideShadow = createSprite(sideSkeleton, "Common_Shadow.png", 19.0f, 43.0f, -1);
    sideShadow->setScale(1.2f);

    dressForTheDay(frontSkeleton);
    HideSlot(sideSkeleton, "bag");
    HideSlot(sideSkeleton, "patta");
    if (character >= 3) {
        hideGirlNightClothes(sideSkeleton);
        HideSlot(sideSkeleton, "CHADDI_F");
    }

    hintLayer->ShowTapHintHand(engine::Vec2{376.0f, 190.0f}, 0.0f, 0.5f);
}

// -- touches -------------------------------------------------------------------

bool Kitchenview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // Without the used mark a second tap would start another walk on top of the first.
    if (!chair->getBoundingBox().containsPoint(touchPoint) || !isUnused(chair)) {
        return true;
    }
    TapSound();
    markUsed(chair);
    hintLayer->HideHint();

    // The walk ends after 1 + 3 = 4 s; the side figure then vanishes at the moment the front
    // figure, waiting 4 s, appears. The push follows at 5 s, leaving the child seated for one
    // second.
    sideSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                     engine::MoveTo::create(3.0f, kBySeat),
                                                     engine::FadeTo::create(0.0f, 0)));
    frontSkeleton->runAction(
        engine::Sequence::create(engine::DelayTime::create(4.0f), engine::FadeTo::create(0.0f, 255)));
    runFootsteps();
    // A bare delay changes nothing itself; it keeps an action running on the button for 4.5 s.
    commonLayer->menuButton->runAction(engine::DelayTime::create(4.5f));
    scheduleOnce(unlessLeaving([this] { redirect(); }), 5.0f, "redirect");
    return true;
}

// The background runs the footsteps, so the back key rests until they end.
void Kitchenview::runFootsteps() {
    background->runAction(footsteps(1.0f, 3));
}

// -- timed steps ---------------------------------------------------------------

void Kitchenview::redirect() {
    pushSceneOnce(Kitchenzoom::createScene());
}

void Kitchenview::redirect_road() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Roadview::createScene()));
}

// -- per frame -----------------------------------------------------------------

void Kitchenview::update(float delta) {
    GameScene::update(delta);
    // The flag is raised before the walk out starts, so the walk is not restarted in later frames
    // while `IsEatOnce` stays 1.
    if (!m_breakfastSeen && IsEatOnce == 1) {
        m_breakfastSeen = true;
        backFromBreakfast();
    }
}

void Kitchenview::backFromBreakfast() {
    for (int k = 1; k <= 2; ++k) {
        tableFood[k]->setScale(0.0f);
    }
    // The negative x scale mirrors the figure for the way back to the left; sharing `kSideScale`
    // with the creation keeps its size.
    sideSkeleton->setScaleX(-kSideScale);
    frontSkeleton->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeTo::create(0.0f, 0)));
    // The side figure replaces the front one at 1 s and is off the screen at 4 s, a second before
    // `redirect_road`.
    sideSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                     engine::FadeTo::create(0.0f, 255),
                                                     engine::MoveTo::create(3.0f, offStage())));
    // Runs alongside the sequence above, with the same 1 s delay so that the steps begin with the
    // movement: one step once, then the looping walk.
    sideSkeleton->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), SetAnimation::create(sideSkeleton, "Walk_Step_1_S", false),
        AddAnimation::create(sideSkeleton, "Walk_Step_2_S", true)));
    scheduleOnce(unlessLeaving([this] { redirect_road(); }), 5.0f, "redirect_road");
    playEffectOnce("Breakfast is over.mp3");
    runFootsteps();
}
