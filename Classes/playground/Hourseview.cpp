/*
 * Sets up the horse ride: the scenery, the chosen child on the horse and the table of movements
 * the ride base plays. Touches go to the close button first, then to the base's hold logic. A
 * press on the rider starts the ride and a release on it starts the slow-down. The table is plain
 * data, but its animation names also serve as keys that decide which slow-down follows.
 */
#include "playground/Hourseview.h"

#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

// Starts from the shared ride settings and turns off one flag; onTouchesEnded below calls
// logTouchPoint itself.
const SceneSetup Hourseview::setup = [] {
    SceneSetup setup = rideSetup("Hourseview");
    setup.logTouchEnd = false;
    return setup;
}();

namespace {

// The idle before the first ride is on its own track, apart from the ride's track 0; startRide
// clears both.
constexpr int kIdleTrack = 1;
// Indexed by checkedCharacter(), which must stay within 0 to 4; entry 0 is empty.
const char* const kRiders[5] = {"", "PG_Horse_Boy_1", "PG_Horse_Boy_12", "PG_Horse_Girl_1",
                                "PG_Horse_Girl_2"};

const SceneryPicture kScenery[] = {
    {"Hourse_grass-object.png", 81, 724, 1},
    {"Hourse_horse-back.png", 558, 258, 1},
    {"Hourse_object.png", 813, 682, 1},
};

// Shared by the speed-up and the slow-downs. The chains below name the animations again as plain
// strings, so a renamed one must be changed there too.
constexpr RideMovement kHappyFast{"Playground_Horse_Happy_Fast", "Playground_Horse_Happy_Fast.mp3"};
constexpr RideMovement kHappyEbFast{"Playground_Horse_Happy_Eb_Fast", "Playground_Horse_Happy_Eb_Fast.mp3"};
constexpr RideMovement kHappyFast2{"Playground_Horse_Happy_Fast2", "Playground_Horse_Happy_Fast2.mp3"};
constexpr RideMovement kHappyFast3{"Playground_Horse_Happy_Fast3", "Playground_Horse_Happy_Fast3.mp3"};
constexpr RideMovement kHappySlow{"Playground_Horse_Happy_Slow", "Playground_Horse_Happy_Slow.mp3"};
constexpr RideMovement kHappyMid{"Playground_Horse_Happy_Mid", "Playground_Horse_Happy_Mid.mp3"};
constexpr RideMovement kMidToSlow{"Mid_to_Slow", "Playground_Horse_Mid_to_Slow.mp3"};
constexpr RideMovement kSlowToIdle{"Slow_to_Idle", "Playground_Horse_Slow_to_Idle.mp3"};

// Each movement of the speed-up and each fast one is named in one chain, so a release at any speed
// has its own way down. Letting go during Slow_to_Mid gives Mid_to_Slow, the slow ride and
// Slow_to_Idle. A movement added without a chain would get the long slow-down from fast.
const RideScheme kHorse{
    .speedUp = {{"Idle_to_Slow", "Playground_Horse_Idle_to_Slow.mp3"},
                kHappySlow,
                {"Slow_to_Mid", "Playground_Horse_Slow_to_Mid.mp3"},
                kHappyMid,
                kHappyMid,
                kHappyMid,
                {"Mid_to_Fast", "Playground_Horse_Mid_to_Fast.mp3"}},
    .fast = kHappyFast,
    .drawFast =
        [] {
            // The mask gives 0 to 3 and both 2 and 3 reach the default, so the last movement comes
            // up half the time and the others a quarter each.
            switch (arc4random() & 3u) {
                case 0:
                    return kHappyEbFast;
                case 1:
                    return kHappyFast2;
                default:
                    return kHappyFast3;
            }
        },
    .fastRepeats = 251,
    .chains = {{{"Playground_Horse_Happy_Eb_Fast", "Playground_Horse_Happy_Fast",
                 "Playground_Horse_Happy_Fast2", "Playground_Horse_Happy_Fast3"},
                {kHappyFast,
                 kHappyFast,
                 {"Fast_to_mid", "Playground_Horse_Fast_to_mid.mp3"},
                 kHappyMid,
                 kMidToSlow,
                 kHappySlow,
                 kSlowToIdle}},
               {{"Mid_to_Fast"}, {kHappyMid, kHappyMid, kMidToSlow, kHappySlow, kSlowToIdle}},
               {{"Playground_Horse_Happy_Mid"}, {kHappyMid, kMidToSlow, kHappySlow, kSlowToIdle}},
               {{"Slow_to_Mid"}, {kMidToSlow, kHappySlow, kSlowToIdle}},
               {{"Playground_Horse_Happy_Slow", "Idle_to_Slow"}, {kHappySlow, kSlowToIdle}}},
    .drawIdle = [] { return (arc4random() & 1u) != 0 ? "Idle_Eb" : "Idle"; },
    .idleLoops = 10,
    .watchName = "CheckHorseAnimationComplete",
};

}  // namespace

void Hourseview::Create_PlayArea() {
    addScenery(this, kScenery);
    playerSkeleton = createChild(this, kRiders[checkedCharacter()], 0.9f, {504.0f, 141.0f}, 2);
    playerSkeleton->setAnimation(kIdleTrack, "Idle", true);
    // Sets the width from the vertical scale factor, replacing the x scale the child was created
    // with.
    playerSkeleton->setScaleX(BtnScaleY * 0.9f);
    addCloseButton();
    // The hint stays until startRide hides it.
    hintLayer->ShowTapHintHand({535.0f, 461.0f}, 0.0f, 1.0f);
}

void Hourseview::Start_Vocal() {
    playEffectOnce("Yeahh Horse riding.mp3");
}

const RideScheme& Hourseview::rideScheme() const {
    // The table has static lifetime, so the reference outlives the scene as the base requires.
    return kHorse;
}

// -- touches -------------------------------------------------------------------

bool Hourseview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // Tested first, so a tap that closes the scene can't also start a ride.
    if (closeIfTapped(touchPoint)) {
        return true;
    }
    if (canStartRide(touchPoint)) {
        startRide();
    }
    return true;
}

void Hourseview::onTouchesEnded(engine::Touch*, engine::Event*) {
    // The release that ends a ride returns before the log line; other releases are logged.
    if (endsHold(touchPoint)) {
        watchForSlowDown();
        return;
    }
    logTouchPoint(touchPoint);
}
