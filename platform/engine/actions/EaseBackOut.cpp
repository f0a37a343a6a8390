/*
 * Reshapes an inner action's progress so that it passes 1 and comes back; copying or reversing
 * gives null when the inner action does.
 */
#include "engine/actions/EaseBackOut.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    const float u = t - 1.0f;
    // Gives about 0 at t = 0, about 1.088 at t = 0.5 and exactly 1 at t = 1.
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionInterval* EaseBackOut::reverse() const {
    // No back-in ease exists here; the reversed action keeps the back-out shape.
    ActionInterval* inner = m_inner->reverse();
    return inner ? create(inner) : nullptr;
}

}  // namespace engine
