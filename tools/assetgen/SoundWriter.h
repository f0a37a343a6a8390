#pragma once

#include "Drawing.h"
#include "Manifest.h"

#include <vector>

namespace assetgen {

constexpr int soundRate = 22050;

/// Mono samples in -1..1 at `soundRate`: speech for "say", otherwise the synthesized layers or tune.
std::vector<float> synthesizeSound(const SoundSpec& asset, const Json& voices);

/// The samples as a constant-bit-rate mono MP3 with a gapless-playback header.
Bytes encodeMp3(const std::vector<float>& samples);

/// synthesizeSound then encodeMp3.
Bytes renderSound(const SoundSpec& asset, const Json& voices);

}  // namespace assetgen
