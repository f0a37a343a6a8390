/*
 * Plays the ride as a chain of timed steps, each scheduling what follows. Every classmate exists
 * as three figures: one seen from behind that walks to the bus, one from the side that rides in it
 * and one from the front that walks away. At the door one figure turns transparent as the next
 * turns opaque, so the delays in the two tables must agree with the lengths of the moves in board
 * and getOff. The same index k picks a classmate's figures and shadows throughout.
 */
#include "playground/BacktoHome.h"

#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/ZorderLocal.h"

std::string char_name_home[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup BacktoHome::setup{
    .className = "BacktoHome",
    .particleLayerZ = 100,
    .startVocalDelay = 1.5f,
    .backKey = BackKey::Nothing,
};

namespace {

constexpr int kKidTrack = 1;
// The world starts 3072 to the left and the drive brings it to 0, about 307 a second over the 10 s
// scroll.
constexpr engine::Vec2 kSchoolEnd{-3072, 0};
constexpr engine::Vec2 kBusStart{1700, 0};
constexpr engine::Vec2 kBusGone{-1200, 0};
// The rider's door is a place within the bus layer and the walker's is one in the scene, so the
// two differ although they stand for the same door.
constexpr engine::Vec2 kRiderDoor{469, 206};
constexpr engine::Vec2 kWalkerDoor{489, 156};
// Each delay counts from the step that schedules it: 7 + 17 = 24 for the drive and 24 + 11 = 35
// for the stop. The return and the redirect both count from the stop, giving 54 and 57.
constexpr float kBoardingAfter = 7.0f;
constexpr float kBusStartAfter = 17.0f;
constexpr float kBusBreakAfter = 11.0f;
constexpr float kBusReturnAfter = 19.0f;
constexpr float kBurstAfter = 20.0f;
constexpr float kRedirectAfter = 22.0f;
constexpr float kScroll = 10.0f;

// Where the classmates stand at the school end, seen from behind (the second in front of the others).
constexpr engine::Vec2 kWaiting[5] = {{0, 0}, {302, 11}, {581, 11}, {443, 11}, {719, 11}};

// Boarding, counted from 7 s: the walker starts, its shadow hides, the rider shows and takes its seat;
// the rider's walk steps.
struct Boarding {
    int k;
    float walkAfter;
    float shadowAfter;
    float showAfter;
    engine::Vec2 seat;
    float stepsAfter;
};
// showAfter must be walkAfter + 2.5, the length of the walk to the door: 0.5 + 2.5 = 3 for
// classmate 3 and 10 + 2.5 = 12.5 for classmate 1. Sitting down takes 4 s more, so the last is
// seated at 16.5, half a second before the bus starts.
constexpr Boarding kBoarding[] = {
    {3, 0.5f, 3.0f, 3.0f, {846, 213}, 3.0f},
    {4, 4.0f, 4.0f, 6.5f, {868, 200}, 4.0f},
    {2, 7.0f, 7.0f, 9.5f, {690, 207}, 9.5f},
    {1, 10.0f, 10.0f, 12.5f, {667, 209}, 12.5f},
};

// Getting off, counted from 35 s: the rider leaves its seat, the walker shows at the door (its z first,
// 0 for none), walks out of the bottom at `exitX` and takes `walks` more walk steps before idling.
struct GettingOff {
    int k;
    float leaveAfter;
    float showAfter;
    int z;
    float exitX;
    int walks;
};
// showAfter must be leaveAfter + 3, the length of the move from seat to door: 0.5 + 3 = 3.5 for
// classmate 1. The walk out then takes 6 s, so the last is gone at 15 + 6 = 21, one second before
// the redirect.
constexpr GettingOff kGettingOff[] = {
    {1, 0.5f, 3.5f, 0, 356, 4},
    {2, 5.0f, 8.0f, 5, 481, 4},
    {3, 9.0f, 12.0f, 4, 596, 5},
    {4, 12.0f, 15.0f, 3, 730, 6},
};

}  // namespace

// -- creation ------------------------------------------------------------------

void BacktoHome::Create_PlayArea() {
    playAmbience();
    Create_RoadScenery();
    worldLayer->setPosition(kSchoolEnd);

    for (int k = 1; k <= 4; ++k) {
        skeleton::SkeletonNode* walker =
            createKid(Kid::Back, k, this, 0.41f, 0.41f, {3613 * POSX, 308 * POSY}, 3);
        walker->setAnimation(kKidTrack, "Idle", true);
        backShadow[k]->setScale(1.3f);
        skeleton::SkeletonNode* leaving = createKid(Kid::Front, k, this, 0.35f, 0.35f, {493, 166}, 3);
        // The figure waits at the door, transparent, until getOff shows it. Its shadow is switched
        // separately through visibility.
        leaving->setOpacity(0);
        frontShadow[k]->setScale(1.2f);
        frontShadow[k]->setVisible(false);
    }
    for (int k = 1; k <= 4; ++k) {
        // Replaces the shared position that each walker was created with.
        backKid[k]->setPosition(kWaiting[k]);
    }
    backKid[2]->setLocalZOrder(4);

    driveBusIn(kBusStart);
    scheduleOnce(unlessLeaving([this] { character_action(); }), kBoardingAfter, "character_action");
    createSprite(busLayer, "roadview_shad.png", 504, 266, 1);
    engine::Sprite* body = createSprite(busLayer, "road_BusBody.png", 498, 299, 1);
    body->setFlippedX(true);
    for (int k = 1; k <= 4; ++k) {
        // Riders belong to the bus layer, so they travel with the bus and their seats are
        // positions within it.
        skeleton::SkeletonNode* rider = createKid(Kid::Side, k, busLayer, 0.3f, 0.3f, kRiderDoor, 1);
        rider->setOpacity(0);
        rider->setAnimation(kKidTrack, "Idle", true);
    }
    createBus("Postman2", {529 * POSX, 53 * POSY});
    addRiderReactions(char_name_home);
}

void BacktoHome::Start_Vocal() {
    playBusArrival();
    playEffectOnce("It's Time to go Home.mp3");
}

// -- the script ------------------------------------------------------------------

void BacktoHome::character_action() {
    // All four turns are started at once; only their delays put them in order.
    for (const Boarding& turn : kBoarding) {
        board(turn.k, turn.walkAfter, turn.shadowAfter, turn.showAfter, turn.seat, turn.stepsAfter);
    }
    scheduleOnce(unlessLeaving([this] { bus_start(); }), kBusStartAfter, "bus_start");
}

// Swaps the walker for the rider at the door. Several actions run side by side on each figure,
// each with its own leading delay, so a change to one delay may need the same change in the
// others.
void BacktoHome::board(int k, float walkAfter, float shadowAfter, float showAfter, const engine::Vec2& seat,
                       float stepsAfter) {
    skeleton::SkeletonNode* walker = backKid[k];
    walker->clearTracks();
    // Shrinks the walker to 0.3, the rider's scale, so that the size doesn't jump at the swap.
    walker->runAction(
        engine::Sequence::create(engine::DelayTime::create(walkAfter),
                                 engine::Spawn::create(engine::ScaleTo::create(2.0f, 0.3f),
                                                       SetAnimation::create(walker, "Walk", true))));
    backShadow[k]->runAction(
        engine::Sequence::create(engine::DelayTime::create(shadowAfter), engine::Hide::create()));
    // The change to 3 brings classmate 2 down from 4 as it starts to walk.
    std::vector<engine::FiniteTimeAction*> toTheDoor{engine::DelayTime::create(walkAfter),
                                                     ZorderLocal::create(3)};
    // Classmate 1 goes by way of a point in front of the bus. Its two legs, 1.5 + 1, last as long
    // as the direct 2.5 s walk, so the table's timing holds for all four.
    if (k == 1) {
        toTheDoor.push_back(engine::MoveTo::create(1.5f, {520 * POSX, 89 * POSY}));
        toTheDoor.push_back(engine::MoveTo::create(1.0f, kWalkerDoor));
    } else {
        toTheDoor.push_back(engine::MoveTo::create(2.5f, kWalkerDoor));
    }
    // A fade of zero length serves as an instant switch to transparent.
    toTheDoor.push_back(engine::FadeTo::create(0.0f, 0));
    walker->runAction(engine::Sequence::create(toTheDoor));

    skeleton::SkeletonNode* rider = sideKid[k];
    // The negative x scale comes last, so the rider is mirrored only once it has reached its seat.
    rider->runAction(engine::Sequence::create(
        engine::DelayTime::create(showAfter), engine::FadeTo::create(0.0f, 255),
        engine::MoveTo::create(4.0f, seat), engine::ScaleTo::create(0.0f, -0.3f, 0.3f)));
    rider->clearTracks();
    rider->runAction(engine::Sequence::create(engine::DelayTime::create(stepsAfter),
                                              SetAnimation::create(rider, "Walk_Step_1_S", false),
                                              AddAnimation::create(rider, "Walk_Step_2_S", false)));
}

// Runs half a second after the last rider is seated, so changing the animations here doesn't cut a
// boarding short.
void BacktoHome::bus_start() {
    for (int k = 1; k <= 4; ++k) {
        sideKid[k]->setAnimation(kKidTrack, "Idle", true);
    }
    schedule(&GameScene::randomAnimation);
    startDriving();
    // The scroll ends one second before bus_break, so the road is still when the bus stops.
    worldLayer->runAction(engine::Sequence::create(engine::MoveTo::create(kScroll, {0, 0})));
    scheduleOnce(unlessLeaving([this] { bus_break(); }), kBusBreakAfter, "bus_break");
}

void BacktoHome::bus_break() {
    // Stopped before getOff takes over the riders' animations for the walk to the door.
    unschedule(&GameScene::randomAnimation);
    stopAtTheStop();
    playEffectOnce("We Reached Home.mp3");
    sideKid[1]->clearTracks();
    for (const GettingOff& turn : kGettingOff) {
        getOff(turn.k, turn.leaveAfter, turn.showAfter, turn.z, turn.exitX, turn.walks);
    }
    scheduleOnce(unlessLeaving([this] { bus_return(); }), kBusReturnAfter, "bus_return");
    particleLayer->ResetParticle(true, {0, 0}, kBurstAfter);
    // Scheduled here rather than in bus_return, so it counts from the stop and leaves the bus 3 s
    // to drive off.
    scheduleOnce(unlessLeaving([this] { redirect(); }), kRedirectAfter, "redirect");
}

void BacktoHome::getOff(int k, float leaveAfter, float showAfter, int z, float exitX, int walks) {
    skeleton::SkeletonNode* rider = sideKid[k];
    rider->runAction(engine::Sequence::create(engine::DelayTime::create(leaveAfter),
                                              SetAnimation::create(rider, "Walk_Step_2_S", true)));
    // Runs beside the step animation above with the same delay; the rider disappears on reaching
    // the door, just as the front figure shows.
    rider->runAction(engine::Sequence::create(engine::DelayTime::create(leaveAfter),
                                              engine::MoveTo::create(3.0f, kRiderDoor),
                                              engine::FadeTo::create(0.0f, 0)));

    skeleton::SkeletonNode* walker = frontKid[k];
    std::vector<engine::FiniteTimeAction*> out;
    // Applied at once, before the delay. Classmates 2, 3 and 4 get 5, 4 and 3, so one who gets off
    // earlier is drawn over the next.
    if (z != 0) {
        out.push_back(ZorderLocal::create(static_cast<unsigned>(z)));
    }
    out.push_back(engine::DelayTime::create(showAfter));
    out.push_back(engine::FadeTo::create(0.0f, 255));
    out.push_back(engine::MoveTo::create(3.0f, {525 * POSX, 13 * POSY}));
    // A y of -350 takes the figure below the window's lower edge.
    out.push_back(engine::MoveTo::create(3.0f, {exitX * POSX, -350 * POSY}));
    walker->runAction(engine::Sequence::create(out));

    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(showAfter),
                                                 SetAnimation::create(walker, "Walk_Eb", false)};
    // The walk plays once more than the count: 4 gives five walks in all before the looping idle.
    for (int i = 0; i < walks; ++i) {
        steps.push_back(AddAnimation::create(walker, "Walk_Eb", false));
    }
    steps.push_back(AddAnimation::create(walker, "Idle_Eb", true));
    walker->runAction(engine::Sequence::create(steps));

    // The shadow appears when the first leg of the walk ends, for classmate 1 at 3.5 + 3 = 6.5 s
    // after the stop.
    frontShadow[k]->runAction(
        engine::Sequence::create(engine::DelayTime::create(showAfter + 3.0f), engine::Show::create()));
}

void BacktoHome::bus_return() {
    driveBusOff(kBusGone);
}

void BacktoHome::redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
}
