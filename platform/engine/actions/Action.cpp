/*
 * Supplies the defaults for actions: starting binds the target, stepping does nothing, and the
 * action counts as done at once. Subclasses override clone and reverse where they support them.
 */
#include "engine/actions/Action.h"

#include "engine/base/Assert.h"

namespace engine {

Action* Action::clone() const {
    ENGINE_ASSERT(false, "this action cannot be copied");
    return nullptr;
}

Action* Action::reverse() const {
    ENGINE_ASSERT(false, "this action cannot be reversed");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
