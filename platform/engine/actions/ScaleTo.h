#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Scales the target from its scale at the start to absolute x and y scales (overwriting a mirror).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

protected:
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_endX = 1.0f;
    float m_endY = 1.0f;
};

}  // namespace engine
