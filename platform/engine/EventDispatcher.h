#pragma once

#include <cstdint>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/base/Vec2.h"

namespace engine {

class EventListener;
class Node;
class Touch;

/// Delivers touches and keys to listeners registered for nodes, topmost node first (the reverse of the
/// drawing order of the running scene). Listeners of nodes outside the running scene (not yet entered,
/// covered by a pushed scene, removed) hear nothing. Switched off as a whole, it drops every event.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers the listener for the node; the dispatcher keeps it until it or its node goes.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Unregisters it; safe during delivery (the listener hears nothing more).
    void removeEventListener(EventListener* listener);
    /// Unregisters every listener of the node (and of its descendants with `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    /// The shared switch for all input.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// Delivers a finger going down, moving, coming up or being cancelled, at a point in view coordinates.
    void dispatchTouchBegan(int id, const Vec2& viewLocation);
    void dispatchTouchMoved(int id, const Vec2& viewLocation);
    void dispatchTouchEnded(int id, const Vec2& viewLocation);
    void dispatchTouchCancelled(int id, const Vec2& viewLocation);
    /// Delivers a key going down (`pressed`) or coming up.
    void dispatchKeyboardEvent(KeyCode keyCode, bool pressed);

    /// Registered listeners (tests read it).
    std::size_t getListenerCount() const;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void dispatchTouch(Phase phase, int id, const Vec2& viewLocation);
    std::vector<EventListener*> listenersInOrder(int type) const;
    void compact();

    std::vector<EventListener*> m_listeners;
    std::vector<Touch*> m_touches;
    bool m_enabled = true;
    int m_dispatching = 0;
};

}  // namespace engine
