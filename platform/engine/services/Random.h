#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The one source of every random choice: `arc4random` (which the game calls) draws from it.
/// Unseeded it starts from the system's entropy; seeded it repeats the same sequence on every run.
uint32_t random32();
/// Makes the sequence repeatable from `seed` (the desktop's --seed, the tests' fixed seed).
void seedRandom(uint64_t seed);
/// Lets a test dictate the values; an empty function goes back to the seeded generator.
void setRandomSource(std::function<uint32_t()> source);

}  // namespace engine

/// The C library's name for the game's random calls; ours, so it follows `engine::seedRandom`.
extern "C" uint32_t arc4random(void) noexcept;
