#pragma once

#include "Generator.h"
#include "Manifest.h"

#include <vector>

namespace assetgen {

/// The skeleton's JSON file, its atlas text and the atlas page picture.
std::vector<OutputFile> renderSkeleton(const SkeletonSpec& asset);

}  // namespace assetgen
