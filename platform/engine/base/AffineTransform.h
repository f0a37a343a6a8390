#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    /// The point carried through the transform.
    Vec2 apply(const Vec2& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    /// The axis-aligned bounds of the rectangle's four carried corners.
    Rect apply(const Rect& rect) const;
    /// This transform applied after `first`: the result maps p to this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    /// The inverse; a transform that cannot be inverted (a zero scale) gives the identity.
    AffineTransform inverse() const;
    /// True when the transform maps the plane onto itself (non-zero determinant).
    bool isInvertible() const;
    constexpr bool operator==(const AffineTransform& other) const = default;

    static const AffineTransform IDENTITY;
};

}  // namespace engine
