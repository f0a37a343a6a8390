#pragma once

#include "Drawing.h"
#include "Manifest.h"

namespace assetgen {

/// The text dictionary: each English key to an array of one text per language index, English where the
/// manifest has no translation.
Bytes renderDictionary(const Manifest& manifest);

}  // namespace assetgen
