#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// An action of no duration: it acts once, in `update(1)`, in the frame it is reached.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

}  // namespace engine
