#pragma once

#include "engine/base/Vec2.h"
#include "engine/nodes/Layer.h"

/// The layer through which a scene celebrates progress: after a delay, a tool-complete burst with its
/// sound where a step was finished, or a phase-complete burst with its own sound at the top centre.
/// Each burst leaves the layer once it has finished.
class ParticleSetup : public engine::Layer {
public:
    /// A new burst layer (release pool), or null when the layer cannot initialise.
    static ParticleSetup* create();
    bool init() override;

    /// One burst after `delay` seconds: phase-complete when `isFull`, else tool-complete at `point`
    /// (design units, already scaled). While a burst is pending, a call only changes its kind and place.
    void ResetParticle(bool isFull, const engine::Vec2& point, float delay);

    /// The kind and place of the pending (or last) burst.
    bool full = false;
    engine::Vec2 position;

private:
    void burst();
};
