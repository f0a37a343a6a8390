#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Flips the target sprite's picture horizontally (or back); its scale is untouched.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool m_flipped = false;
};

}  // namespace engine
