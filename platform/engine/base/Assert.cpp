/*
 * Keeps one assertion handler for the process; a failure is logged first, then passed to it.
 */
#include "engine/base/Assert.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
AssertHandler& currentHandler() {
    static AssertHandler handler;
    return handler;
}
}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

void reportAssert(const char* expression, const char* message, const char* file, int line) {
    log(LogLevel::Error, "engine", "Assert failed: %s", message ? message : expression);
    // Calling an empty std::function throws, so the default, empty handler is skipped.
    if (currentHandler()) {
        currentHandler()(expression, message, file, line);
    }
}

}  // namespace engine
