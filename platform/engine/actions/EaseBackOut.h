#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

/// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    /// Null when `action` is null.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
