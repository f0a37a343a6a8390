/*
 * Takes the target off its parent in one update, passing the clean-up flag on; reverse does not
 * put the node back but makes another such removal.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/nodes/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    action->autorelease();
    return action;
}

void RemoveSelf::update(float) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}

RemoveSelf* RemoveSelf::clone() const {
    return create(m_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    return create(m_cleanup);
}

}  // namespace engine
