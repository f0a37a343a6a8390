/*
 * Turns seconds into progress for `update`; clone and reverse must be overridden by actions that
 * support them.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

void FiniteTimeAction::setDuration(float duration) {
    m_duration = std::max(0.0f, duration);
}

void FiniteTimeAction::updateTime(double seconds) {
    // 1 s into 4 s gives 0.25. A duration of 0 counts as complete, which also avoids dividing by
    // zero.
    const double progress = m_duration > 0.0 ? std::clamp(seconds / m_duration, 0.0, 1.0) : 1.0;
    update(static_cast<float>(progress));
}

FiniteTimeAction* FiniteTimeAction::clone() const {
    ENGINE_ASSERT(false, "this action cannot be copied");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    ENGINE_ASSERT(false, "this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
