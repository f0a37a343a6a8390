/*
 * Adds two optional key callbacks to the listener base. Either may stay empty, since one is enough
 * for checkAvailable, so test a callback before calling it.
 */
#pragma once

#include <functional>

#include "engine/EventListener.h"
#include "engine/KeyCode.h"

namespace engine {

class Event;

/// Hears keys going down and coming up.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
