/*
 * Plays a delayed celebration: `ResetParticle` stores what to show and schedules `burst`, which
 * picks a sound and a particle system by the `full` flag. The values are read when the burst
 * fires, not when it is scheduled.
 */
#include "toolkit/ParticleSetup.h"

#include "engine/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/HelperFunctions.h"

namespace {

// A tool burst is drawn above a phase burst when both are in the layer.
constexpr int kToolCompleteZ = 10000;
constexpr int kPhaseCompleteZ = 9990;

}  // namespace

ParticleSetup* ParticleSetup::create() {
    return createZeroFilled<ParticleSetup>();
}

bool ParticleSetup::init() {
    return Layer::init();
}

void ParticleSetup::ResetParticle(bool isFull, const engine::Vec2& point, float delay) {
    full = isFull;
    position = point;
    // A burst already pending keeps its time: the values above are what it shows.
    scheduleOnce([this](float) { burst(); }, delay, "ResetParticle");
}

void ParticleSetup::burst() {
    auto* audio = engine::AudioEngine::getInstance();
    engine::ParticleSystem* system = nullptr;
    if (full) {
        audio->playEffect("FUll Partical.mp3", false, 1.0f, 0.0f, 1.0f);
        system = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
    } else {
        audio->playEffect("Tool Complete 1.mp3", false, 1.0f, 0.0f, 1.0f);
        system = engine::ParticleSystem::create("ToolCompleteParticle.plist");
    }
    // The sound has already started here, so an unreadable plist costs only the particles.
    if (system == nullptr) {
        return;
    }
    system->setScale(POSX, POSY);
    // A finished burst would otherwise stay in the layer for the rest of the scene.
    system->setAutoRemoveOnFinish(true);
    if (full) {
        // The full burst ignores the stored position and starts at the top centre: (1024, 1536) in
        // a 2048 x 1536 window.
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        system->setPosition(window.width / 2.0f, window.height);
        addChild(system, kPhaseCompleteZ);
    } else {
        // The caller's point is used as it is; only the size of the system is scaled by the window
        // factors.
        system->setPosition(position);
        addChild(system, kToolCompleteZ);
    }
}
