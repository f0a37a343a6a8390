#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (m_function) {
        // The function may take this action off its node; keep it alive for the call.
        retain();
        m_function();
        release();
    }
}

CallFunc* CallFunc::clone() const {
    return create(m_function);
}

CallFunc* CallFunc::reverse() const {
    return create(m_function);
}

}  // namespace engine
