#pragma once

#include <string>
#include <vector>

#include "playground/RideScene.h"

namespace skeleton {
class SkeletonNode;
}

/// One movement of a ride: the animation queued on track 0 and the sound that plays with it, for the length
/// of `lengthOf` (the animation itself when null).
struct RideMovement {
    const char* animation;
    const char* sound;
    const char* lengthOf = nullptr;
};

/// The slow-down that follows the movement that just ended, when it is one of `after`.
struct RideChain {
    std::vector<std::string> after;
    std::vector<RideMovement> movements;
};

/// The movements of one ride.
struct RideScheme {
    /// From standing up to fast.
    std::vector<RideMovement> speedUp;
    /// Then `fastRepeats` times: `fast` and one fast movement drawn at random.
    RideMovement fast;
    RideMovement (*drawFast)();
    int fastRepeats;
    /// Tested in order; the first one is the slow-down from a fast movement.
    std::vector<RideChain> chains;
    /// Looped `idleLoops` times after a slow-down.
    const char* (*drawIdle)();
    int idleLoops;
    /// The name the slow-down watch is scheduled under.
    const char* watchName;
};

/// Hold to ride: while a finger holds the rider, the ride speeds up from standing to fast with a sound for
/// every movement; a release on the rider lets the movement in progress end, then the ride slows down
/// through the speeds it reached and comes to rest, idling. The rider's opacity is the ride mark: 255 at
/// rest or slowing down, 254 riding.
class HoldToRide : public RideScene {
public:
    /// The child on the ride; set by the ride's play area.
    skeleton::SkeletonNode* playerSkeleton = nullptr;

protected:
    /// The ride's movements; the scheme must outlive the scene.
    virtual const RideScheme& rideScheme() const = 0;

    /// The mark is 255 and the point is on the rider: a ride may start.
    bool canStartRide(const engine::Vec2& point) const;
    /// Hides the hint, stops everything on the rider and all effects, marks the ride and queues the whole
    /// speed-up with its sounds.
    void startRide();
    /// A touch ended on the rider (or was cancelled) during a ride.
    bool endsHold(const engine::Vec2& point) const;
    /// Starts the slow-down watch: every frame until the movement in progress has played through, then it
    /// queues the slow-down that movement calls for and the idles, puts the mark back and stops.
    void watchForSlowDown();

private:
    void slowDownAfterMovement();
    void slowDown(const std::string& ended);
    void runSoundSteps(const std::vector<RideMovement>& movements);
};
