#pragma once

#include <cstdint>

namespace engine {

/// A colour of three bytes (red, green, blue).
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& other) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
};

/// The byte a fraction `t` of the way from `from` to `to`, rounded and clamped to 0..255 (an ease may
/// carry `t` past 0 or 1).
std::uint8_t mixByte(std::uint8_t from, std::uint8_t to, float t);

/// A colour of four bytes (red, green, blue, alpha).
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, std::uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B& other) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};

/// A colour of four floats from 0 to 1.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit Color4F(const Color4B& c);
    explicit Color4F(const Color3B& c, float alpha = 1.0f);
    constexpr bool operator==(const Color4F& other) const = default;

    /// The colour rounded to bytes, clamped to 0..255.
    Color4B toColor4B() const;

    static const Color4F WHITE;
    static const Color4F BLACK;
};

}  // namespace engine
