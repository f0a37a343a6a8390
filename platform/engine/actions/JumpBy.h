#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target by an offset in `jumps` parabolic hops of the given height; with a zero offset it
/// ends where it started.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    Vec2 m_delta;
    Vec2 m_start;
    float m_height = 0.0f;
    int m_jumps = 1;
};

}  // namespace engine
