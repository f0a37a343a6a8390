// Random taps, drags, back keys and trips to the background, played through the desktop program with
// drawing on: the run finishes, stays within its memory, and traces the same as without drawing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/RunMemory.h"

#if defined(PEBBLE_PROGRAM)

namespace {

namespace fs = std::filesystem;

// PEBBLE_RANDOM_EVENTS events (200 unless set), from a fixed seed: mostly taps anywhere on the screen,
// then drags, back keys, pauses and a background-foreground round trip now and then, each followed by a
// few frames.
std::string randomScript(unsigned seed, int events) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::ostringstream script;
    for (int i = 0; i < events; ++i) {
        const int kind = pick(0, 99);
        if (kind < 55) {
            script << "tap " << pick(0, 1023) << ' ' << pick(0, 767) << '\n';
        } else if (kind < 75) {
            script << "drag " << pick(0, 1023) << ' ' << pick(0, 767) << ' ' << pick(0, 1023) << ' '
                   << pick(0, 767) << " 0.1\n";
        } else if (kind < 85) {
            script << "back\n";
        } else if (kind < 95) {
            script << "wait " << pick(1, 3) / 10.0 << '\n';
        } else {
            script << "background\nwait 0.1\nforeground\n";
        }
        script << "wait " << pick(1, 4) / 60.0 << '\n';
    }
    return script.str();
}

int eventCount() {
    const char* asked = std::getenv("PEBBLE_RANDOM_EVENTS");
    const int events = asked != nullptr ? std::atoi(asked) : 0;
    return events > 0 ? events : 200;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RandomInput, FinishesWithinItsMemoryAndTracesTheSameWithAndWithoutDrawing) {
    const fs::path folder = fs::temp_directory_path() / ("pebble_random_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "random.txt") << randomScript(20261227, eventCount());
    const auto run = [&](const std::string& name, const std::string& options) {
        const std::string command =
            "cd '" + folder.string() + "' && ASAN_OPTIONS=" + harness::runSanitizerOptions + " " +
            "'" PEBBLE_PROGRAM "' --headless --script random.txt --data-dir data-" + name + " --trace " +
            name + ".jsonl --lang en --seed 5 " + options + " 2>" + name + "-errors.txt";
        return std::system(command.c_str());
    };

    const int drawn = run("drawn", "--draw-every 1 --stats stats.json");
    ASSERT_TRUE(WIFEXITED(drawn));
    ASSERT_EQ(WEXITSTATUS(drawn), 0) << readAll(folder / "drawn-errors.txt");
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss / 1024, harness::runResidentLimitMb) << "peak resident megabytes";
    EXPECT_NE(readAll(folder / "stats.json").find("\"drawnFrames\""), std::string::npos);

    const int plain = run("plain", "");
    ASSERT_TRUE(WIFEXITED(plain));
    ASSERT_EQ(WEXITSTATUS(plain), 0) << readAll(folder / "plain-errors.txt");
    const std::string trace = readAll(folder / "drawn.jsonl");
    EXPECT_GT(trace.size(), 0u);
    EXPECT_TRUE(trace == readAll(folder / "plain.jsonl")) << "drawing changed what the game did";

    fs::remove_all(folder);
}

}  // namespace

#endif
