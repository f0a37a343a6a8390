/*
 * Defines the shared vector constants and the in-place operators, which return the vector itself
 * so that calls can be chained.
 */
#include "engine/base/Vec2.h"

namespace engine {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

Vec2& Vec2::operator+=(const Vec2& other) {
    x += other.x;
    y += other.y;
    return *this;
}

Vec2& Vec2::operator-=(const Vec2& other) {
    x -= other.x;
    y -= other.y;
    return *this;
}

// The factor is a copy, so v *= v.x scales both coordinates by the old x.
Vec2& Vec2::operator*=(float factor) {
    x *= factor;
    y *= factor;
    return *this;
}

}  // namespace engine
