/*
 * Converts colours between bytes and floats and mixes bytes. Computed floats are clamped before
 * rounding, since a value outside 0..255 would not fit the byte.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// lround rounds halves away from zero, so 0.5 gives 127.5 and then 128.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Works in floats because the difference may be negative: from 200 to 100 at t = 0.25 gives 175.
// From 0 to 255 at t = 1.1 the 280.5 is clamped to 255.
std::uint8_t mixByte(std::uint8_t from, std::uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color4F::Color4F(const Color3B& c, float alpha)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}

Color4B Color4F::toColor4B() const {
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

}  // namespace engine
