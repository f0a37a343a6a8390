#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// An action that lasts its duration: the start hook when it begins, `update(t)` with the progress from
/// 0 to 1 each frame, the stop hook when it ends. The game's own timed steps derive from it. A duration of
/// 0 gives one `update(1)` in the frame the action is reached.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration (negative counts as 0).
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

    /// Seconds since the action started.
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    double getExactElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;

    double m_elapsed = 0.0;
};

/// Tolerance for comparing accumulated game time with a duration.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
