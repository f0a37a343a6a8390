#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The alarm-clock close-up the bedroom pushes at the start of the day: the clock rings until it is
/// tapped, the child yawns and sits up, and the scene pops. The tap sets `Is_alarm_stop` and `IsPushPop`
/// at once; the bedroom acts on them after the pop.
class BadzoomView : public SceneBase<BadzoomView> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Good Morning.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The back key also waits while the menu button rests.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    /// The looping alarm (2 s after creation).
    void Alar_Start();
    /// The yawn and the sitting up, 0.5 s after the tap.
    void character_wakeup();
    /// Back to the bedroom.
    void redirect();

    engine::Sprite* sleepingShadow = nullptr;
    skeleton::SkeletonNode* sleepingSkeleton = nullptr;
    engine::Sprite* blanket = nullptr;
    skeleton::SkeletonNode* clockSkeleton = nullptr;
    /// The looping alarm's effect id; 0 before it rings.
    unsigned alarmSoundId = 0;
    /// The child the scene was built for: `Which_character`, or 1 when that was out of range.
    int character = 0;
};
