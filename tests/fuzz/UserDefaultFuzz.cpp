// Any bytes read as a store file either fail to decode or decode to entries that encode back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entries = engine::UserDefault::decode(bytes);
    if (entries && engine::UserDefault::encode(*entries) != bytes) {
        std::abort();
    }
    return 0;
}
