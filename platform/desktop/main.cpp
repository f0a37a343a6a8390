#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/EmptyApplication.h"
#include "desktop/Options.h"
#include "desktop/Program.h"

#if PEBBLE_HAS_GAME
// The game's native entry: logs its name and creates the application object.
extern "C" void pebblewick_native_init();
#endif

namespace {

void nativeEntry() {
#if PEBBLE_HAS_GAME
    pebblewick_native_init();
#else
    // NOTE: lives for the whole process, as the game's application object does.
    new desktop::EmptyApplication();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const desktop::OptionsResult parsed =
        desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.helpAsked) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "pebblewick: %s\n%s", parsed.error.c_str(), desktop::usageText().c_str());
        return 2;
    }
    desktop::Program program(parsed.options, nativeEntry);
    return program.run();
}
