/*
 * Creates autoreleased single-touch listeners and checks that they can claim touches.
 */
#include "engine/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::checkAvailable() const {
    // False while `onTouchBegan` is empty, even if other callbacks are set.
    return static_cast<bool>(onTouchBegan);
}

}  // namespace engine
