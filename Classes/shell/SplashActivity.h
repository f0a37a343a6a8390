#pragma once

#include "engine/base/Size.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

/// The first scene: "Default.png" over the whole window for 0.2 s, then the main screen.
class SplashActivity : public engine::Layer {
public:
    /// A new splash layer handed to the release pool, or null when it cannot be initialised.
    static SplashActivity* create();
    /// A new scene holding one new splash layer.
    static engine::Scene* createScene();

    bool init() override;
    /// Replaces the running scene with the main screen, without a transition.
    void Navigate();

    engine::Size visibleSize;
    engine::Sprite* splashSprite = nullptr;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
};
