#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

/// Multiplies the target's scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
};

}  // namespace engine
