/*
 * Sets the horizontal flip on a target that is a Sprite and ignores other nodes; reverse sets the
 * opposite value, not the sprite's earlier one.
 */
#include "engine/actions/FlipX.h"

#include "engine/nodes/Sprite.h"

namespace engine {

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    action->m_flipped = flipped;
    action->autorelease();
    return action;
}

void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        sprite->setFlippedX(m_flipped);
    }
}

FlipX* FlipX::clone() const {
    return create(m_flipped);
}

FlipX* FlipX::reverse() const {
    return create(!m_flipped);
}

}  // namespace engine
