#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of the listeners. A listener registered for a node hears events only while that node is part
/// of the running scene, the listener is enabled and the shared dispatcher is on; it dies with the node.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return m_type; }
    /// A disabled listener hears nothing; the shared dispatcher is not touched.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// The node the listener was registered for.
    Node* getAssociatedNode() const { return m_node; }
    /// True while registered with a dispatcher.
    bool isRegistered() const { return m_registered; }
    /// True when the listener has what it needs to be registered.
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
};

}  // namespace engine
