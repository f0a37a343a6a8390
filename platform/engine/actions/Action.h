#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of every action. Once run on a node, the action manager calls `startWithTarget` in the first
/// frame the node runs, then `step(dt)` every frame until `isDone`, then `stop`. An action taken off its
/// node (stop, removal) is dropped without `stop`.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// A new action with the same settings, or null (after a logged assertion) when the action cannot
    /// be copied. The engine never copies actions on its own.
    virtual Action* clone() const;
    /// The action that undoes this one, or null (after a logged assertion) when there is none.
    virtual Action* reverse() const;

    /// The start hook: binds the target and resets the progress.
    virtual void startWithTarget(Node* target);
    /// The stop hook: called when the action ends by itself (or its sequence moves past it).
    virtual void stop();
    /// True once the action has run its course.
    virtual bool isDone() const;
    /// Advances by `dt` seconds of game time.
    virtual void step(float dt);
    /// Applies the progress `t` from 0 to 1.
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    /// The node the action was started on (kept after `stop` clears the target).
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    ~Action() override = default;

private:
    friend class ActionManager;
    bool m_startPending = false;
    /// Run from inside the action pass: the pass it was run in and the frame time left at that moment.
    unsigned long long m_runInPass = 0;
    double m_timeLeftWhenRun = 0.0;

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

}  // namespace engine
