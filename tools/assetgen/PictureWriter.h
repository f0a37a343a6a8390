#pragma once

#include "Drawing.h"
#include "Manifest.h"

namespace assetgen {

/// Draws the picture at exactly its manifest size and returns the PNG bytes.
Bytes renderPicture(const PictureSpec& asset);

}  // namespace assetgen
