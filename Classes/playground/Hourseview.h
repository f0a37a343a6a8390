#pragma once

#include "playground/HoldToRide.h"

/// The horse ride: the child holds a finger on the rider and the spring horse rocks faster and faster; a
/// release on the rider lets the horse finish its movement, slow down and come to rest, the child idling.
class Hourseview : public SceneBase<Hourseview, HoldToRide> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Yeahh Horse riding.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// A release on the rider starts the slow-down watch and logs nothing; any other end logs its point.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    const RideScheme& rideScheme() const override;
};
