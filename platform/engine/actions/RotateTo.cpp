/*
 * Turns a node to an angle by working out a signed turn at each start and then interpolating from
 * the captured rotation.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_end = angle;
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.0f;
    // The shorter way round: the turn lies in (-180, 180].
    float delta = std::fmod(m_end - m_start, 360.0f);
    // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20. A half turn comes out as 180, never -180.
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta <= -180.0f) {
        delta += 360.0f;
    }
    m_delta = delta;
}

void RotateTo::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), m_end);
}

RotateTo* RotateTo::reverse() const {
    return create(getDuration(), m_start);
}

}  // namespace engine
