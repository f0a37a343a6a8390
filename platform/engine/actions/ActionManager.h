#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs every action of every node: each frame it steps the actions of the targets that are not paused,
/// in the order the targets got their first action and, per target, in the order the actions were run.
/// A finished action gets its stop hook and leaves in the frame it finishes; an action taken off (stop,
/// clean-up) leaves without its stop hook.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts the action on the target; it counts at once and steps while the target is not paused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    /// Every running action counted, over all targets.
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action by `dt` seconds.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  ///< null slots are taken-off actions, compacted after a pass
        std::size_t live = 0;
        bool paused = false;
        bool dead = false;
    };

    Entry* findEntry(const Node* target) const;
    void dropEntry(Entry* entry);
    void compact();

    std::vector<Entry*> m_entries;
    std::unordered_map<const Node*, Entry*> m_byTarget;
    bool m_updating = false;
    bool m_garbage = false;
};

}  // namespace engine
