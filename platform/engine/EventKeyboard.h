/*
 * Carries one key transition: the key code and its direction are set at construction, and
 * listeners read them through the getters, with no setters offered.
 */
#pragma once

#include "engine/Event.h"
#include "engine/KeyCode.h"

namespace engine {

/// A key going down or up.
class EventKeyboard : public Event {
public:
    using KeyCode = engine::KeyCode;

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::Keyboard), m_keyCode(keyCode), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_keyCode;
    bool m_pressed;
};

}  // namespace engine
