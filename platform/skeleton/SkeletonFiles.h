#pragma once

#include <memory>
#include <string>

#include "skeleton/Atlas.h"
#include "skeleton/ReadResult.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

/// Reads an atlas file found through the engine's file search, with its page pictures (named relative to
/// the atlas file's folder) loaded through the texture cache. The atlas keeps its own reference to every
/// page texture, so purging the texture cache never blanks a skeleton.
ReadResult<Atlas> loadAtlas(const std::string& atlasFile);

/// Reads a skeleton JSON file found through the engine's file search against an atlas, at a scale.
/// Error texts start with the file name.
ReadResult<SkeletonData> loadSkeletonData(const std::string& jsonFile, std::shared_ptr<const Atlas> atlas,
                                          float scale = 1.0f);

}  // namespace skeleton
