#pragma once

namespace engine {

class Node;

/// Something the dispatcher delivers to listeners.
class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event();

    Type getType() const { return m_type; }
    /// The node of the listener being called.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }
    /// Stops delivery to the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    Node* m_currentTarget = nullptr;
    bool m_stopped = false;
};

}  // namespace engine
