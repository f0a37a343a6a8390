#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
