/*
 * Reshapes the progress of a retained inner action through ease, while the wrapper keeps time
 * using the inner duration. initWithAction must succeed first, because starting, stopping and
 * updating all use m_inner.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

ActionEase::~ActionEase() {
    safeRelease(m_inner);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        return false;
    }
    action->retain();
    m_inner = action;
    m_duration = action->getExactDuration();
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(ease(t));
}

}  // namespace engine
