/*
 * Sets the vertical flip on a target that is a Sprite and ignores other nodes; reverse sets the
 * opposite value, not the sprite's earlier one.
 */
#include "engine/actions/FlipY.h"

#include "engine/nodes/Sprite.h"

namespace engine {

FlipY* FlipY::create(bool flipped) {
    auto* action = new FlipY();
    action->m_flipped = flipped;
    action->autorelease();
    return action;
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        sprite->setFlippedY(m_flipped);
    }
}

FlipY* FlipY::clone() const {
    return create(m_flipped);
}

FlipY* FlipY::reverse() const {
    return create(!m_flipped);
}

}  // namespace engine
