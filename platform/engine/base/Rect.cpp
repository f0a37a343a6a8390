/*
 * Tests and joins rectangles through their min and max edges; the hit and overlap tests turn empty
 * rectangles away first.
 */
#include "engine/base/Rect.h"

#include <algorithm>

namespace engine {

const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

bool Rect::isEmpty() const {
    // Written as negations so that a NaN width or height also counts as empty.
    return !(size.width > 0.0f) || !(size.height > 0.0f);
}

bool Rect::containsPoint(const Vec2& point) const {
    if (isEmpty()) {
        return false;
    }
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    if (isEmpty() || other.isEmpty()) {
        return false;
    }
    // Strict comparisons let shared edges count: {0, 0, 2, 2} and {2, 0, 1, 1} intersect.
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

// Empty rectangles are not skipped: {0, 0, 0, 0} joined with {5, 5, 1, 1} gives {0, 0, 6, 6}.
Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
