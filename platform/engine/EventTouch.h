/*
 * Carries a touch phase and the touches it concerns. The touches are plain pointers that are not
 * retained here, so they must stay alive while the event is in use.
 */
#pragma once

#include <vector>

#include "engine/Event.h"

namespace engine {

class Touch;

/// A phase of one or more touches.
class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch() : Event(Type::Touch) {}
    EventCode getEventCode() const { return m_code; }
    void setEventCode(EventCode code) { m_code = code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(std::vector<Touch*> touches) { m_touches = std::move(touches); }

private:
    EventCode m_code = EventCode::Began;
    std::vector<Touch*> m_touches;
};

}  // namespace engine
