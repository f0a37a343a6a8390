/*
 * Runs as a ScaleTo whose end scale is computed at each start. The factors are kept separately
 * because the end values are overwritten then, and clone needs the factors.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    action->m_factorX = scaleX;
    action->m_factorY = scaleY;
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base captures the start scales that the products below use.
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 4 reverses to 0.25; 0 has no inverse and stays 0, which avoids a division by
    // zero.
    const float x = m_factorX != 0.0f ? 1.0f / m_factorX : 0.0f;
    const float y = m_factorY != 0.0f ? 1.0f / m_factorY : 0.0f;
    return create(getDuration(), x, y);
}

}  // namespace engine
