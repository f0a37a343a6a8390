/*
 * Turns a node by an angle counted from its rotation at the start. The angle is not reduced modulo
 * 360, so 720 passes through two full turns, and reverse makes the same turn the other way.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_delta = deltaAngle;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.0f;
}

void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), m_delta);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -m_delta);
}

}  // namespace engine
