#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, Vec2{});
    action->m_end = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (m_target) {
        // The end is hit exactly, not as start plus a rounded offset; an ease may pass it before t is 1.
        m_target->setPosition(t == 1.0f ? m_end : m_start + m_delta * t);
    }
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), m_end);
}

MoveTo* MoveTo::reverse() const {
    return create(getDuration(), m_start);
}

}  // namespace engine
