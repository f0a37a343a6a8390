/*
 * Delivers touches and key presses to listeners tied to nodes, topmost node first. Each dispatch
 * ranks the running scene's nodes by drawing order, takes a retained list of the live listeners
 * and calls them in turn. A touch listener that accepts the start of a touch claims its id, and
 * later phases go only to claimants. Handlers may add or remove listeners during delivery: a
 * removed one is just marked, and leaves the list once no dispatch is in progress.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventTouch.h"
#include "engine/Touch.h"
#include "engine/base/Assert.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/TransitionScene.h"

namespace engine {

namespace {

using DrawOrder = std::unordered_map<const Node*, int>;

// Numbers the nodes of a tree in drawing order: children below zero, the node, the other children.
void numberTree(const Node* node, DrawOrder& order, int& next) {
    // Relies on the children being sorted by local z-order, since the first loop stops at the
    // first child not below zero. For a node with childless children at -1, 0 and 2, the numbers
    // are 0 for the first child, 1 for the node, then 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberTree(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberTree(children[i], order, next);
    }
}

// During a transition the outgoing scene is numbered first, then the incoming one, then the
// transition's own tree, so incoming listeners rank above outgoing ones. With no running scene the
// map is empty and no listener is called.
DrawOrder drawOrderOfRunningScene() {
    DrawOrder order;
    int next = 0;
    Node* running = Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        numberTree(transition->getOutScene(), order, next);
        numberTree(transition->getInScene(), order, next);
    }
    if (running) {
        numberTree(running, order, next);
    }
    return order;
}

// Checked when the list is built and again just before each call, because a handler can change the
// answer in between. A removed listener fails on its cleared flag before its node is looked at.
bool isLive(const EventListener* listener) {
    return listener->isRegistered() && listener->isEnabled() && listener->getAssociatedNode() &&
           listener->getAssociatedNode()->isRunning();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : m_listeners) {
        // A listener someone else still holds outlives the dispatcher; clearing both fields keeps
        // it from pointing at a node and lets it be registered elsewhere.
        listener->m_registered = false;
        listener->m_node = nullptr;
        listener->release();
    }
    for (Touch* touch : m_touches) {
        touch->release();
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        ENGINE_ASSERT(false, "listener or node is null");
        return;
    }
    if (listener->m_registered) {
        ENGINE_ASSERT(false, "listener is already registered");
        return;
    }
    if (!listener->checkAvailable()) {
        ENGINE_ASSERT(false, "listener has no callback to call");
        return;
    }
    // This reference belongs to m_listeners and is given back in compact. The node gets no retain
    // here, so it must not be destroyed while the listener is still registered to it.
    listener->retain();
    listener->m_registered = true;
    listener->m_node = node;
    // A listener added by a handler misses the event being delivered, whose list is already built.
    m_listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    listener->m_registered = false;
    listener->m_node = nullptr;
    if (auto* touchListener = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        // Without this, a listener registered again later would receive moves and ends of touches
        // it claimed in its earlier registration.
        touchListener->m_claimed.clear();
    }
    // During a dispatch the entry stays in the list, marked as unregistered; the outermost
    // dispatch removes it when it ends.
    if (m_dispatching == 0) {
        compact();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i]->m_registered && m_listeners[i]->m_node == node) {
            removeEventListener(m_listeners[i]);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        removeEventListener(m_listeners[i]);
    }
}

// Gives back the reference taken at registration and drops the entry. The remaining listeners keep
// their order, which listenersInOrder uses to break ties.
void EventDispatcher::compact() {
    auto end = std::remove_if(m_listeners.begin(), m_listeners.end(), [](EventListener* listener) {
        if (!listener->m_registered) {
            listener->release();
            return true;
        }
        return false;
    });
    m_listeners.erase(end, m_listeners.end());
}

std::size_t EventDispatcher::getListenerCount() const {
    // Counts flags, not entries: after a handler removes one of three listeners the answer is 2 at
    // once, though the list still holds three.
    return static_cast<std::size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                                  [](const EventListener* l) { return l->isRegistered(); }));
}

// Returns the live listeners of one type, each retained so that it survives removal by a handler;
// the caller must release every entry. Listeners on the same node keep their registration order:
// ranks 5, 2, 5 come out as first, third, second.
std::vector<EventListener*> EventDispatcher::listenersInOrder(int type) const {
    const DrawOrder order = drawOrderOfRunningScene();
    struct Ranked {
        EventListener* listener;
        int rank;
        std::size_t registration;
    };
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        EventListener* listener = m_listeners[i];
        if (static_cast<int>(listener->getType()) != type || !isLive(listener)) {
            continue;
        }
        auto found = order.find(listener->getAssociatedNode());
        if (found == order.end()) {
            continue;  // not part of the running scene (covered, not entered, detached)
        }
        ranked.push_back({listener, found->second, i});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank) {
            return a.rank > b.rank;  // topmost first
        }
        return a.registration < b.registration;
    });
    std::vector<EventListener*> result;
    result.reserve(ranked.size());
    for (const Ranked& entry : ranked) {
        entry.listener->retain();
        result.push_back(entry.listener);
    }
    return result;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& viewLocation) {
    dispatchTouch(Phase::Began, id, viewLocation);
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& viewLocation) {
    dispatchTouch(Phase::Moved, id, viewLocation);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& viewLocation) {
    dispatchTouch(Phase::Ended, id, viewLocation);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& viewLocation) {
    dispatchTouch(Phase::Cancelled, id, viewLocation);
}

// Follows a touch from start to finish under its id. The touch is tracked even while the
// dispatcher is disabled, only the callbacks are skipped. A move, end or cancel for an id that
// never began is ignored.
void EventDispatcher::dispatchTouch(Phase phase, int id, const Vec2& viewLocation) {
    auto found =
        std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch* t) { return t->getId() == id; });
    Touch* touch = found == m_touches.end() ? nullptr : *found;
    const bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;

    if (phase == Phase::Began) {
        if (touch) {
            // A finger that never came up: forget what it claimed.
            for (EventListener* listener : m_listeners) {
                if (auto* l = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
                    // The new touch reuses the id, so an old claim would send it to listeners that
                    // never accepted it.
                    l->m_claimed.erase(id);
                }
            }
            touch->release();
            m_touches.erase(found);
        }
        touch = Touch::create(id, viewLocation);
        // This reference belongs to m_touches and is released when the touch ends, is cancelled or
        // is replaced by a new start with the same id.
        touch->retain();
        m_touches.push_back(touch);
    } else if (touch == nullptr) {
        return;
    } else {
        touch->setTouchInfo(viewLocation);
    }

    if (m_enabled) {
        EventTouch event;
        // The cast needs Phase and EventTouch::EventCode to give matching phases the same values;
        // change them together.
        event.setEventCode(static_cast<EventTouch::EventCode>(phase));
        event.setTouches({touch});
        // A depth counter rather than a flag, as a handler may start another dispatch; only the
        // outermost one compacts the list.
        ++m_dispatching;
        std::vector<EventListener*> listeners =
            listenersInOrder(static_cast<int>(EventListener::Type::TouchOneByOne));
        for (EventListener* base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            // An earlier handler may have removed or switched off this one, or its node.
            if (!isLive(listener)) {
                continue;
            }
            event.setCurrentTarget(listener->getAssociatedNode());
            bool handled = false;
            if (phase == Phase::Began) {
                if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                    handled = true;
                    // The handler may have removed its own listener. It then gets no claim, but
                    // the touch still counts as handled and can be swallowed.
                    if (listener->isRegistered()) {
                        listener->m_claimed.insert(id);
                    }
                }
            } else if (listener->m_claimed.count(id) != 0) {
                handled = true;
                if (finishing) {
                    listener->m_claimed.erase(id);
                }
                if (phase == Phase::Moved && listener->onTouchMoved) {
                    listener->onTouchMoved(touch, &event);
                } else if (phase == Phase::Ended && listener->onTouchEnded) {
                    listener->onTouchEnded(touch, &event);
                } else if (phase == Phase::Cancelled && listener->onTouchCancelled) {
                    listener->onTouchCancelled(touch, &event);
                }
            }
            // Swallowing takes effect only if this listener handled the touch. When the top
            // listener accepts a start and swallows it, those below never see it, hold no claim
            // and so get none of its later phases. If the top one declines, the next is asked.
            if ((handled && listener->isSwallowTouches()) || event.isStopped()) {
                break;
            }
        }
        // Covers the whole list, including listeners that a break left uncalled, to balance the
        // retains from listenersInOrder.
        for (EventListener* listener : listeners) {
            listener->release();
        }
        if (--m_dispatching == 0) {
            compact();
        }
    }

    // Clears claims the loop did not reach: delivery was stopped early, the listener or its node
    // was not live, or the dispatcher is disabled. A later touch with the same id then starts
    // without claimants.
    if (finishing) {
        for (EventListener* listener : m_listeners) {
            if (auto* l = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
                l->m_claimed.erase(id);
            }
        }
        // Looked up afresh because a handler that dispatched touches itself may have changed
        // m_touches and invalidated the earlier iterator.
        auto it = std::find(m_touches.begin(), m_touches.end(), touch);
        if (it != m_touches.end()) {
            m_touches.erase(it);
            touch->release();
        }
    }
}

// Keys have no claims and no swallowing: each live keyboard listener is called, topmost first,
// until one stops the event. While the dispatcher is disabled the key is dropped entirely, as
// there is no state to keep up.
void EventDispatcher::dispatchKeyboardEvent(KeyCode keyCode, bool pressed) {
    if (!m_enabled) {
        return;
    }
    EventKeyboard event(keyCode, pressed);
    ++m_dispatching;
    std::vector<EventListener*> listeners = listenersInOrder(static_cast<int>(EventListener::Type::Keyboard));
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!isLive(listener)) {
            continue;
        }
        event.setCurrentTarget(listener->getAssociatedNode());
        if (pressed && listener->onKeyPressed) {
            listener->onKeyPressed(keyCode, &event);
        } else if (!pressed && listener->onKeyReleased) {
            listener->onKeyReleased(keyCode, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
    if (--m_dispatching == 0) {
        compact();
    }
}

}  // namespace engine
