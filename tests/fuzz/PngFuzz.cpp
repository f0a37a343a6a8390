// Any bytes decoded as a PNG give a whole picture or a reason, never a crash, a leak or a huge allocation.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/services/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto image = engine::Image::decodePng(fuzz::bytes(data, size), &error);
    if (image && image->getData().size() != size_t(image->getWidth()) * size_t(image->getHeight()) * 4) {
        __builtin_trap();
    }
    if (!image && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
