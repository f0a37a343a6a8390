#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Flips the target sprite's picture vertically (or back); its scale is untouched.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool m_flipped = false;
};

}  // namespace engine
