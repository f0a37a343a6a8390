#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

/// Reads XML property lists: dict, array, string, integer, real, true, false, date and data.
///
/// `data` and `date` become texts (the base64 text without its whitespace, the date as written).
/// Anything malformed gives a null value and one log line naming the file; nothing throws.
class PlistReader {
public:
    /// The root of the property-list asset `name` (found through the search paths).
    static Value readFile(const std::string& name);
    /// The root of a property list held in memory; `sourceName` only names it in the log line.
    static Value readString(std::string_view xml, const std::string& sourceName = "<memory>");
    /// The root dictionary of the asset, or an empty one when the file is missing, broken or no dictionary.
    static ValueMap readMapFromFile(const std::string& name);
};

}  // namespace engine
