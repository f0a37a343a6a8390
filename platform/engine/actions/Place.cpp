/*
 * Sets the target's position in one update; the earlier position is not recorded, so reverse
 * places the node at the same point again.
 */
#include "engine/actions/Place.h"

#include "engine/nodes/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->m_position = position;
    action->autorelease();
    return action;
}

void Place::update(float) {
    if (m_target) {
        m_target->setPosition(m_position);
    }
}

Place* Place::clone() const {
    return create(m_position);
}

Place* Place::reverse() const {
    return create(m_position);
}

}  // namespace engine
