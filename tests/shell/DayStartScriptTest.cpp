// The start of the day played through the desktop program with scripts/day-start.txt, as a tester would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Image.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

namespace fs = std::filesystem;

// Binary mode keeps PNG bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoding may yield no image, so the test asserts that all four pictures have a value before
// using them.
std::optional<engine::Image> readPng(const fs::path& path) {
    return engine::Image::decodePng(readAll(path));
}

// The text value of `"key":"..."` in a compact trace line, empty when the line has none.
std::string field(const std::string& line, const std::string& key) {
    // Matches only quoted values with no space after the colon. In
    // {"ev":"scene","name":"Mainscreen"} the key name gives Mainscreen. The value ends at the next
    // quote, so escaped quotes are not handled.
    const std::string start = "\"" + key + "\":\"";
    const std::size_t at = line.find(start);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + start.size();
    return line.substr(from, line.find('"', from) - from);
}

// The program runs as a separate process in a folder named after this process id, so parallel test
// runs do not share files. A failed ASSERT returns before the final removal and leaves the folder
// for inspection.
TEST(DayStartScript, LaunchToCharacterSelectionThroughTheMainScreen) {
    const fs::path folder = fs::temp_directory_path() / ("pebble_day_start_" + std::to_string(::getpid()));
    // Process ids are reused, so leftovers of an earlier run may be here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The relative paths for the trace, the data and the errors all depend on the cd. The quotes
    // keep paths with spaces whole.
    const std::string command = "cd '" + folder.string() + "' && '" PEBBLE_PROGRAM "' --headless --script '" +
                                std::string(PEBBLE_SCRIPTS) +
                                "/day-start.txt' --trace trace.jsonl --data-dir data" +
                                " --lang en --seed 3 2>errors.txt";
    const int status = std::system(command.c_str());
    // The result of system() is a wait status, and WEXITSTATUS means something only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << readAll(folder / "errors.txt");

    std::vector<std::string> scenes;
    std::vector<std::string> hostCalls;
    std::vector<std::string> volumes;
    std::ifstream trace(folder / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const std::string event = field(line, "ev");
        if (event == "scene") {
            scenes.push_back(field(line, "name"));
        } else if (event == "host") {
            hostCalls.push_back(field(line, "method"));
        } else if (event == "volume") {
            // The volumes are bare numbers, which field() cannot read, so the rest of the line is
            // kept, closing brace included, as the expected text below shows.
            volumes.push_back(line.substr(line.find("\"music\"")));
        }
    }
    // Guards the access to scenes[1] below.
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes.front(), "SplashActivity");
    EXPECT_EQ(scenes[1], "Mainscreen");
    EXPECT_EQ(scenes.back(), "CharacterSelection");
    // The back key closed the picker: the main screen was not left for a new one.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Mainscreen"), 1);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "SaveImageAndroidJNI"), 1);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "getInstance"), 0);
    EXPECT_EQ(volumes, std::vector<std::string>{"\"music\":0.0,\"effects\":1.0}"});

    const auto mainScreen = readPng(folder / "day-start-1-main-screen.png");
    const auto picker = readPng(folder / "day-start-2-language-picker.png");
    const auto selection = readPng(folder / "day-start-3-character-selection.png");
    const auto shared = readPng(folder / "data" / "Image_Save.png");
    ASSERT_TRUE(mainScreen && picker && selection && shared);
    for (const engine::Image* image : {&*mainScreen, &*picker, &*selection, &*shared}) {
        EXPECT_EQ(image->getWidth(), 1024);
        EXPECT_EQ(image->getHeight(), 768);
    }
    // The share button is on the screen but not in the shared picture; the picker dims the screen.
    const int shareX = 53;
    // Layer y counts up from the bottom and image rows count down from the top, so y 518 becomes
    // row 250.
    const int shareRow = 768 - 518;
    EXPECT_NE(mainScreen->pixel(shareX, shareRow), shared->pixel(shareX, shareRow));
    EXPECT_NE(mainScreen->pixel(10, 760), picker->pixel(10, 760));
    EXPECT_NE(mainScreen->pixel(512, 100), selection->pixel(512, 100));

    fs::remove_all(folder);
}

}  // namespace

#endif
