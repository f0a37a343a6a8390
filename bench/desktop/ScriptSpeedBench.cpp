// scripts/demo.txt played by the pebblewick program headless, without drawing and with --draw-every 1:
// how many times faster than real time the game's seconds pass.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/SideBySide.h"

namespace {

namespace fs = std::filesystem;

// RUSAGE_CHILDREN adds up the children that have ended and been waited for. The total only grows,
// so the cost of one run is the difference between a reading before it and one after it.
double childProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void DemoScript(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    // The process id keeps benchmarks running at the same time out of each other's folder, and the
    // removal clears what an earlier process with the same id left.
    const fs::path folder = fs::temp_directory_path() / ("pebble_speed_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The program starts inside the folder, so the relative paths "data" and "stats.json" land
    // there and go with it at the end.
    const std::string command = "cd '" + folder.string() + "' && '" PEBBLE_PROGRAM "' --headless --script '" +
                                std::string(PEBBLE_SCRIPTS) +
                                "/demo.txt' --data-dir data --lang en --seed 3" + " --stats stats.json" +
                                (drawing ? " --draw-every 1" : "") + " >/dev/null 2>&1";
    // Wall time is what the issue is about; the program's processor time shows what a busy machine adds.
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const double cpuBefore = childProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = childProcessorSeconds() - cpuBefore;
        // std::system gives a wait status, whose exit code means something only after a normal
        // exit. The check comes before the parse because a failed run may have written no
        // statistics.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the demo did not run");
            break;
        }
        const nlohmann::json stats = nlohmann::json::parse(std::ifstream(folder / "stats.json"));
        // Sixty frames make one game second: 1800 frames are 30 s, and a run of 0.5 s wall time
        // then gives a ratio of 60.
        gameSeconds = stats["frames"].get<double>() / 60.0;
        ratios.push_back(gameSeconds / wall);
        // A run too short for the processor clock to register would otherwise divide by zero.
        cpuRatios.push_back(cpu > 0.0 ? gameSeconds / cpu : 0.0);
        state.SetIterationTime(wall);
    }
    state.counters["game_s"] = gameSeconds;
    // The median keeps one slow run among the five from shifting the result.
    state.counters["x_real_time"] = bench::median(ratios);
    state.counters["x_real_time_cpu"] = bench::median(cpuRatios);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(DemoScript)
    ->ArgName("draw_every_frame")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
