/*
 * Makes an action finish in a single step: starting it clears the done flag, and the first step
 * sets the flag and calls `update(1)`, whatever the frame time.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Assert.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

bool ActionInstant::isDone() const {
    return m_done;
}

ActionInstant* ActionInstant::clone() const {
    ENGINE_ASSERT(false, "this action cannot be copied");
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const {
    ENGINE_ASSERT(false, "this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
