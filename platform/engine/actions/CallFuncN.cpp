/*
 * Passes the target node to a stored function from `update`; an empty function is skipped.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

void CallFuncN::update(float) {
    if (m_function) {
        // Keeps the action alive if the function takes it off its node.
        retain();
        m_function(m_target);
        release();
    }
}

CallFuncN* CallFuncN::clone() const {
    return create(m_function);
}

CallFuncN* CallFuncN::reverse() const {
    return create(m_function);
}

}  // namespace engine
