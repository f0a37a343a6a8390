/*
 * Draws the swing scene and describes its ride as data: the movements that build up speed, the
 * fast ones drawn after them, and the chains that lead back to rest. The touch handlers only
 * decide when a ride begins and when the hold is over; the inherited startRide and
 * watchForSlowDown do the rest, with rideScheme as the way to this table. The partner takes no
 * part in the ride and loops its own slow swing from creation on.
 */
#include "playground/Swingview.h"

#include "engine/base/Rect.h"
#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

const SceneSetup Swingview::setup = rideSetup("Swingview");

namespace {

constexpr int kIdleTrack = 1;
// Where the seat hangs at rest; a ride starts only there.
const engine::Rect kSeat{541.0f, 256.0f, 185.0f, 272.0f};

const SceneryPicture kScenery[] = {
    {"Swing_sky.png", 512, 649, 1},
    kCloud1,
    kCloud2,
    {"Swing_grass-object.png", 982, 32, 1},
    {"swing_mountain.png", 101, 562, 1},
    {"Swing_tree.png", 925, 625, 1},
    {"Swing_home.png", 732, 578, 1},
    {"Swing_frence.png", 510, 516, 1},
};

constexpr RideMovement kFast{"PG_Fast", "PG_Fast.mp3"};
// Comes up twice as often as kFast: arc4random() % 3u gives 0, 1 or 2, and only 0 picks kFast.
constexpr RideMovement kFast2{"PG_Fast2", "PG_Fast2.mp3"};

// Each chain names the animations it serves, then the movements that lead from there to rest. From
// PG_Mid, for example, they are PG_Mid, PG_Mid_To_Slow, PG_Slow and PG_Slow_To_Idle. Together the
// chains cover every animation that speedUp and drawFast can give; keep it so when adding one, or
// that movement has no way down listed. PG_Mid stands three times in speedUp, which holds the
// middle speed for three movements before the rise to fast.
const RideScheme kSwing{
    .speedUp = {{"PG_Idle_To_Slow", "PG_Idle_To_Slow.mp3"},
                {"PG_Slow", "PG_Slow.mp3"},
                // It sounds and lasts as the slow swing it grows from.
                {"PG_Slow_To_Mid", "PG_Slow.mp3", "PG_Slow"},
                {"PG_Mid", "PG_Mid.mp3"},
                {"PG_Mid", "PG_Mid.mp3"},
                {"PG_Mid", "PG_Mid.mp3"},
                {"PG_Mid_To_Fast", "PG_Mid_To_Fast.mp3"}},
    .fast = kFast,
    .drawFast = [] { return arc4random() % 3u == 0 ? kFast : kFast2; },
    .fastRepeats = 251,
    .chains = {{{"PG_Fast", "PG_Fast2"},
                {kFast,
                 kFast,
                 {"PG_Fast_To_Mid", "PG_Fast_To_Mid.mp3"},
                 {"PG_Mid", "PG_Mid.mp3"},
                 {"PG_Mid", "PG_Mid.mp3"},
                 {"PG_Mid_To_Slow", "PG_Mid_To_Slow.mp3"},
                 {"PG_Slow", "PG_Slow.mp3"},
                 {"PG_Slow_To_Idle", "PG_Slow_To_Idle.mp3"}}},
               {{"PG_Mid_To_Fast"},
                {{"PG_Mid", "Baby_PG_Mid.mp3"},
                 {"PG_Mid", "Baby_PG_Mid.mp3"},
                 {"PG_Mid_To_Slow", "PG_Mid_To_Slow.mp3"},
                 {"PG_Slow", "PG_Slow.mp3"},
                 {"PG_Slow_To_Idle", "PG_Slow_To_Idle.mp3"}}},
               {{"PG_Mid"},
                {{"PG_Mid", "PG_Mid.mp3"},
                 {"PG_Mid_To_Slow", "PG_Mid_To_Slow.mp3"},
                 {"PG_Slow", "PG_Slow.mp3"},
                 {"PG_Slow_To_Idle", "PG_Slow_To_Idle.mp3"}}},
               {{"PG_Slow_To_Mid"},
                {{"PG_Mid_To_Slow", "PG_Mid_To_Slow.mp3"},
                 {"PG_Slow", "PG_Slow.mp3"},
                 {"PG_Slow_To_Idle", "PG_Slow_To_Idle.mp3"}}},
               {{"PG_Slow", "PG_Idle_To_Slow"},
                {{"PG_Slow", "PG_Slow.mp3"}, {"PG_Slow_To_Idle", "PG_Slow_To_Idle.mp3"}}}},
    .drawIdle = [] { return "PG_Idle"; },
    .idleLoops = 10,
    .watchName = "CheckSwingAnimationComplete",
};

}  // namespace

void Swingview::Create_PlayArea() {
    addScenery(this, kScenery);

    const int character = checkedCharacter();
    playerSkeleton = createChild(this, swingSkeleton(character), 0.6f, {650.0f, 78.0f}, 2);
    playerSkeleton->setScaleX(BtnScaleY * 0.6f);
    playerSkeleton->setAnimation(kIdleTrack, "PG_Idle", true);
    dressSwingFigure(playerSkeleton, character);

    const int partner = checkedSwingchar();
    // I5_Width counts double here: 0 puts the partner at x 374, and 10 would put it at 394.
    const float partnerX = 2.0f * static_cast<float>(187 + I5_Width);
    partnerSkeleton = createChild(this, swingSkeleton(partner), 0.6f, {partnerX, 80.0f}, 2);
    partnerSkeleton->setAnimation(kIdleTrack, "PG_Slow", true);
    partnerSkeleton->setScaleX(BtnScaleY * 0.6f);
    HideSlot(partnerSkeleton, "swing");
    dressSwingFigure(partnerSkeleton, partner);

    addCloseButton();
    // With POSX and POSY at 1 the hand points at (644, 334), inside kSeat, so following the hint
    // starts the ride.
    hintLayer->ShowTapHintHand({644.0f * POSX, 334.0f * POSY}, 0.0f, 1.0f);
}

void Swingview::Start_Vocal() {
    playEffectOnce("Swing.mp3");
}

const RideScheme& Swingview::rideScheme() const {
    // The table has static lifetime, so the returned reference stays valid for as long as the
    // program runs.
    return kSwing;
}

// -- touches -------------------------------------------------------------------

bool Swingview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The close button goes first and ends the handling, so a tap on it cannot also start a ride.
    if (closeIfTapped(touchPoint)) {
        return true;
    }
    // Both must hold: the base class allows a start, and the finger is within x 541 to 726 and y
    // 256 to 528.
    if (canStartRide(touchPoint) && kSeat.containsPoint(touchPoint)) {
        startRide();
    }
    return true;
}

void Swingview::onTouchesEnded(engine::Touch*, engine::Event*) {
    // A lift that endsHold turns down changes nothing here.
    if (endsHold(touchPoint)) {
        watchForSlowDown();
    }
}
