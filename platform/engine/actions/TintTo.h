#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

/// Changes the target's colour from its value at the start to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override;

private:
    Color3B m_from;
    Color3B m_to;
};

}  // namespace engine
