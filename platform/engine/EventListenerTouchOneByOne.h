#pragma once

#include <functional>
#include <set>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

/// Hears single touches. `onTouchBegan` returns true to claim the touch; only a claimed touch brings
/// this listener its moves, its end and (when set) its cancel. A swallowing listener that claims a touch
/// keeps it from the listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    bool checkAvailable() const override;

    /// Ids of the touches this listener claimed and that have not ended.
    const std::set<int>& getClaimedTouches() const { return m_claimed; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    friend class EventDispatcher;

    bool m_swallow = false;
    std::set<int> m_claimed;
};

}  // namespace engine
