/*
 * Interpolates x and y scale separately from the values captured at the start to fixed end values.
 * The fields and update are shared with ScaleBy, which replaces the end values after the start.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        m_startX = target->getScaleX();
        m_startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Sets the end scale without rounding. Other values of t are not clamped: from 1 to 3, t 0.25
    // gives 1.5 and t 1.1 gives 3.2.
    if (t == 1.0f) {
        m_target->setScale(m_endX, m_endY);
    } else {
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), m_endX, m_endY);
}

ScaleTo* ScaleTo::reverse() const {
    // Heads for the scale captured at the last start, or 1 if there was none.
    return create(getDuration(), m_startX, m_startY);
}

}  // namespace engine
