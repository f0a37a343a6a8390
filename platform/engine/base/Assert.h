#pragma once

#include <functional>

namespace engine {

/// Called after a failed engine assertion has been logged; the default handler does nothing more, so
/// the program carries on and the failing function returns something harmless.
using AssertHandler =
    std::function<void(const char* expression, const char* message, const char* file, int line)>;

/// Replaces the handler (tests install one that fails the test); an empty function restores the default.
/// Returns the previous handler.
AssertHandler setAssertHandler(AssertHandler handler);

/// Logs "Assert failed: <message>" under the tag "engine" and calls the handler.
void reportAssert(const char* expression, const char* message, const char* file, int line);

}  // namespace engine

/// A non-fatal assertion: logs and calls the handler when the condition is false, then carries on.
#define ENGINE_ASSERT(condition, message)                                    \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::engine::reportAssert(#condition, message, __FILE__, __LINE__); \
        }                                                                    \
    } while (false)
