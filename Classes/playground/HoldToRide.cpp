/*
 * Plays a ride as one long animation queue on track 0, with a sequence of sounds of matching
 * lengths beside it. A scene's touch handlers ask canStartRide before startRide, and endsHold
 * before watchForSlowDown. The slow-down begins either when the watch sees the current movement
 * finish or when the queue runs dry. Both ways meet in slowDown, which replaces queue and sounds
 * and puts the opacity mark back.
 */
#include "playground/HoldToRide.h"

#include <algorithm>

#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SoundAction.h"

namespace {

constexpr int kRideTrack = 0;
// The two marks differ by one step of opacity, too little to notice on screen.
constexpr std::uint8_t kAtRest = 255;
constexpr std::uint8_t kRiding = 254;
// The speed-up queue has an end; a ride that reaches it slows down by itself.
constexpr const char* kQueueEndKey = "rideQueueEnd";

}  // namespace

// The mark keeps a second finger from restarting a ride in progress. It is back at 255 while
// slowing down, so a new ride may start then.
bool HoldToRide::canStartRide(const engine::Vec2& point) const {
    return playerSkeleton != nullptr && playerSkeleton->getOpacity() == kAtRest &&
           playerSkeleton->getBoundingBox().containsPoint(point);
}

void HoldToRide::startRide() {
    const RideScheme& scheme = rideScheme();
    if (hintLayer != nullptr) {
        hintLayer->HideHint();
    }
    unschedule(scheme.watchName);
    playerSkeleton->setOpacity(kRiding);
    // Clears every track, including an idle on a track other than the ride's; the movements added
    // below would otherwise join what was already queued.
    playerSkeleton->clearTracks();
    playerSkeleton->stopAllActions();
    engine::AudioEngine::getInstance()->stopAllEffects();

    std::vector<RideMovement> movements = scheme.speedUp;
    // The random movements are all drawn now, not during the ride. Seven speed-up movements and
    // 251 repeats make 7 + 2 * 251 = 509 entries.
    for (int i = 0; i < scheme.fastRepeats; ++i) {
        movements.push_back(scheme.fast);
        movements.push_back(scheme.drawFast());
    }
    for (const RideMovement& movement : movements) {
        playerSkeleton->addAnimation(kRideTrack, movement.animation, false, 0.0f);
    }
    runSoundSteps(movements);
    schedule(
        [this](float) {
            // An empty track means the whole queue has played. It ended among the fast movements,
            // so the slow-down from fast applies.
            if (playerSkeleton->getCurrent(kRideTrack) == nullptr) {
                slowDown(rideScheme().fast.animation);
            }
        },
        kQueueEndKey);
}

bool HoldToRide::endsHold(const engine::Vec2& point) const {
    return playerSkeleton != nullptr && playerSkeleton->getOpacity() == kRiding &&
           (isTouchCancelled() || playerSkeleton->getBoundingBox().containsPoint(point));
}

void HoldToRide::watchForSlowDown() {
    schedule([this](float) { slowDownAfterMovement(); }, rideScheme().watchName);
}

void HoldToRide::slowDownAfterMovement() {
    const skeleton::TrackEntry* current = playerSkeleton->getCurrent(kRideTrack);
    if (current == nullptr) {
        slowDown(rideScheme().fast.animation);
    } else if (current->getTrackTime() >= current->getAnimationEnd()) {
        slowDown(current->getAnimationName());
    }
}

void HoldToRide::slowDown(const std::string& ended) {
    const RideScheme& scheme = rideScheme();
    // Both checks go before the queue is rebuilt, so neither can start a second slow-down.
    unschedule(kQueueEndKey);
    unschedule(scheme.watchName);
    playerSkeleton->setOpacity(kAtRest);
    engine::log("update %s ", ended.c_str());
    engine::log("Running Animation = %s", ended.c_str());
    playerSkeleton->clearTrack(kRideTrack);
    engine::AudioEngine::getInstance()->stopAllEffects();
    // Ends the sound sequence of the speed-up, which would otherwise go on beside the new one.
    playerSkeleton->stopAllActions();

    const auto calledFor =
        std::find_if(scheme.chains.begin(), scheme.chains.end(), [&ended](const RideChain& chain) {
            return std::find(chain.after.begin(), chain.after.end(), ended) != chain.after.end();
        });
    // A movement that no chain names gets the first chain, so the list must not be empty.
    const RideChain& chain = calledFor != scheme.chains.end() ? *calledFor : scheme.chains.front();
    for (const RideMovement& movement : chain.movements) {
        playerSkeleton->addAnimation(kRideTrack, movement.animation, false, 0.0f);
    }
    // Each idle is drawn separately, so the variants can mix.
    for (int i = 0; i < scheme.idleLoops; ++i) {
        playerSkeleton->addAnimation(kRideTrack, scheme.drawIdle(), true, 0.0f);
    }
    runSoundSteps(chain.movements);
}

// Each step lasts as long as its animation, which keeps the sounds level with the queue on track
// 0.
void HoldToRide::runSoundSteps(const std::vector<RideMovement>& movements) {
    std::vector<engine::FiniteTimeAction*> steps;
    steps.reserve(movements.size());
    for (const RideMovement& movement : movements) {
        const char* length = movement.lengthOf != nullptr ? movement.lengthOf : movement.animation;
        steps.push_back(SoundAction::create(movement.sound, GetAnimationDuration(playerSkeleton, length), 0));
    }
    playerSkeleton->runAction(engine::Sequence::create(steps));
}
