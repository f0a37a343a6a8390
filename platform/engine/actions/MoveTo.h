#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

/// Moves the target from where it is when the action starts to a position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;

private:
    Vec2 m_end;
};

}  // namespace engine
