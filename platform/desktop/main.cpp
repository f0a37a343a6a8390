#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/EmptyApplication.h"
#include "desktop/Options.h"
#include "desktop/Program.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#if defined(__GLIBC__)
    // Pictures come and go in buffers of megabytes, which glibc gives back to the system when they are
    // freed; the next one then faults in every page afresh (about 4 ms for a 1024x768 picture, most of a
    // frame). Kept in the process, freed buffers are used again warm; the process stays at its peak.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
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
