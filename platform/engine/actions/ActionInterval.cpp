#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    // The first step counts too: an action run between frames has run `dt` after the next frame.
    m_elapsed += dt;
    updateTime(std::min(m_elapsed, m_duration));
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

ActionInterval* ActionInterval::clone() const {
    ENGINE_ASSERT(false, "this action cannot be copied");
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    ENGINE_ASSERT(false, "this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
