#pragma once

#include <memory>
#include <string>

namespace skeleton {

/// What a reader gives back: the shared, immutable value, or a clear error text when it failed.
template <class T>
struct ReadResult {
    std::shared_ptr<const T> value;
    std::string error;

    explicit operator bool() const { return value != nullptr; }
};

}  // namespace skeleton
