#pragma once

#include "engine/base/Vec2.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

/// The hint pictures a scene lays over its play area: a hand that drags from one point to another, a
/// hand that pulses on a point to tap, and a pulsing ring. Pictures that show no hint are parked far
/// outside the window or transparent. Points are design units the caller has already scaled.
class HintAnimation : public engine::Layer {
public:
    /// A new hint layer (release pool), or null when the layer cannot initialise.
    static HintAnimation* create();
    bool init() override;

    /// Drags the hand from (fromX, fromY) to (toX, toY), both shifted 50 units right, `repeat` times
    /// (an unsigned count: -1 runs until hidden), each move taking `moveTime` seconds, after `delay`.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeat,
                             float moveTime);
    /// Pulses the tap hand, its top-left corner at `point`, once a second after `delay`.
    void ShowTapHintHand(const engine::Vec2& point, float rotation, float delay);
    /// Parks every hint picture.
    void HideHint();
    /// Pulses the ring at `point` from now on; it becomes opaque after `delay`.
    void RoundHint(const engine::Vec2& point, float delay);
    /// Parks the ring.
    void HideRoundHint();

    // The pictures, owned by the layer (read by tests and scenes).
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* roundSprite = nullptr;
    engine::Sprite* tapHandSprite = nullptr;
    engine::Sprite* arrowSprite = nullptr;
    /// Given to the drag hand and the ring whenever they start; never changed.
    int rotation = 0;
};
