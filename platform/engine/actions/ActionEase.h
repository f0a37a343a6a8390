#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Base of the eases: runs an inner action with its progress reshaped by `ease(t)`.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionEase() = default;
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    /// The reshaped progress.
    virtual float ease(float t) const = 0;

    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
