/*
 * Makes the target node visible in one update and does nothing when there is no target; reverse
 * gives a Hide, not another Show.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (m_target) {
        m_target->setVisible(true);
    }
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

}  // namespace engine
