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

    /// Game time from the moment being acted out to the end of the current frame: the frame's whole step
    /// for an action already running, less for a step a composite reached part-way through the frame,
    /// 0 outside the action pass. An action run at that moment first steps by only this much, so it
    /// counts from where its caller's timeline stands.
    double getTimeLeftInFrame() const { return m_timeLeft; }

    /// Narrows the time left in the frame to `timeLeft` (never widens it) for the scope's life; the
    /// composites put one around each part they start, step or stop. A null target does nothing.
    class MomentInFrame {
    public:
        MomentInFrame(const Node* target, double timeLeft);
        ~MomentInFrame();
        MomentInFrame(const MomentInFrame&) = delete;
        MomentInFrame& operator=(const MomentInFrame&) = delete;

    private:
        ActionManager* m_manager = nullptr;
        double m_saved = 0.0;
    };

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
    unsigned long long m_pass = 0;
    double m_timeLeft = 0.0;
};

}  // namespace engine
