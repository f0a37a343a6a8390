#pragma once

#include <cmath>

namespace skeleton {

struct Bone;

// Bone transform arithmetic shared by the pose and the constraints.

constexpr float pi = 3.14159265358979323846f;
constexpr float degToRad = pi / 180.0f;
constexpr float radToDeg = 180.0f / pi;

inline float cosDeg(float deg) {
    return std::cos(deg * degToRad);
}
inline float sinDeg(float deg) {
    return std::sin(deg * degToRad);
}
inline float atan2Deg(float y, float x) {
    return std::atan2(y, x) * radToDeg;
}
/// The same angle within -180..180 degrees.
float wrapDegrees(float deg);

/// A 2x2 matrix: x' = a*x + b*y, y' = c*x + d*y.
struct Mat2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;

    Mat2 operator*(const Mat2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    float det() const { return a * d - b * c; }
    /// The inverse; false (and `out` untouched) when there is none.
    bool invert(Mat2& out) const;
    void apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + b * y;
        outY = c * x + d * y;
    }
};

/// Turns the bone's world axes by `degrees`.
void rotateWorld(Bone& bone, float degrees);
/// The world 2x2 part of a bone's transform.
Mat2 worldMatrix(const Bone& bone);
/// The bone's applied rotation, scale and shear as a matrix.
Mat2 localMatrix(const Bone& bone);
/// Computes the bone's world transform from its applied values and its parent's world transform, as its
/// inherit mode takes it.
void computeWorld(Bone& bone, const Bone* parent);
/// The matrix the bone's local matrix is multiplied by to give its world matrix: its parent's as its
/// inherit mode takes it (identity for the root).
Mat2 parentMatrix(const Bone& bone, const Bone* parent);
/// Sets the bone's applied values from its world transform, so that computing the world transform again
/// gives the same one; shear x comes out as 0.
void updateApplied(Bone& bone, const Bone* parent);

}  // namespace skeleton
