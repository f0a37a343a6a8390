#pragma once

#include <memory>
#include <string_view>

#include "skeleton/Atlas.h"
#include "skeleton/ReadResult.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

/// Reads skeletons in the editor's JSON export format (current major version 4; older exports that
/// differ only in how timelines are keyed read too). Every kind of attachment, constraint and key the format
/// defines is read and kept, for every attachment it may key, whether or not the runtime applies it; kinds
/// of key the format does not define are read past, counting towards the animation's length.
class SkeletonJson {
public:
    /// Reads the JSON text against the atlas that holds its pictures; positions and sizes are multiplied
    /// by `scale`. Never throws: a bad file gives an error text that says what and where.
    static ReadResult<SkeletonData> read(std::string_view json, std::shared_ptr<const Atlas> atlas,
                                         float scale = 1.0f);
};

}  // namespace skeleton
