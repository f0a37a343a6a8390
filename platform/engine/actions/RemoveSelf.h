#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Removes the target from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool m_cleanup = true;
};

}  // namespace engine
