#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}

/// The set-up every ride shares: the garden background "Hourse_bg.png", a hint layer at z 100, the hub's
/// sounds stopped as it opens, the opening clip after 1 s, and the back key popping back to the hub.
constexpr SceneSetup rideSetup(const char* className) {
    return SceneSetup{.className = className,
                      .background = "Hourse_bg.png",
                      .hintLayerZ = 100,
                      .backKey = BackKey::Pop,
                      .stopEffectsAtCreation = true};
}

/// The frame of the playground's rides. The hub pushes a ride with no transition and finds itself as it
/// was left when the ride pops: by the close button in the top right corner or by the back key, once
/// either way. A ride writes no global and reports nothing back.
class RideScene : public GameScene {
public:
    /// Whatever input pause the ride started ends with it.
    void onExit() override;

    /// "settingclose.png" at (942, 706).
    engine::Sprite* closeButton = nullptr;

protected:
    /// Adds `closeButton` at z 1, x scale `BtnScaleY`.
    void addCloseButton();
    /// A touch beginning at `point` on the idle close button: it rests 1.2 s, pulses, "Other button.mp3"
    /// plays and the ride pops at once. True when the touch was the close button's.
    bool closeIfTapped(const engine::Vec2& point);
};
