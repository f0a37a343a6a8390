#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Does nothing for its duration; as a busy lock it keeps the node "running an action".
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
