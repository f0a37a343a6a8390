#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs its inner action again and again (the same object, restarted each round) until taken off.
class RepeatForever : public ActionInterval {
public:
    /// Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;
    ~RepeatForever() override;

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
