#pragma once

#include <cmath>

namespace engine {

/// A point or vector in 2D, in design units unless a function says otherwise.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    Vec2& operator+=(const Vec2& other);
    Vec2& operator-=(const Vec2& other);
    Vec2& operator*=(float factor);
    constexpr bool operator==(const Vec2& other) const = default;

    /// Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }
    /// Distance to another point.
    float distance(const Vec2& other) const { return (*this - other).length(); }
    /// True when both coordinates are 0.
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

constexpr Vec2 operator*(float factor, const Vec2& v) {
    return v * factor;
}

}  // namespace engine
