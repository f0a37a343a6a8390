#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {

// The readers log every fault they meet; a fuzzer meets millions.
inline void quietLogs() {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
}

inline std::string_view bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
