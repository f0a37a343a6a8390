#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger: its locations in view coordinates (frame pixels, origin top left, y down) and, converted
/// by the director, in GL coordinates (design units, origin bottom left, y up).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& viewLocation);

    int getId() const { return m_id; }
    /// Current location in GL coordinates.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    /// Movement since the previous location, in GL coordinates.
    Vec2 getDelta() const;
    const Vec2& getLocationInView() const { return m_point; }
    const Vec2& getPreviousLocationInView() const { return m_previousPoint; }
    const Vec2& getStartLocationInView() const { return m_startPoint; }
    /// Moves the finger (view coordinates); the old location becomes the previous one.
    void setTouchInfo(const Vec2& viewLocation);

protected:
    Touch() = default;

private:
    int m_id = 0;
    Vec2 m_point;
    Vec2 m_previousPoint;
    Vec2 m_startPoint;
};

}  // namespace engine
