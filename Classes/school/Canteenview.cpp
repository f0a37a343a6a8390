/*
 * Builds the canteen hall and drives the meal with timers and two flags polled each frame.
 * `createFigures` starts the walk in and the timer that pushes the counter; after that `update`
 * starts `carryTheTray` or `walkOut` when a pushed scene has set its flag. The child is two
 * skeletons, one walking and one seated, and opacity decides which is seen. `carryTheTray`
 * switches the per-frame update off, and `Eatview_redirect` must switch it on again before the
 * close-up opens, or the walk out would not start.
 */
#include "school/Canteenview.h"

#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "home/WalkSteps.h"
#include "playground/PlayGround_Main.h"
#include "school/CanteenCornerview.h"
#include "school/CanteenEatView.h"
#include "school/CanteenMeal.h"
#include "school/SchoolFigures.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Canteenview::setup{
    .className = "Canteenview",
    .background = "CanteenMain_bg.png",
    .commonLayerZ = 100,
    .perFrameUpdate = true,
    .startVocalDelay = 1.0f,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup7,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kRoundFadeSeconds = 1.0f;
// The walk in waits 1 s and moves for 5 s, so the counter opens 0.1 s after the child arrives.
constexpr float kCounterAfter = 6.1f;
// Leaves 1 s at the table, since the tray walk takes `kToTheTable`, 3 s.
constexpr float kCloseUpAfter = 4.0f;
// The child stands up at 0.7 s and walks for 3 s, so the walk ends at 3.7 s, 0.3 s before the
// scene change starts.
constexpr float kPlaygroundAfter = 4.0f;
constexpr float kToTheTable = 3.0f;
constexpr float kStandsUp = 0.7f;
constexpr engine::Vec2 kStart{454, 455};

// Shifts by twice `I5_Width`, so 0 leaves x as it is; with 40, say, the chef's 814 would become
// 894.
float nearRight(float x) {
    return x + 2.0f * static_cast<float>(I5_Width);
}

struct Picture {
    const char* file;
    float x;
    float y;
    int z;
    // Moved right by twice `I5_Width`, with the serving corner.
    bool nearRightEdge;
};
constexpr Picture kDecorations[] = {
    {"CanteenMain_corner.png", 830, 316, 2, true},      {"CanteenMain_object-2.png", 757, 553, 1, true},
    {"CanteenMain_freeze.png", 218, 331, 1, false},     {"CanteenMain_jar-stand.png", 937, 381, 1, true},
    {"CanteenMain_tea machine.png", 673, 401, 2, true},
};
constexpr engine::Vec2 kJars[7] = {{},         {934, 291}, {989, 298}, {925, 431},
                                   {891, 647}, {840, 641}, {794, 642}};

// Besides her night clothes, a walking girl goes without her shorts here.
constexpr const char* kGirlShorts = "CHADDI_F";
// Tray slots: "1" is the tray, "2" to "5" hold snacks 1 to 4.
const char* const kTraySnacks[5] = {"", "2", "3", "4", "5"};

const std::vector<std::string> kPupilReactions = {"Sit_Idle",     "Sit_Idle_Eb", "Sit_Lipsing", "Sit_Happy",
                                                  "Sit_Happy_Eb", "Sit_Idle_Eb", "Sit_Idle_Eb", "Sit_Happy"};

// Builds one sequence that starts `first`, then adds `middleSteps` copies of `middle` and one
// `last`; 3 middle steps make five clips in all. The sequence waits only for `delay`, not between
// clips, so the skeleton's own queue has to play them in turn. None loops, so the count has to
// suit the length of the move beside it.
engine::Sequence* walkSteps(skeleton::SkeletonNode* body, float delay, const char* first, const char* middle,
                            int middleSteps, const char* last) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0) {
        steps.push_back(engine::DelayTime::create(delay));
    }
    steps.push_back(SetAnimation::create(body, first, false));
    for (int step = 0; step < middleSteps; ++step) {
        steps.push_back(AddAnimation::create(body, middle, false));
    }
    steps.push_back(AddAnimation::create(body, last, false));
    return engine::Sequence::create(steps);
}

}  // namespace

// -- creation ------------------------------------------------------------------

void Canteenview::Create_PlayArea() {
    for (const Picture& picture : kDecorations) {
        createSprite(this, picture.file, picture.nearRightEdge ? nearRight(picture.x) : picture.x, picture.y,
                     picture.z);
    }
    for (int i = 1; i <= 6; ++i) {
        jars[i] = createSprite(this, "CanteenMain_jar-" + std::to_string(i) + ".png", kStart, 2);
    }
    for (int i = 1; i <= 6; ++i) {
        jars[i]->setPosition(nearRight(kJars[i].x), kJars[i].y);
    }
    for (int k = 1; k <= 8; ++k) {
        glasses[k] = createSprite(this, "CanteenMain_glass.png", kStart, 1);
    }
    // The glasses run in a slanting row, each 13 to the right and 7 below the one before: without
    // the shift, glass 1 stands at (937, 418) and glass 8 at (1028, 369).
    for (int k = 1; k <= 8; ++k) {
        const float step = static_cast<float>(k - 1);
        glasses[k]->setPosition(nearRight(937 + 13 * step), 418 - 7 * step);
    }
    createSprite(this, "CanteenMain_pot.png", nearRight(558), 291, 1);
    createSprite(this, "Canteenview_menu.png", nearRight(700), 324, 2);
    createFigures();
}

void Canteenview::createFigures() {
    chef = createChild(this, "character", 0.55f, {nearRight(814), 136}, 1);
    HideSlot(chef, "corner");
    HideSlot(chef, "dish");
    chef->setAnimation(kIdleTrack, "Idle", false);

    pupils = createChild(this, "Canteen_Boy_&_Girl", 0.95f, {nearRight(885), -85}, 4);
    // The negative sign mirrors the pupils; the size repeats the 0.95 given above, so the figure
    // is turned without being stretched.
    pupils->setScaleX(-0.95f);
    pupils->setAnimation(kIdleTrack, "Sit_Idle", false);

    IdleCharacter& eating =
        addIdleCharacter(pupils, kPupilReactions, {"Sit_Idle"}, namedVoice("BoyGirl_%s.mp3"));
    // Finished before the chef is pushed on the next line: if this reference points into
    // `idleCharacters`, growing the list could leave it dangling.
    eating.firstIdleNames = {"Eating_Step_1", "Eating_Step_2"};
    idleCharacters.push_back(chefReactions(chef));

    const int character = checkedCharacter();
    walkingPlayer = createChild(this, sideSkeletonName(character), 0.52f, {-100, 10}, 2);
    walkingPlayer->setAnimation(kIdleTrack, "Idle", false);
    walkIn();
    createSprite(walkingPlayer, "Common_Shadow.png", 19, 43, -1);
    HideSlot(walkingPlayer, "bag");
    HideSlot(walkingPlayer, "patta");
    scheduleOnce(unlessLeaving([this] { Corner_redirect(); }), kCounterAfter, "Corner_redirect");

    createSprite(this, "CanteenMain_chair-3.png", 355, 160, 2);
    plate = createSprite(this, "Canteenview_eat_plate.png", 337, 142, 5);
    plate->setScale(0.5f);
    plate->setVisible(false);

    seatedPlayer = createChild(this, frontSkeletonName(character), 0.55f, {370, -60}, 2);
    seatedPlayer->setAnimation(kIdleTrack, "Idle", true);
    seatedPlayer->setOpacity(0);
    hideMorningClothes(seatedPlayer);
    HideSlotSubStr(seatedPlayer, "Bag");

    createSprite(this, "CanteenMain_table-2.png", 331, 85, 4);
    schedule(&GameScene::randomAnimation);
    if (character == 3 || character == 4) {
        hideGirlNightClothes(walkingPlayer);
        HideSlot(walkingPlayer, kGirlShorts);
    }
}

void Canteenview::walkIn() {
    walkingPlayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                      engine::MoveTo::create(5.0f, {nearRight(612), 162})));
    background->runAction(footsteps(1.0f, 6));
    walkingPlayer->runAction(
        walkSteps(walkingPlayer, 0, "Walk_Step_2_S", "Walk_Step_2_S", 5, "Walk_Step_3_S"));
}

void Canteenview::Start_Vocal() {
    playEffectOnce("It's time for Snacks.mp3");
}

// -- the meal --------------------------------------------------------------------

void Canteenview::update(float delta) {
    GameScene::update(delta);
    if (Is_DishDone == 1) {
        carryTheTray();
    }
    if (Is_canteenEatDone == 1) {
        walkOut();
    }
}

void Canteenview::carryTheTray() {
    // Cleared first, since a flag left at 1 would start the step again as soon as `update` next
    // ran.
    Is_DishDone = 0;
    commonLayer->menuButton->runAction(
        engine::Sequence::create(engine::DelayTime::create(4.0f), engine::Show::create()));
    unscheduleUpdate();

    // Mirrors the figure to face left for the walk to the table. Nothing turns it back, and
    // `walkOut`, which also goes left, relies on that.
    walkingPlayer->setScaleX(-0.52f);
    // A fade of 0 s switches the opacity at once: at 3 s the walking figure vanishes in the same
    // moment as the seated one, the plate and the snack appear.
    walkingPlayer->runAction(engine::Sequence::create(engine::MoveTo::create(kToTheTable, {444, 37}),
                                                      engine::FadeTo::create(0.0f, 0)));
    walkingPlayer->runAction(
        walkSteps(walkingPlayer, 0, "Walk_Step_1_Dish", "Walk_Step_2_Dish", 3, "Walk_Step_3_Dish"));
    background->runAction(footsteps(1.0f, 4));
    seatedPlayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kToTheTable), engine::FadeTo::create(0.0f, 255)));
    scheduleOnce(unlessLeaving([this] { Eatview_redirect(); }), kCloseUpAfter, "Eatview_redirect");
    plate->runAction(
        engine::Sequence::create(engine::DelayTime::create(kToTheTable), engine::Show::create()));

    const int snack = checkedFoodSelect("Canteenview", "the snack on the plate and the tray");
    if (snack != 0) {
        snackOnPlate = createSprite(this, snackPicture("Canteenview_onplate", snack), 338, 142, 5);
        snackOnPlate->setScale(0.5f);
        snackOnPlate->setVisible(false);
        snackOnPlate->runAction(
            engine::Sequence::create(engine::DelayTime::create(kToTheTable), engine::Show::create()));
    }
    // Puts the child in front of the chair and the seated figure (z 2) but behind the table (z 4).
    walkingPlayer->setLocalZOrder(3);
    // Clears all four snacks before the chosen one is shown: snack 3 is slot "4". With snack 0 the
    // tray stays empty.
    for (int i = 1; i <= 4; ++i) {
        HideSlot(walkingPlayer, kTraySnacks[i]);
    }
    if (snack != 0) {
        ShowSlot(walkingPlayer, kTraySnacks[snack]);
    }
}

void Canteenview::walkOut() {
    Is_canteenEatDone = 0;
    // The walking figure is still transparent from `carryTheTray`, so this jump is not seen; it
    // reappears at 0.7 s, when the seated one goes.
    walkingPlayer->setPosition(269, 0);
    seatedPlayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kStandsUp), engine::FadeTo::create(0.0f, 0)));
    walkingPlayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStandsUp), engine::FadeTo::create(0.0f, 255),
        engine::MoveTo::create(3.0f, {-100.0f - 2.0f * static_cast<float>(I5_Width), 110})));
    walkingPlayer->runAction(
        walkSteps(walkingPlayer, kStandsUp, "Walk_Step_1_S", "Walk_Step_2_S", 3, "Walk_Step_3_S"));
    background->runAction(footsteps(1.0f, 4));
    scheduleOnce(unlessLeaving([this] { play_redirect(); }), kPlaygroundAfter, "play_redirect");
    HideSlot(walkingPlayer, "1");
    for (int i = 1; i <= 4; ++i) {
        HideSlot(walkingPlayer, kTraySnacks[i]);
    }
    // Null when the tray step found no valid snack.
    if (snackOnPlate != nullptr) {
        snackOnPlate->setVisible(false);
    }
}

// -- navigation ------------------------------------------------------------------

void Canteenview::Corner_redirect() {
    pushSceneOnce(CanteenCornerview::createScene());
}

void Canteenview::Eatview_redirect() {
    scheduleUpdate();
    pushSceneOnce(CanteenEatView::createScene());
}

// Replaces the hall, because the meal is over; the two pushes above keep the hall and its state
// underneath for the return.
void Canteenview::play_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, PlayGround_Main::createScene()));
}
