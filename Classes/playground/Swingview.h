#pragma once

#include "playground/HoldToRide.h"

namespace skeleton {
class SkeletonNode;
}

/// The swing: the child holds a finger on the seat and swings faster and faster, from standing through slow
/// and middle speed to fast; a release on the child lets the swing finish its movement, slow down and come
/// to rest. A classmate (`Which_Swingchar`) swings slowly beside the child all the time.
class Swingview : public SceneBase<Swingview, HoldToRide> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Swing.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    skeleton::SkeletonNode* partnerSkeleton = nullptr;

protected:
    const RideScheme& rideScheme() const override;
};
