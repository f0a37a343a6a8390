// The pebblewick program under random play, headless and under the sanitizers: a seeded stream of taps,
// drags, back keys, trips to the background and host callbacks, in bursts too, on every scene the day's
// two roads reach. Each run plays its road without drawing up to its scene, then draws every frame while
// the random input goes on. It must reach its script's end with no sanitizer report, within its memory,
// and leave a settings store that decodes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "RandomInput.h"
#include "RunOutput.h"
#include "engine/services/UserDefault.h"
#include "support/RunMemory.h"

namespace {

namespace fs = std::filesystem;

// The main road and the road through every side scene.
constexpr const char* dayRoad = "day.txt";
constexpr const char* sideRoad = "side-scenes.txt";

constexpr int framesPerSecond = 60;

// Random events a run gives once its scene has come, in so many spells.
constexpr int eventsPerRun = 100;
constexpr int spellsPerRun = 5;

// The road's lines, without its comments, its pictures and its end.
std::vector<std::string> roadLines(const std::string& road) {
    std::ifstream in(fs::path(PEBBLE_SOURCE_DIR) / "scripts" / road);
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

// Where a scene became the running one: during line `line`, `frames` frames into it, at game second `t`.
struct Arrival {
    std::string scene;
    std::size_t line = 0;
    int frames = 0;
    double t = 0.0;
};

// A road's scenes as they come in, and the game second its last line ends.
struct Road {
    std::vector<Arrival> stops;
    double end = 0.0;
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

// The frames the waits of some script lines let pass.
int framesOfWaits(const std::string& lines) {
    std::istringstream in(lines);
    int frames = 0;
    for (std::string line; std::getline(in, line);) {
        frames += framesOfWait(line);
    }
    return frames;
}

constexpr const char* endMarker = "random-play-end";

struct Played {
    int exitCode = -1;
    long peakResidentMb = 0;
    std::string errors;
    std::vector<nlohmann::json> trace;
    nlohmann::json stats;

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

// A run that takes longer has hung: the longest take a quarter of this under the sanitizers.
constexpr auto hangAfter = std::chrono::seconds(120);

// Runs the program with the arguments, its output into files; the exit code (-1 when it did not exit,
// -2 when it hung and was killed) and the peak resident memory of the run.
std::pair<int, long> runProgram(const std::vector<std::string>& arguments, const fs::path& errors) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(PEBBLE_PROGRAM));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The environment as it is, with the run's sanitizer options after any given ones, so they win.
    std::string asan = std::string("ASAN_OPTIONS=") + harness::runSanitizerOptions;
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = std::string(*variable) + ":" + harness::runSanitizerOptions;
        } else {
            environment.push_back(*variable);
        }
    }
    environment.push_back(asan.data());
    environment.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        ::execve(PEBBLE_PROGRAM, argv.data(), environment.data());
        ::_exit(127);
    }
    if (child < 0) {
        return {-1, 0};
    }
    const auto deadline = std::chrono::steady_clock::now() + hangAfter;
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = ::wait4(child, &status, WNOHANG, &usage)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            return {-2, usage.ru_maxrss / 1024};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done != child) {
        return {-1, 0};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss / 1024};
}

// One run per scene the roads reach, from its first arrival; and one at each road's end, the whole road
// played first.
struct SceneCase {
    const char* scene;  // nullptr: the road's end
    const char* road;
    unsigned seed;
};

std::string caseName(const SceneCase& run) {
    if (run.scene != nullptr) {
        return run.scene;
    }
    return std::string(run.road == dayRoad ? "Day" : "SideScenes") + "RoadsEnd";
}

void PrintTo(const SceneCase& run, std::ostream* out) {
    *out << caseName(run) << " on " << run.road << ", seed " << run.seed;
}

const SceneCase sceneCases[] = {
    {"SplashActivity", dayRoad, 101},
    {"Mainscreen", dayRoad, 102},
    {"CharacterSelection", dayRoad, 103},
    {"Badview", dayRoad, 104},
    {"BadzoomView", dayRoad, 105},
    {"BathroomMainview", dayRoad, 106},
    {"ToiletView", dayRoad, 107},
    {"WashBasin", dayRoad, 108},
    {"Bathview", dayRoad, 109},
    {"CupboardView", dayRoad, 110},
    {"Bagview", dayRoad, 111},
    {"Kitchenview", dayRoad, 112},
    {"Kitchenzoom", dayRoad, 113},
    {"Roadview", dayRoad, 114},
    {"Classview", dayRoad, 115},
    {"Libraryview", dayRoad, 116},
    {"Canteenview", dayRoad, 117},
    {"CanteenCornerview", dayRoad, 118},
    {"CanteenEatView", dayRoad, 119},
    {"PlayGround_Main", dayRoad, 120},
    {"JumpingView", dayRoad, 121},
    {"BacktoHome", dayRoad, 122},
    {nullptr, dayRoad, 123},
    {"Minigame_levelscreen2", sideRoad, 124},
    {"ShapPuzzleMinigame", sideRoad, 125},
    {"Multiplication_Mini", sideRoad, 126},
    {"Addition_Minigame", sideRoad, 127},
    {"Minigame_levelscreen", sideRoad, 128},
    {"PlayPuzzle", sideRoad, 129},
    {"Number_Minigame", sideRoad, 130},
    {"Playcolor_minigame", sideRoad, 131},
    {"Slideview", sideRoad, 132},
    {"Seasawview", sideRoad, 133},
    {"Swingview", sideRoad, 134},
    {"Hourseview", sideRoad, 135},
    {nullptr, sideRoad, 136},
};

struct RandomPlayRun : ::testing::Test {
    fs::path folder = fs::temp_directory_path() /
                      ("pebble_random_" + std::to_string(::getpid()) + "_" +
                       std::regex_replace(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                          std::regex("/"), "_"));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(folder);
        }
    }

    // Runs the program on the script from a first launch, drawing every frame from game second `drawFrom`
    // on, or none.
    Played launch(const std::string& script, bool drawing, double drawFrom = 0.0) {
        fs::remove_all(folder / "data");
        std::ofstream(folder / "script.txt") << script << "callback " << endMarker << "\nquit\n";
        std::vector<std::string> arguments = {"--headless",
                                              "--lang",
                                              "en",
                                              "--seed",
                                              "5",
                                              "--script",
                                              (folder / "script.txt").string(),
                                              "--trace",
                                              (folder / "trace.jsonl").string(),
                                              "--data-dir",
                                              (folder / "data").string(),
                                              "--stats",
                                              (folder / "stats.json").string()};
        if (drawing) {
            char from[32];
            std::snprintf(from, sizeof from, "%.6f", std::max(0.0, drawFrom));
            arguments.insert(arguments.end(), {"--draw-every", "1", "--draw-from", from});
        }
        Played run;
        std::tie(run.exitCode, run.peakResidentMb) = runProgram(arguments, folder / "errors.txt");
        run.errors = readAll(folder / "errors.txt");
        run.trace = readTrace(folder / "trace.jsonl");
        run.stats = nlohmann::json::parse(readAll(folder / "stats.json"), nullptr, false);
        return run;
    }

    // Plays the script, drawing from `drawFrom` on, and checks what every run must leave.
    Played play(const std::string& script, double drawFrom) {
        const Played run = launch(script, true, drawFrom);
        const std::string kept = " (script and trace kept in " + folder.string() + ")";
        EXPECT_NE(run.exitCode, -2) << "the run hung" << kept;
        EXPECT_EQ(run.exitCode, 0) << kept << "\n" << run.errors.substr(0, 4000);
        for (const char* report : {"Sanitizer", "runtime error"}) {
            EXPECT_EQ(run.errors.find(report), std::string::npos) << kept << "\n"
                                                                  << run.errors.substr(0, 4000);
        }
        EXPECT_TRUE(run.reachedTheEnd()) << "the trace stops before the script's end" << kept;
        const auto store = engine::UserDefault::decode(readAll(folder / "data" / "UserDefault.dat"));
        EXPECT_TRUE(store.has_value()) << "the settings store does not decode" << kept;
        EXPECT_GT(run.peakResidentMb, 0);
        EXPECT_LT(run.peakResidentMb, harness::runResidentLimitMb) << "peak resident megabytes" << kept;
        EXPECT_GT(run.stats.value("drawnFrames", 0), 0) << "nothing was drawn" << kept;
        std::printf("%s: peak resident %ld MB, %d frames drawn\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), run.peakResidentMb,
                    run.stats.value("drawnFrames", 0));
        return run;
    }

    // Where the road's scenes come in, and when it ends: the road run once without drawing, each line
    // followed by a mark that the trace shows at the moment the next line starts.
    Road arrivals(const std::string& road, const std::vector<std::string>& lines) {
        std::string marked;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            marked += lines[i] + "\ncallback mark-" + std::to_string(i) + "\n";
        }
        const Played run = launch(marked, false);
        EXPECT_TRUE(run.reachedTheEnd()) << road << " does not run to its end";
        Road found;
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
                found.stops.push_back(
                    {event["name"], line, int(std::lround((t - lineStart) * framesPerSecond)), t});
            }
        }
        found.end = lineStart;
        return found;
    }
};

// The road up to the moment its stop `until` comes in (the whole road when it is past the last stop),
// with input at each stop before it that leaves the road as it is (trips to the background, host
// callbacks). `extraFrames` counts the frames that input's waits add to the road.
std::string roadWithHarmlessInput(const std::vector<std::string>& lines, const std::vector<Arrival>& stops,
                                  std::size_t until, RandomInput& input, int& extraFrames) {
    std::string script;
    extraFrames = 0;
    auto stop = stops.begin();
    const auto target = stops.begin() + std::ptrdiff_t(std::min(until, stops.size()));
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
            if (stop == target) {
                return script;
            }
            const std::string harmless = input.harmless(8);
            extraFrames += framesOfWaits(harmless);
            script += harmless;
        }
        script += waitFrames(frames - done);
    }
    return script;
}

struct RandomPlay : RandomPlayRun, ::testing::WithParamInterface<SceneCase> {};

TEST_P(RandomPlay, TheSceneTakesAnyInputWhileDrawnEveryFrame) {
    const SceneCase& given = GetParam();
    const std::vector<std::string> lines = roadLines(given.road);
    ASSERT_FALSE(lines.empty()) << "no road in scripts/" << given.road;
    const Road road = arrivals(given.road, lines);
    const std::vector<Arrival>& stops = road.stops;
    ASSERT_FALSE(stops.empty());
    std::size_t until = stops.size();
    if (given.scene != nullptr) {
        const auto first = std::find_if(stops.begin(), stops.end(),
                                        [&given](const Arrival& stop) { return stop.scene == given.scene; });
        ASSERT_NE(first, stops.end()) << given.road << " no longer leads to " << given.scene;
        until = std::size_t(first - stops.begin());
    }

    // Bursts in transitions come only from the scene on: on the road they would turn it off its way.
    RandomInput onTheWay(given.seed);
    onTheWay.anyViewScale = false;
    int extraFrames = 0;
    std::string script = roadWithHarmlessInput(lines, stops, until, onTheWay, extraFrames);
    const double from =
        (until < stops.size() ? stops[until].t : road.end) + double(extraFrames) / framesPerSecond;
    RandomInput anything(given.seed + 1000);
    // In spells, each followed by a second in which the game answers: whatever the input led to plays on.
    script += anything.burst();
    for (int spell = 0; spell < spellsPerRun; ++spell) {
        script += anything.events(eventsPerRun / spellsPerRun) + "wait 1\n";
    }
    // Drawn from the frame the scene comes in.
    const Played run = play(script, from - 1.0 / framesPerSecond);

    // Every scene up to this one comes in as it did without the random input, in the same order, and
    // the random input starts on this one.
    const std::vector<std::string> scenes = run.scenes();
    auto next = scenes.begin();
    for (std::size_t k = 0; k < std::min(until + 1, stops.size()); ++k) {
        next = std::find(next, scenes.end(), stops[k].scene);
        ASSERT_NE(next, scenes.end()) << "random input took the road off its way before " << stops[k].scene
                                      << " (command " << stops[k].line + 1 << " of " << given.road
                                      << "); scenes in the trace: " << nlohmann::json(scenes).dump();
        ++next;
    }
    std::string running;
    for (const auto& event : run.trace) {
        if (event["ev"] == "scene" && event["t"].get<double>() <= from + 0.5 / framesPerSecond) {
            running = event["name"];
        }
    }
    EXPECT_EQ(running, until < stops.size() ? stops[until].scene : stops.back().scene)
        << "the random input did not start on its scene";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomPlay, ::testing::ValuesIn(sceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return caseName(info.param);
                         });

// The runs above cover every scene the two roads reach.
TEST_F(RandomPlayRun, EverySceneTheRoadsReachHasItsRun) {
    std::set<std::string> reached;
    for (const char* name : {dayRoad, sideRoad}) {
        for (const Arrival& stop : arrivals(name, roadLines(name)).stops) {
            reached.insert(stop.scene);
        }
    }
    std::set<std::string> covered;
    for (const SceneCase& run : sceneCases) {
        if (run.scene != nullptr) {
            covered.insert(run.scene);
        }
    }
    EXPECT_EQ(reached, covered);
    // Not a failure: the scenes no road leads to.
    std::string note = "scenes the roads do not reach:";
    for (const std::string& scene : sceneClasses()) {
        if (reached.count(scene) == 0) {
            note += " " + scene;
        }
    }
    std::printf("%s\n", note.c_str());
}

TEST_F(RandomPlayRun, TheShellTakesAnyInputFromTheFirstFrame) {
    RandomInput anything(21);
    const Played run = play(anything.burst() + anything.events(1200), 0.0);
    const std::vector<std::string> scenes = run.scenes();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Mainscreen"), scenes.end());
}

}  // namespace
