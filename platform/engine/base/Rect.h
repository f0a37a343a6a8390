#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

/// An axis-aligned rectangle: the origin is its bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    /// True when the rectangle has no area (zero or negative width or height).
    bool isEmpty() const;
    /// True when the point lies inside or on an edge; always false for an empty rectangle, so a node
    /// at scale 0 is never hit.
    bool containsPoint(const Vec2& point) const;
    /// True when the two rectangles overlap or touch; false if either is empty.
    bool intersectsRect(const Rect& other) const;
    /// The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const;
    constexpr bool operator==(const Rect& other) const = default;

    static const Rect ZERO;
};

}  // namespace engine
