#pragma once

#include <string>

#include "playground/RideScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_jump[10];

/// The trampoline: a tap on the child makes it bounce twice while the trampoline sinks and springs back
/// twice, with all input resting for 4 s; between bounces the child idles with random reactions.
class JumpingView : public SceneBase<JumpingView, RideScene> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Trampling.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// The trampoline picture, which sinks while the child bounces.
    engine::Sprite* trampoline = nullptr;
    skeleton::SkeletonNode* playerSkeleton = nullptr;

private:
    void bounce();
};
