/*
 * Reuses the hops of JumpBy to reach a fixed position; the offset stays zero until
 * startWithTarget, because it depends on where the target is then.
 */
#include "engine/actions/JumpTo.h"

#include "engine/nodes/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration, Vec2{}, height, jumps);
    action->m_end = position;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base call must come first, as it captures m_start.
    m_delta = m_end - m_start;
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), m_end, m_height, m_jumps);
}

JumpTo* JumpTo::reverse() const {
    return create(getDuration(), m_start, m_height, m_jumps);
}

}  // namespace engine
