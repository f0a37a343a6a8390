/*
 * Blends the target's opacity between the value captured when the action starts and a fixed end
 * value; without a target, `update` does nothing.
 */
#include "engine/actions/FadeTo.h"

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (!m_target) {
        return;
    }
    // The end value is set directly at t = 1, so it does not depend on how mixByte computes the
    // blend.
    m_target->setOpacity(t == 1.0f ? m_to : mixByte(m_from, m_to, t));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), m_to);
}

FadeTo* FadeTo::reverse() const {
    return create(getDuration(), m_from);
}

}  // namespace engine
