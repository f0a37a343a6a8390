#include "engine/actions/FadeTo.h"

#include <cmath>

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
    const float value = m_from + (static_cast<float>(m_to) - m_from) * t;
    m_target->setOpacity(t >= 1.0f ? m_to : static_cast<std::uint8_t>(std::lround(value)));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), m_to);
}

FadeTo* FadeTo::reverse() const {
    return create(getDuration(), m_from);
}

}  // namespace engine
