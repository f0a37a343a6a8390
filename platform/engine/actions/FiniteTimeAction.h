#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(m_duration); }
    void setDuration(float duration);
    /// Exact duration, for composites that add many steps.
    double getExactDuration() const { return m_duration; }

    /// Applies the state `seconds` into the action (0 to its duration); composites use it to keep long
    /// timelines exact. The default maps it to `update(progress)`.
    virtual void updateTime(double seconds);

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    double m_duration = 0.0;
};

}  // namespace engine
