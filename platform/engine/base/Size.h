#pragma once

#include "engine/base/Vec2.h"

namespace engine {

/// A width and a height, in design units unless a function says otherwise.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    /// A size from a vector's x and y.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
    constexpr bool operator==(const Size& other) const = default;
    /// The size as a vector (width, height).
    explicit constexpr operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

}  // namespace engine
