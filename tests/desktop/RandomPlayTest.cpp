// The pebblewick program under random play, headless and drawing every frame, under the sanitizers: a
// seeded stream of taps, drags, back keys, trips to the background and host callbacks, in bursts during
// transitions too, on every scene the day reaches so far. The run must reach its script's end with no
// sanitizer report and leave a settings store that decodes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RandomInput.h"
#include "RunOutput.h"
#include "engine/services/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// The day's road: the scripted run that goes furthest into the day so far. Random play meets every scene
// it enters on the way and plays on where it ends; as the day grows, name the run that goes further.
constexpr const char* roadScript = "morning-bath.txt";

constexpr int framesPerSecond = 60;

// The road's lines, without its pictures and its end.
std::vector<std::string> roadLines() {
    std::ifstream in(fs::path(PEBBLE_SOURCE_DIR) / "scripts" / roadScript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#' && line.compare(first, 4, "shot") != 0 &&
            line.compare(first, 4, "quit") != 0) {
            lines.push_back(line.substr(first));
        }
    }
    return lines;
}

// Every scene class of the game: the layer of a SceneBase, and the splash.
std::set<std::string> sceneClasses() {
    std::set<std::string> scenes = {"SplashActivity"};
    const std::regex declaration(R"(class\s+(\w+)\s*(final\s*)?:\s*public\s+SceneBase<)");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PEBBLE_SOURCE_DIR) / "Classes")) {
        if (entry.path().extension() == ".h") {
            const std::string text = readAll(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
                scenes.insert((*it)[1]);
            }
        }
    }
    return scenes;
}

// Where a scene became the running one: during line `line`, `frames` frames into it.
struct Arrival {
    std::string scene;
    std::size_t line = 0;
    int frames = 0;
};

// A wait of so many frames.
std::string waitFrames(int frames) {
    if (frames <= 0) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "wait %.6f\n", double(frames) / framesPerSecond);
    return text;
}

// The number of frames a "wait S" line lets pass; 0 for any other line.
int framesOfWait(const std::string& line) {
    if (line.rfind("wait ", 0) != 0) {
        return 0;
    }
    return int(std::lround(std::stod(line.substr(5)) * framesPerSecond));
}

constexpr const char* endMarker = "random-play-end";

struct Played {
    int exitCode = -1;
    std::string errors;
    std::vector<nlohmann::json> trace;

    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        for (const auto& event : trace) {
            if (event["ev"] == "scene") {
                names.push_back(event["name"]);
            }
        }
        return names;
    }
    bool reachedTheEnd() const {
        return std::any_of(trace.begin(), trace.end(), [](const nlohmann::json& event) {
            return event["ev"] == "log" &&
                   event["text"].get<std::string>().find(endMarker) != std::string::npos;
        });
    }
};

struct RandomPlay : ::testing::Test {
    fs::path folder =
        fs::temp_directory_path() / ("pebble_random_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(folder);
        }
    }

    // Runs the program on the script from a first launch, drawing every frame or none.
    Played launch(const std::string& script, unsigned seed, bool drawing) {
        fs::remove_all(folder / "data");
        std::ofstream(folder / "script.txt") << script << "callback " << endMarker << "\nquit\n";
        const std::string command =
            "'" PEBBLE_PROGRAM "' --headless --lang en --seed " + std::to_string(seed) +
            (drawing ? " --draw-every 1" : "") + " --script '" + (folder / "script.txt").string() +
            "' --trace '" + (folder / "trace.jsonl").string() + "' --data-dir '" +
            (folder / "data").string() + "' >/dev/null 2>'" + (folder / "errors.txt").string() + "'";
        const int status = std::system(command.c_str());
        Played run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = readAll(folder / "errors.txt");
        run.trace = readTrace(folder / "trace.jsonl");
        return run;
    }

    // Plays the script drawing every frame and checks what every run must leave.
    Played play(const std::string& script, unsigned seed) {
        const Played run = launch(script, seed, true);
        const std::string kept = " (script and trace kept in " + folder.string() + ")";
        EXPECT_EQ(run.exitCode, 0) << kept << "\n" << run.errors.substr(0, 4000);
        for (const char* report : {"Sanitizer", "runtime error"}) {
            EXPECT_EQ(run.errors.find(report), std::string::npos) << kept << "\n"
                                                                  << run.errors.substr(0, 4000);
        }
        EXPECT_TRUE(run.reachedTheEnd()) << "the trace stops before the script's end" << kept;
        const auto store = engine::UserDefault::decode(readAll(folder / "data" / "UserDefault.dat"));
        EXPECT_TRUE(store.has_value()) << "the settings store does not decode" << kept;
        return run;
    }

    // Where the road's scenes come in: the road run once without drawing, each line followed by a mark
    // that the trace shows at the moment the next line starts.
    std::vector<Arrival> arrivals(const std::vector<std::string>& lines, unsigned seed) {
        std::string marked;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            marked += lines[i] + "\ncallback mark-" + std::to_string(i) + "\n";
        }
        const Played run = launch(marked, seed, false);
        EXPECT_TRUE(run.reachedTheEnd()) << roadScript << " does not run to its end";
        std::vector<Arrival> found;
        std::size_t line = 0;
        double lineStart = 0.0;
        for (const auto& event : run.trace) {
            const double t = event["t"];
            if (event["ev"] == "log") {
                const std::string text = event["text"];
                if (const auto at = text.find("callback mark-"); at != std::string::npos) {
                    line = std::stoul(text.substr(at + 14)) + 1;
                    lineStart = t;
                }
            } else if (event["ev"] == "scene") {
                found.push_back({event["name"], line, int(std::lround((t - lineStart) * framesPerSecond))});
            }
        }
        return found;
    }
};

TEST_F(RandomPlay, AlongTheDaysRoadEveryScenePlaysOnUnderRandomInput) {
    constexpr unsigned seed = 5;
    const std::vector<std::string> lines = roadLines();
    ASSERT_FALSE(lines.empty()) << "no road in scripts/" << roadScript;
    const std::vector<Arrival> stops = arrivals(lines, seed);
    ASSERT_FALSE(stops.empty());
    // Not a failure: scenes land before the day leads to them.
    std::set<std::string> offTheRoad = sceneClasses();
    for (const Arrival& arrival : stops) {
        offTheRoad.erase(arrival.scene);
    }
    std::string note = "scenes the road does not reach yet:";
    for (const std::string& scene : offTheRoad) {
        note += " " + scene;
    }
    std::printf("%s\n", note.c_str());

    // The road again, now with random input: on each scene's arrival input that leaves the road as it is
    // (trips to the background, host callbacks), at the road's end random input of every kind. Bursts
    // in transitions come in the shell's run below: on the road they would turn it off its way.
    RandomInput onTheWay(11);
    onTheWay.anyViewScale = false;
    std::string script;
    auto stop = stops.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int frames = framesOfWait(lines[i]);
        if (frames == 0) {
            script += lines[i] + "\n";
        }
        int done = 0;
        for (; stop != stops.end() && stop->line == i; ++stop) {
            if (frames > 0) {
                const int at = std::clamp(stop->frames, done, frames);
                script += waitFrames(at - done);
                done = at;
            }
            script += onTheWay.harmless(8);
        }
        script += waitFrames(frames - done);
    }
    RandomInput anything(12);
    script += anything.events(600);
    const Played run = play(script, seed);

    // Every scene comes in as it did without the random input, in the same order.
    const std::vector<std::string> scenes = run.scenes();
    auto from = scenes.begin();
    for (const Arrival& arrival : stops) {
        from = std::find(from, scenes.end(), arrival.scene);
        ASSERT_NE(from, scenes.end()) << "random input took the road off its way before " << arrival.scene
                                      << " (command " << arrival.line + 1 << " of " << roadScript
                                      << "); scenes in the trace: " << nlohmann::json(scenes).dump();
        ++from;
    }
}

TEST_F(RandomPlay, TheShellTakesAnyInputFromTheFirstFrame) {
    RandomInput anything(21);
    const Played run = play(anything.burst() + anything.events(1200), 8);
    const std::vector<std::string> scenes = run.scenes();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Mainscreen"), scenes.end());
}

}  // namespace
