/*
 * Plays the ride to school as a chain of timed steps started by taps. Each classmate exists three
 * times: a front view waiting at the stop, a side view riding in the bus layer and a back view at
 * the school, and changing from one to the next is an instant swap of opacity at a door. The bus
 * tap starts character_action, which schedules bus_start, then bus_break, then bus_return; the
 * school tap starts the walk inside and schedules class_redirect. Each step waits a fixed time for
 * the previous one's actions, so a changed duration in the tables also means checking the delay
 * that follows it.
 */
#include "school/Roadview.h"

#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "school/Classview.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/ZorderLocal.h"

std::string char_name_road[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup Roadview::setup{
    .className = "Roadview",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .narrowOverlay = true,
    .overlaysBeforePurge = true,
    .perFrameUpdate = true,
    .startVocalDelay = 2.0f,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup13,
};

namespace {

constexpr int kKidTrack = 1;
constexpr engine::Vec2 kBusStart{-1200, 0};
constexpr engine::Vec2 kBusGone{1500, 0};
// Three screens of 1024 units. After the scroll, a world x minus 3072 is the screen x: the
// classmate sent to 3462 stands at 390.
constexpr engine::Vec2 kSchoolEnd{-3072, 0};
constexpr engine::Vec2 kBusHint{458, 350};
constexpr engine::Vec2 kBoardingDoor{559, 259};
constexpr engine::Vec2 kLeavingDoor{536, 284};
constexpr float kBusHintDelay = 7.0f;
constexpr float kSchoolHintDelay = 5.0f;
constexpr float kSchoolOpensAfter = 6.0f;
// Has to exceed the end of the last boarding: 17 + 1.5 to the door + 4 to the seat = 22.5 s.
constexpr float kBusStartAfter = 23.0f;
// One second more than the 10 s scroll, so the road is at rest before anyone gets off.
constexpr float kBusBreakAfter = 11.0f;
// The last classmate out is number 1, who is in place after 13 + 3 + 3 = 19 s.
constexpr float kBusReturnAfter = 20.0f;
// Counted from the school tap. Classmate 1 has just finished walking then (0.5 + 5 s); the others,
// who start later, are still on their way when the scene changes.
constexpr float kClassAfter = 5.5f;
constexpr float kScroll = 10.0f;
constexpr float kKidWalk = 3.0f;

// Where the classmates wait at the bus stop, and their turns to board.
constexpr engine::Vec2 kWaiting[5] = {{0, 0}, {733, 246}, {633, 246}, {524, 246}, {404, 246}};
struct Boarding {
    float frontStarts;
    engine::Vec2 seat;
};
// One boarding takes 1.5 s to the door and 4 s to the seat. The starts are therefore 5.5 s apart,
// and each classmate sets off just as the previous one is seated.
constexpr Boarding kBoarding[5] = {
    {0, {}}, {0.5f, {191, 295}}, {6.0f, {162, 294}}, {11.5f, {357, 297}}, {17.0f, {327, 297}}};
// Getting off in the order 4, 3, 2, 1; the last two walk in front of the others.
struct GettingOff {
    float riderLeaves;
    engine::Vec2 place;
    bool inFront;
};
// Each classmate walks 3 s inside the bus and 3 s outside. Number 4 leaves at 0.5, steps out at
// 3.5 and is in place at 6.5; number 3 steps out at 7, so the door is clear by then.
constexpr GettingOff kGettingOff[5] = {{0, {}, false},
                                       {13.0f, {3462, 291}, true},
                                       {8.0f, {3554, 291}, true},
                                       {4.0f, {3657, 291}, false},
                                       {0.5f, {3767, 291}, false}};
// When each classmate starts walking into the school.
constexpr float kIntoSchool[5] = {0, 0.5f, 2.0f, 1.5f, 1.0f};

struct Cloud {
    const char* file;
    engine::Vec2 place;
    // Clouds that drift from `place` to `driftTo` and jump back to `restart`; zero time stands still.
    float driftSeconds;
    engine::Vec2 driftTo;
    engine::Vec2 restart;
};
// A drifting cloud's first pass is shorter than the later ones but takes the same time: cloud 1
// covers 263 to 1000 first, then -500 to 1000, both in 13 s, so it moves faster from the second
// pass on.
const Cloud kClouds[7] = {{},
                          {"roadview_cloud-1.png", {263, 600}, 13.0f, {1000, 600}, {-500, 600}},
                          {"roadview_cloud-2.png", {128, 756}, 17.0f, {1000, 756}, {-300, 756}},
                          {"roadview_cloud-2.png", {1200, 600}, 0, {}, {}},
                          {"roadview_cloud-2.png", {1700, 756}, 0, {}, {}},
                          {"roadview_cloud-2.png", {2700, 500}, 0, {}, {}},
                          {"roadview_cloud-2.png", {2330, 700}, 0, {}, {}}};

}  // namespace

// -- creation ------------------------------------------------------------------

void Roadview::Create_PlayArea() {
    Create_RoadScenery();
    driveBusIn(kBusStart);
    hintLayer->ShowTapHintHand(kBusHint, 0.0f, kBusHintDelay);

    busShadow = createSprite(busLayer, "roadview_shad.png", 512, 369, 1);
    // The riders are present from the start but transparent; boarding makes them visible. One of
    // their scales is negative, which mirrors them until they reach their seats.
    for (int k = 1; k <= 4; ++k) {
        skeleton::SkeletonNode* rider = createKid(Kid::Side, k, busLayer, 0.3f, -0.3f, {546, 290}, 1);
        rider->setOpacity(0);
        rider->setAnimation(kKidTrack, "Idle", true);
    }
    createBus("Postman", {479 * POSX, 148 * POSY});
    addRiderReactions(char_name_road);

    // The back views wait unseen in the world layer at x 3613. With POSX at 1 that is 3613 - 3072
    // = 541 on screen after the scroll, close to the door where the riders vanish.
    for (int k = 1; k <= 4; ++k) {
        skeleton::SkeletonNode* walker =
            createKid(Kid::Back, k, worldLayer, 0.25f, 0.25f, {3613 * POSX, 308 * POSY}, 2);
        walker->setOpacity(0);
        walker->setAnimation(kKidTrack, "Idle", true);
        skeleton::SkeletonNode* waiting = createKid(Kid::Front, k, worldLayer, 0.3f, 0.3f, {562, -150}, 2);
        backShadow[k]->setScale(1.0f);
        frontShadow[k]->setScale(1.2f);
        waiting->setAnimation(kKidTrack, "Idle", true);
    }
    schedule(&GameScene::randomAnimation);
    // Replaces the shared starting point of the front views with their places in the queue, number
    // 1 furthest right.
    for (int k = 1; k <= 4; ++k) {
        frontKid[k]->setPosition(kWaiting[k]);
    }

    for (int c = 1; c <= 6; ++c) {
        const Cloud& cloud = kClouds[c];
        clouds[c] = createSprite(worldLayer, cloud.file, 512, 690, 1);
        clouds[c]->setPosition(cloud.place);
        // Clouds with zero drift time get no action and move only with the world layer.
        if (cloud.driftSeconds > 0) {
            clouds[c]->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveTo::create(cloud.driftSeconds, cloud.driftTo),
                                         engine::MoveTo::create(0.0f, cloud.restart))));
        }
    }
}

void Roadview::Start_Vocal() {
    playBusArrival();
    playEffectOnce("It's time to catch the School Bus.mp3");
    playAmbience();
}

engine::Node* Roadview::coolDownNode() const {
    return firstGrass;
}

engine::Vec2 Roadview::loggedTouchPoint() const {
    return worldTouchPoint;
}

// -- touches ---------------------------------------------------------------------

bool Roadview::onTouchesBegan(engine::Touch* touch, engine::Event* event) {
    BusRoad::onTouchesBegan(touch, event);
    // The school is tested with the world point because the road has scrolled by the time it is in
    // view; the bus, which does not scroll with the road, is tested with the screen point.
    if (school->getBoundingBox().containsPoint(worldTouchPoint) && isUnused(school)) {
        walkIntoSchool();
    }
    // The busy test keeps the bus from being boarded while its layer is still moving.
    if (busSkeleton->getBoundingBox().containsPoint(touchPoint) && !isBusy(busLayer) &&
        isUnused(busSkeleton)) {
        boardBus();
    }
    return true;
}

void Roadview::boardBus() {
    // Marked before anything is scheduled, so a second tap cannot start the boarding again.
    markUsed(busSkeleton);
    hintLayer->HideHint();
    scheduleOnce(unlessLeaving([this] { character_action(); }), 0.0f, "character_action");
}

void Roadview::walkIntoSchool() {
    markUsed(school);
    hintLayer->HideHint();
    for (int k = 1; k <= 4; ++k) {
        backKid[k]->runAction(
            engine::Sequence::create(engine::DelayTime::create(kIntoSchool[k]),
                                     engine::Spawn::create(engine::MoveBy::create(5.0f, {0, 80}),
                                                           engine::ScaleTo::create(5.0f, 0.15f))));
    }
    // Stops the idle animation, so each classmate stands still until the walk begins.
    for (int k = 1; k <= 4; ++k) {
        backKid[k]->clearTracks();
    }
    // Uses the same delays as the movement above, so the legs start together with the step
    // forward. Number 2 waits longest, 2 s.
    for (int k = 1; k <= 4; ++k) {
        backKid[k]->runAction(engine::Sequence::create(engine::DelayTime::create(kIntoSchool[k]),
                                                       SetAnimation::create(backKid[k], "Walk", true)));
    }
    scheduleOnce(unlessLeaving([this] { class_redirect(); }), kClassAfter, "class_redirect");
}

// -- the script ------------------------------------------------------------------

void Roadview::character_action() {
    playEffectOnce("Aww Ready School Bus.mp3");
    for (int k = 1; k <= 4; ++k) {
        const Boarding& turn = kBoarding[k];
        // Raised to z 3 to pass in front of those still waiting at 2, then hidden instantly at the
        // door.
        frontKid[k]->runAction(engine::Sequence::create(
            engine::DelayTime::create(turn.frontStarts), ZorderLocal::create(3),
            engine::MoveTo::create(1.5f, kBoardingDoor), engine::FadeTo::create(0.0f, 0)));
        // Appears 1.5 s after the front view sets off, the moment that one vanishes. The zero-time
        // scale at the end undoes the mirroring, so the rider turns round on reaching the seat.
        sideKid[k]->runAction(engine::Sequence::create(
            engine::DelayTime::create(turn.frontStarts + 1.5f), engine::FadeTo::create(0.0f, 255),
            engine::MoveTo::create(4.0f, turn.seat), engine::ScaleTo::create(0.0f, 0.3f, 0.3f)));
    }
    scheduleOnce(unlessLeaving([this] { bus_start(); }), kBusStartAfter, "bus_start");
}

void Roadview::bus_start() {
    startDriving();
    // Only the world moves. The bus layer and its riders keep their place, which makes the bus
    // seem to drive.
    worldLayer->runAction(engine::Sequence::create(engine::DelayTime::create(0.0f),
                                                   engine::MoveTo::create(kScroll, kSchoolEnd)));
    scheduleOnce(unlessLeaving([this] { bus_break(); }), kBusBreakAfter, "bus_break");
}

void Roadview::bus_break() {
    stopAtTheStop();
    playEffectOnce("Awww Bus Arrived.mp3");
    // The loop order follows the timetable for reading only; the delays decide who gets off first.
    for (int k = 4; k >= 1; --k) {
        const GettingOff& turn = kGettingOff[k];
        sideKid[k]->runAction(engine::Sequence::create(engine::DelayTime::create(turn.riderLeaves),
                                                       engine::MoveTo::create(kKidWalk, kLeavingDoor),
                                                       engine::FadeTo::create(0.0f, 0)));
        // Built as a list because the change of z is optional. The delay equals the rider's wait
        // plus the walk to the door, so the back view appears as the side view disappears.
        std::vector<engine::FiniteTimeAction*> walk{engine::DelayTime::create(turn.riderLeaves + kKidWalk)};
        if (turn.inFront) {
            // Done while still transparent, so the jump to the front is not seen.
            walk.push_back(ZorderLocal::create(3));
        }
        walk.push_back(engine::FadeTo::create(0.0f, 255));
        walk.push_back(engine::MoveTo::create(kKidWalk, turn.place));
        backKid[k]->runAction(engine::Sequence::create(walk));
    }
    scheduleOnce(unlessLeaving([this] { bus_return(); }), kBusReturnAfter, "bus_return");
}

void Roadview::bus_return() {
    driveBusOff(kBusGone);
    hintLayer->ShowTapHintHand({566 * POSX, 537 * POSY}, 0.0f, kSchoolHintDelay);
    // Comes one second after the delay given to the hint, both counted from the bus driving off.
    school->runAction(engine::Sequence::create(engine::DelayTime::create(kSchoolOpensAfter),
                                               engine::FadeTo::create(0.0f, 255)));
}

void Roadview::class_redirect() {
    replaceSceneOnce(Classview::createScene());
}
