#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target to an angle the shorter way round; it ends at an angle equal to the target angle
/// modulo 360 (a turn to 720 from 0 does not move).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;

private:
    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

}  // namespace engine
