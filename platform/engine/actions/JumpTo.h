#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

/// Jumps the target to a position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;

private:
    Vec2 m_end;
};

}  // namespace engine
