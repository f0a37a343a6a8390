#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Changes the target's opacity from its value at the start to a value it ends on exactly.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;

protected:
    bool initWithDuration(float duration, std::uint8_t opacity);

    std::uint8_t m_from = 255;
    std::uint8_t m_to = 255;
};

}  // namespace engine
