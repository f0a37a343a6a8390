/*
 * Runs the seesaw ride as a level from 0 to 5 that rises while the player's figure is held and
 * falls after release. Touches swap two scheduled steps, animation for speeding up and animation1
 * for slowing down. Each step waits until the plank is free, looks up the next rock by the current
 * level, stores the new level and turns the plank once. Both children are attached to the plank,
 * so they rock with it.
 */
#include "playground/Seasawview.h"

#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AffineTransform.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

const SceneSetup Seasawview::setup = rideSetup("Seasawview");

namespace {

constexpr int kRideTrack = 1;
// The figure's opacity doubles as the hold flag: 255 is free, 254 is held, a difference too small
// to see. Any other opacity set on the figure would block both the press and the release.
constexpr std::uint8_t kFree = 255;
constexpr std::uint8_t kHeld = 254;
constexpr float kRockDegrees = 10.0f;

const SceneryPicture kSceneryUnder[] = {
    {"seasaw-dropshadow.png", 508, 239, 1},
    {"seasaw_bg-object.png", 967, 57, 1},
    {"seasaw-back.png", 514, 229, 1},
};
constexpr SceneryPicture kPlank{"seasaw_centre.png", 514, 229, 1};
constexpr SceneryPicture kPivotCap{"seasaw-centre-2.png", 514, 229, 2};

// One rock into a level: its half time, the child's animation (null: the current one goes on) and the
// effect for boys and girls (null: none).
struct Rock {
    int level;
    float halfSeconds;
    const char* animation;
    const char* boysEffect;
    const char* girlsEffect;
};
// By the level the ride is at.
constexpr Rock kSpeedUp[6] = {
    {1, 2.0f, "Ride_Happy_Slow", nullptr, nullptr},
    {2, 1.6f, "Ride_Happy_Slow_Eb", nullptr, nullptr},
    {3, 1.4f, "Ride_Happy_Mid", nullptr, nullptr},
    {4, 1.1f, "Ride_Happy_Mid_2", nullptr, nullptr},
    {5, 0.7f, "Ride_Fast_Happy", "Boy 1seasaw_Ride_Happy.mp3", "girl1_seasaw_Ride_Happy.mp3"},
    {5, 0.6f, "Ride_Fast", "Boy 1seasaw_Ride_Fast.mp3", "girl1_seasaw_Ride_Fast.mp3"},
};
// Also indexed by the current level; row 0 is filler, as animation1 returns before using it. From
// level 5 the half times are 0.7, 1.1, 1.4, 1.6 and 2.0 s, so coming to rest takes about 13.6 s.
constexpr Rock kSlowDown[6] = {
    {0, 0.0f, nullptr, nullptr, nullptr},           {0, 2.0f, "Ride_Happy_Slow", nullptr, nullptr},
    {1, 1.6f, "Ride_Happy_Mid", nullptr, nullptr},  {2, 1.4f, "Ride_Happy_Mid_2", nullptr, nullptr},
    {3, 1.1f, "Ride_Fast_Happy", nullptr, nullptr}, {4, 0.7f, nullptr, nullptr, nullptr},
};

}  // namespace

void Seasawview::Create_PlayArea() {
    hintLayer->ShowTapHintHand({774.0f, 327.0f}, 0.0f, 1.0f);
    addScenery(this, kSceneryUnder);
    plank = addSceneryPicture(this, kPlank);
    addSceneryPicture(this, kPivotCap);

    partnerSkeleton = createChild(plank, sideSkeletonName(checkedSeasawchar()), 0.65f, {86.0f, 22.0f}, 2);
    partnerSkeleton->setAnimation(kRideTrack, "Ride_Idle_Eb", true);
    partnerSkeleton->setScaleX(0.65f * BtnScaleY);

    const int character = checkedCharacter();
    playerIsBoy = character <= 2;
    playerSkeleton = createChild(plank, sideSkeletonName(character), 0.65f, {689.0f, 22.0f}, 2);
    // The negative x scale mirrors the player to face the partner at the other end of the plank.
    playerSkeleton->setScaleX(-0.65f);
    playerSkeleton->setAnimation(kRideTrack, "Ride_Idle_Eb", true);
    playerSkeleton->setScaleX(-0.65f * BtnScaleY);

    addCloseButton();
}

void Seasawview::Start_Vocal() {
    playEffectOnce("Uhhhh, Seesaw.mp3");
}

// -- touches -------------------------------------------------------------------

bool Seasawview::onPlayer(const engine::Vec2& point) const {
    // The figure's box is in the plank's coordinates while the touch is in the scene's, so the box
    // goes through the plank's current transform. This keeps the touch area on the child as the
    // plank tilts.
    return plank->getNodeToParentTransform().apply(playerSkeleton->getBoundingBox()).containsPoint(point);
}

bool Seasawview::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (closeIfTapped(touchPoint)) {
        return true;
    }
    // A hold is taken only between rocks, so a press in the middle of one does nothing.
    if (onPlayer(touchPoint) && playerSkeleton->getOpacity() == kFree && !isBusy(plank)) {
        TapSound();
        hintLayer->HideHint();
        playerSkeleton->setOpacity(kHeld);
        // Only one of the two steps may be scheduled at a time, or they would compete for the free
        // plank and push the level both ways.
        unschedule(&Seasawview::animation1);
        schedule(&Seasawview::animation);
    }
    return true;
}

void Seasawview::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (onPlayer(touchPoint) && playerSkeleton->getOpacity() == kHeld) {
        playerSkeleton->setOpacity(kFree);
        unschedule(&Seasawview::animation);
        schedule(&Seasawview::animation1);
    }
}

// -- ride steps ------------------------------------------------------------------

void Seasawview::animation(float) {
    if (isBusy(plank)) {
        return;
    }
    // There is no range check here: the level must already be 0 to 5, which both tables preserve.
    // Row 5 leads back to level 5, so a long hold repeats the fastest rock of 1.2 s.
    const Rock& next = kSpeedUp[seesawLevel];
    seesawLevel = next.level;
    rock(next.halfSeconds);
    playerSkeleton->setAnimation(kRideTrack, next.animation, false);
    if (const char* effect = playerIsBoy ? next.boysEffect : next.girlsEffect) {
        playEffectOnce(effect);
    }
}

void Seasawview::animation1(float) {
    // At level 0 the step stays scheduled but does nothing until the next hold removes it. After a
    // release the rock under way finishes first, because the plank is still busy.
    if (isBusy(plank) || seesawLevel < 1 || seesawLevel > 5) {
        return;
    }
    const Rock& next = kSlowDown[seesawLevel];
    seesawLevel = next.level;
    rock(next.halfSeconds);
    if (next.animation != nullptr) {
        playerSkeleton->setAnimation(kRideTrack, next.animation, false);
    }
}

void Seasawview::rock(float halfSeconds) {
    // The two relative turns cancel out, so each rock ends at the angle it began and lasts twice
    // halfSeconds. Callers check that the plank is free first; overlapping rocks would add up
    // their tilts.
    plank->runAction(engine::Sequence::create(engine::RotateBy::create(halfSeconds, kRockDegrees),
                                              engine::RotateBy::create(halfSeconds, -kRockDegrees)));
}
