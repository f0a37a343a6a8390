/*
 * Fades a node's colour between two byte colours. Starting records the target's colour in m_from,
 * and update then mixes that with m_to channel by channel, so startWithTarget must run before the
 * first update.
 */
#include "engine/actions/TintTo.h"

#include "engine/nodes/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->m_to = color;
    action->autorelease();
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getColor() : Color3B{};
}

void TintTo::update(float t) {
    if (m_target) {
        // With red going from 100 to 200, t = 0.25 sets 125; at exactly 1 the end colour is used
        // as stored.
        m_target->setColor(t == 1.0f ? m_to
                                     : Color3B{mixByte(m_from.r, m_to.r, t), mixByte(m_from.g, m_to.g, t),
                                               mixByte(m_from.b, m_to.b, t)});
    }
}

TintTo* TintTo::clone() const {
    return create(getDuration(), m_to);
}

TintTo* TintTo::reverse() const {
    return create(getDuration(), m_from);
}

}  // namespace engine
