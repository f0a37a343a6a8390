#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace desktop {

/// Blends `wide` x `high` straight-alpha RGBA8 texels over RGBA8 pixels, the texels scaled by `tint`
/// first, to the very values SDL's software renderer gives for a copy with a colour or opacity: SDL works
/// those out one pixel at a time through its general path, several times slower. Pitches are in bytes.
void blendTinted(const std::uint8_t* source, int sourcePitch, std::uint8_t* destination, int destinationPitch,
                 int wide, int high, engine::Color4B tint);

}  // namespace desktop
