#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target by an angle in degrees (positive: clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float m_delta = 0.0f;
    float m_start = 0.0f;
};

}  // namespace engine
