#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/TransitionScene.h"

/// The round fade between two scenes: "TransitionRoundFade.png", centred above both scenes, shrinks from
/// 17 times its size to its own size over the first half, the scenes swap at the half, and it grows
/// back to 17 times over the second half. Input is off for the whole transition.
class TransitionRoundFade : public engine::TransitionScene {
public:
    /// Tag of the picture among the transition's children (the bit pattern 0xFADEFADE as an int).
    static constexpr int kPictureTag = static_cast<int>(0xFADEFADEu);

    /// A transition of `duration` seconds to `scene`; null when `scene` is null.
    static TransitionRoundFade* create(float duration, engine::Scene* scene);
    /// The same; the colour is kept but changes nothing on screen.
    static TransitionRoundFade* create(float duration, engine::Scene* scene, const engine::Color3B& color);

    virtual bool initWithDuration(float duration, engine::Scene* scene, const engine::Color3B& color);
    bool initWithDuration(float duration, engine::Scene* scene) override;

    void onEnter() override;
    void onExit() override;

protected:
    TransitionRoundFade() = default;
    ~TransitionRoundFade() override = default;

private:
    engine::Color4B m_color{0, 0, 0, 0};
};
