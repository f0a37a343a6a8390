/*
 * Moves a node along a straight offset with parabolic hops added to y, measuring from the position
 * captured at the start and not from where the node is now.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    // A count of 0 or below becomes one hop.
    m_jumps = std::max(1, jumps);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getPosition() : Vec2{};
}

void JumpBy::update(float t) {
    if (!m_target) {
        return;
    }
    if (t >= 1.0f) {
        m_target->setPosition(m_start + m_delta);
        return;
    }
    // The fraction of the current hop that is done. The parabola is 0 at both ends and peaks
    // halfway: with 2 jumps, height 40 and t 0.25, hop is 0.5 and lift is 40.
    const float hop = std::fmod(t * m_jumps, 1.0f);
    const float lift = m_height * 4.0f * hop * (1.0f - hop);
    m_target->setPosition(m_start + Vec2{m_delta.x * t, m_delta.y * t + lift});
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), m_delta, m_height, m_jumps);
}

JumpBy* JumpBy::reverse() const {
    return create(getDuration(), -m_delta, m_height, m_jumps);
}

}  // namespace engine
