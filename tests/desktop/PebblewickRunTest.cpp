// Runs the pebblewick program itself, as a tester's tooling would: a script in, a trace and pictures out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunOutput.h"
#include "engine/services/Image.h"

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The exit code stays -1 unless the command ended
// normally.
struct Output {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string errors;

    // Returns copies in trace order. The event is read as a constant, so a trace line must have an
    // ev field: looking up a missing key that way is not allowed by the JSON library.
    std::vector<nlohmann::json> events(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        for (const auto& event : trace) {
            if (event["ev"] == kind) {
                found.push_back(event);
            }
        }
        return found;
    }
};

std::optional<engine::Image> readPng(const fs::path& path) {
    return engine::Image::decodePng(readAll(path));
}

struct PebblewickRun : ::testing::Test {
    // The process number in the name keeps test programs that run side by side out of each other's
    // files.
    fs::path folder = fs::temp_directory_path() / ("pebble_run_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    Output run(const std::string& script, const std::string& environment = "",
               const std::string& mode = "--headless") {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the program starts.
        std::ofstream(folder / "script.txt") << script;
        return launch(environment, mode + " --script '" + (folder / "script.txt").string() + "' --trace '" +
                                       (folder / "trace.jsonl").string() + "'");
    }

    Output launch(const std::string& environment, const std::string& arguments) {
        // The command goes through the shell: variables such as SDL_VIDEODRIVER=dummy come first
        // and hold for this program alone, and the single quotes keep paths with spaces in one
        // piece. The language and seed are set here so that the tester's locale or chance cannot
        // change a run.
        const std::string command = environment + " '" PEBBLE_PROGRAM "' " + arguments + " --data-dir '" +
                                    (folder / "data").string() + "' --lang en --seed 3 2>'" +
                                    (folder / "errors.txt").string() + "'";
        const int status = std::system(command.c_str());
        Output output;
        // The status packs more than the exit code, so it has to be unpacked before it can be
        // compared with 0.
        output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        output.errors = readAll(folder / "errors.txt");
        output.trace = readTrace(folder / "trace.jsonl");
        return output;
    }
};

TEST_F(PebblewickRun, AHeadlessScriptLeavesATraceOfScenesHostCallsLogAndShots) {
    const fs::path shot = folder / "first.png";
    const Output out =
        run("wait 0.5\nshot " + shot.string() + "\ncallback isAdColonyAdAvailable\nwait 0.1\nquit\n");
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    ASSERT_FALSE(out.events("scene").empty());
    EXPECT_EQ(out.events("shot").size(), 1u);
    EXPECT_TRUE(fs::exists(shot));
#if PEBBLE_HAS_GAME
    EXPECT_EQ(out.events("scene")[0]["name"], "SplashActivity");
    // The scene enters at the end of the first frame: 1/60 s is 0.01667, written as 0.017.
    EXPECT_EQ(out.events("scene")[0]["t"], 0.017);
    // Kept in a variable because events returns a new list at each call, and begin and end must
    // come from the same one.
    const auto logs = out.events("log");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const nlohmann::json& e) {
        return e["tag"] == "main" && e["text"] == "pebblewick_native_init";
    }));
    const auto hostCalls = out.events("host");
    EXPECT_TRUE(std::any_of(hostCalls.begin(), hostCalls.end(),
                            [](const nlohmann::json& e) { return e["method"] == "hideMore"; }));
    ASSERT_EQ(out.events("message").size(), 1u);
    EXPECT_EQ(out.events("message")[0]["text"], "AdColony ad Available");
    // The analytics tracking identifier is handed to the host but shown nowhere.
    EXPECT_TRUE(std::any_of(hostCalls.begin(), hostCalls.end(), [](const nlohmann::json& e) {
        // Braces around one string make a JSON array of one element, which is the shape of a
        // call's argument list.
        return e["method"] == "setTrackerWithTrackingId" && e["args"] == nlohmann::json{"<hidden>"};
    }));
    const std::string trackingId = PEBBLE_ANALYTICS_TRACKING_ID;  // a build may leave it empty
    // An empty text is found at position 0 of any string, so without this condition both searches
    // would report a leak on such a build.
    if (!trackingId.empty()) {
        EXPECT_EQ(readAll(folder / "trace.jsonl").find(trackingId), std::string::npos);
        EXPECT_EQ(out.errors.find(trackingId), std::string::npos);
    }
#else
    EXPECT_EQ(out.events("scene")[0]["name"], "Scene");
#endif
    // Times may repeat within a frame but must not go back. Starting at 1 also keeps an empty
    // trace from being indexed.
    for (std::size_t i = 1; i < out.trace.size(); ++i) {
        EXPECT_LE(out.trace[i - 1]["t"].get<double>(), out.trace[i]["t"].get<double>()) << "line " << i + 1;
    }
}

TEST_F(PebblewickRun, TheFirstScreenIsTheSplashPictureAtTheCentre) {
    const fs::path shot = folder / "splash.png";
    const Output out = run("wait 0.1\nshot " + shot.string() + "\n");
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    const auto screen = readPng(shot);
    ASSERT_TRUE(screen.has_value());
    ASSERT_EQ(screen->getWidth(), 1024);
    ASSERT_EQ(screen->getHeight(), 768);
#if PEBBLE_HAS_GAME
    const auto splash = readPng(fs::path(PEBBLE_ASSETS) / "Default.png");
    ASSERT_TRUE(splash.has_value()) << "no generated Default.png";
    // The picture is centred on the 1024 x 768 screen: one 400 wide would start at 512 - 200 =
    // 312, and its column 2 is compared with screen column 314.
    const int left = 512 - splash->getWidth() / 2;
    const int top = 384 - splash->getHeight() / 2;
    int differing = 0;
    int samples = 0;
    // A coarse grid is enough to recognise the picture, and the margin of two pixels leaves out
    // its edges, where scaling or blending could alter a colour.
    for (int y = 2; y < splash->getHeight() - 2; y += 37) {
        for (int x = 2; x < splash->getWidth() - 2; x += 41) {
            ++samples;
            const std::uint32_t want = splash->pixel(x, y) | 0xFF;  // drawn over black, opaque pictures
            differing += screen->pixel(left + x, top + y) == want ? 0 : 1;
        }
    }
    // Up to 2% of the samples may differ, for example 20 of 1000. The division is whole, so with
    // fewer than 50 samples none may.
    EXPECT_LE(differing, samples / 50)
        << differing << " of " << samples << " samples differ from Default.png";
    // The comparison alone would pass if the splash picture were itself one flat black, so the
    // screen must show at least two colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 768; y += 16) {
        for (int x = 0; x < 1024; x += 16) {
            colours.insert(screen->pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 1u) << "the first screen is blank";
#else
    // The engine's empty first scene: black all over.
    EXPECT_EQ(screen->pixel(512, 384), 0x000000FFu);
#endif
}

TEST_F(PebblewickRun, AnUnreadableScriptLineStopsTheRunWithItsLineNumber) {
    const Output out = run("wait 0.1\ntap 10\n");
    EXPECT_NE(out.exitCode, 0);
    EXPECT_NE(out.errors.find("line 2: expected tap X Y"), std::string::npos) << out.errors;
}

// The empty mode leaves out --headless, so the run opens a window. SDL's dummy drivers let it do
// so without a display or a sound device, and the shot must keep the size it has headless.
TEST_F(PebblewickRun, TheSameScriptRunsInAWindowOnTheDummyDrivers) {
    const fs::path shot = folder / "window.png";
    const Output out = run("wait 0.3\nshot " + shot.string() + "\nback\nquit\n",
                           "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "");
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    EXPECT_FALSE(out.events("scene").empty());
    const auto screen = readPng(shot);
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->getWidth(), 1024);
    EXPECT_EQ(screen->getHeight(), 768);
}

TEST_F(PebblewickRun, AScriptThatCannotBeReadOrATraceOverItFailsTheRun) {
    const std::string script = (folder / "script.txt").string();
    std::ofstream(script) << "wait 0.1\n";
    struct Case {
        std::string arguments;
        std::string error;
    };
    // The last case names the script by way of a "." folder, so comparing the two paths as text
    // would miss that they are one file.
    const Case cases[] = {
        {"--headless --script '" + folder.string() + "'", "the script cannot be read"},
        {"--headless --script '" + script + "' --trace '" + script + "'",
         "the trace would overwrite the script"},
        {"--headless --script '" + script + "' --trace '" + (folder / "." / "script.txt").string() + "'",
         "the trace would overwrite the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Output out = launch("", c.arguments);
        EXPECT_NE(out.exitCode, 0);
        EXPECT_NE(out.errors.find(c.error), std::string::npos) << out.errors;
        // The script must be unchanged, which shows that the refusal comes before the trace is
        // opened for writing, since opening would empty it.
        EXPECT_EQ(readAll(script), "wait 0.1\n");
    }
}

}  // namespace
