/*
 * Waits out its duration without touching the target: the inherited elapsed time ends it, and its
 * reverse is the same wait.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return create(getDuration());
}

}  // namespace engine
