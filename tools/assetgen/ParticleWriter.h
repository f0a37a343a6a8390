#pragma once

#include "Drawing.h"
#include "Manifest.h"

namespace assetgen {

/// A particle-designer style plist with every key the manifest gives, in key order.
Bytes renderParticlePlist(const ParticleSpec& asset);

}  // namespace assetgen
