/*
 * Carries rectangles through a 2D affine transform, chains two transforms and undoes one. Results
 * are new values; the transform itself stays unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

const AffineTransform AffineTransform::IDENTITY{};

// After a rotation another corner may be the lowest or leftmost, so all four are carried and
// measured. A quarter turn (a=0, b=1, c=-1, d=0) takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 corners[4] = {
        apply(Vec2{rect.getMinX(), rect.getMinY()}),
        apply(Vec2{rect.getMaxX(), rect.getMinY()}),
        apply(Vec2{rect.getMinX(), rect.getMaxY()}),
        apply(Vec2{rect.getMaxX(), rect.getMaxY()}),
    };
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The offset of `first` goes through this linear part before tx and ty are added: scaling by 2
// after a shift of 3 in x gives tx = 6.
AffineTransform AffineTransform::concat(const AffineTransform& first) const {
    return {
        a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
        b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty,
    };
}

bool AffineTransform::isInvertible() const {
    return a * d - b * c != 0.0f;
}

AffineTransform AffineTransform::inverse() const {
    // Doubles keep the inverse of long ancestor chains exact enough for hit tests.
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (det == 0.0) {
        return IDENTITY;
    }
    // For a scale of 2 with tx = 6, det is 4 and inv 0.25, so a becomes 0.5 and tx (0 - 12) * 0.25
    // = -3.
    const double inv = 1.0 / det;
    return {
        static_cast<float>(d * inv),
        static_cast<float>(-b * inv),
        static_cast<float>(-c * inv),
        static_cast<float>(a * inv),
        static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) * inv),
        static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) * inv),
    };
}

}  // namespace engine
