/*
 * Hides the target node in one update and does nothing when there is no target; reverse gives a
 * Show, not another Hide.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/nodes/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
