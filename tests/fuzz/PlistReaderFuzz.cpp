// Any bytes given to the property-list reader give a value or a null value, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/services/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    const engine::Value value = engine::PlistReader::readString(fuzz::bytes(data, size), "fuzz.plist");
    // Walk the result the way the game reads it.
    for (const auto& [key, item] : value.asValueMap()) {
        (void)item[size_t(0)].asStringRef().c_str();
        (void)item.asFloat();
    }
    return 0;
}
