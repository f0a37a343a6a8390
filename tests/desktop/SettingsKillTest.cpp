// The pebblewick program killed with SIGKILL at random moments while it saves its settings, again and
// again on one data folder: every time the store decodes, to what it held before the write the kill
// cut short or to what that write was saving, and the next launch reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "RunOutput.h"
#include "engine/services/UserDefault.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The "Scale : x" values the program logged, in order: it logs each one just before it saves it.
std::vector<float> savedScales(const fs::path& trace) {
    std::vector<float> scales;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // The last line may be cut short by the kill.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || event["ev"] != "log") {
            continue;
        }
        const std::string text = event["text"];
        if (text.rfind("Scale : ", 0) == 0) {
            scales.push_back(std::stof(text.substr(8)));
        }
    }
    return scales;
}

TEST(SettingsKill, AKilledProgramLeavesTheOldOrTheNewStoreEveryTime) {
    const fs::path folder = fs::temp_directory_path() / ("pebble_kill_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Each ScaleMyView saves the store with a new "Scale_Ratio"; hundreds of them run in one frame.
    {
        std::ofstream script(folder / "script.txt");
        script << "wait 0.05\n";
        for (int i = 0; i < 4000; ++i) {
            script << "callback ScaleMyView " << 1 + i % 97 << "\n" << (i % 400 == 399 ? "wait 0.02\n" : "");
        }
    }
    const std::string program = PEBBLE_PROGRAM;
    const std::string scriptArg = (folder / "script.txt").string();
    const std::string traceArg = (folder / "trace.jsonl").string();
    const std::string dataArg = (folder / "data").string();
    const fs::path store = folder / "data" / "UserDefault.dat";

    std::mt19937 random(2024);
    std::optional<float> before;  // what the store held when the round started
    bool storeWritten = false;    // a kill before the first save leaves no store
    int cutDuringWrites = 0;
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(traceArg);
        const char* argv[] = {program.c_str(), "--headless",      "--lang",  "en",
                              "--script",      scriptArg.c_str(), "--trace", traceArg.c_str(),
                              "--data-dir",    dataArg.c_str(),   nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), &quiet, nullptr, const_cast<char**>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&quiet);
        // Every other round is cut at a random moment of the launch, the others once the saves run (a
        // loaded machine may take a minute to get there).
        if (round % 2 == 1) {
            for (int waited = 0; savedScales(traceArg).empty() && waited < 120000; ++waited) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 150000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill: make the script longer";

        // A save handed to the store's thread may not be on disk yet when the kill comes.
        const std::vector<float> scales = savedScales(traceArg);
        if (!scales.empty()) {
            ++cutDuringWrites;
        }
        if (!fs::exists(store)) {
            EXPECT_FALSE(storeWritten) << "the store is gone";
            continue;
        }
        storeWritten = true;
        const auto entries = engine::UserDefault::decode(readAll(store));
        ASSERT_TRUE(entries.has_value()) << "a store that does not decode";
        const auto found = entries->find("Scale_Ratio");
        const std::optional<float> now =
            found == entries->end() ? std::nullopt : std::optional<float>(std::get<float>(found->second));
        // The launch saves 1.0 first; then each logged scale is saved right after its line. The store's
        // own thread writes the newest save it was handed, so a kill leaves what the store held before,
        // the launch's 1.0 or one of the scales saved so far.
        std::vector<std::optional<float>> expected = {before, 1.0f};
        expected.insert(expected.end(), scales.begin(), scales.end());
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                [&](std::optional<float> value) {
                                    return value.has_value() == now.has_value() &&
                                           (!now || std::abs(*value - *now) < 1e-5f);
                                }))
            << "Scale_Ratio " << (now ? std::to_string(*now) : "absent") << " after " << scales.size()
            << " saves";
        before = now;
    }
    EXPECT_GE(cutDuringWrites, rounds / 2) << "too few kills landed among the saves";
    for (const auto& entry : fs::directory_iterator(folder / "data")) {
        EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos)
            << "the next launch took a store for broken";
    }
    fs::remove_all(folder);
}

}  // namespace
