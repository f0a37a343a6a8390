#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace harness {

/// What was heard and logged while one scene ran: from its scene event up to the next one.
struct SceneSpan {
    std::string name;
    double start = 0.0;
    std::vector<std::string> sounds;
    std::vector<std::string> logs;
};

/// What one run of the pebblewick program left behind: its exit code, its standard error and its trace.
struct ScriptRun {
    int exitCode = -1;
    std::string errors;
    std::vector<nlohmann::json> trace;
    nlohmann::json stats;  ///< the frame statistics, when the run was asked for them

    /// The trace events of one kind ("scene", "sound", "log" ...), in order.
    std::vector<nlohmann::json> events(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : trace) {
            if (event.value("ev", "") == kind) {
                found.push_back(event);
            }
        }
        return found;
    }
    /// One text field of the events of one kind, e.g. the names of the scenes or the files of the sounds.
    std::vector<std::string> fields(const std::string& kind, const std::string& field) const {
        std::vector<std::string> values;
        for (const nlohmann::json& event : events(kind)) {
            values.push_back(event.value(field, ""));
        }
        return values;
    }
    /// The run cut at its scene events, one span per scene shown, in order.
    std::vector<SceneSpan> spans() const {
        std::vector<SceneSpan> found;
        for (const nlohmann::json& event : trace) {
            const std::string kind = event.value("ev", "");
            if (kind == "scene") {
                found.push_back({event.value("name", ""), event.value("t", 0.0), {}, {}});
            } else if (found.empty()) {
                continue;
            } else if (kind == "sound") {
                found.back().sounds.push_back(event.value("file", ""));
            } else if (kind == "log") {
                found.back().logs.push_back(event.value("text", ""));
            }
        }
        return found;
    }
};

/// Runs `program` headless with the script, as a tester would, in a fresh folder of its own (named after
/// `tag` and this process) that is removed afterwards; language "en" and seed 3. With `withStats`, the
/// run also writes its frame statistics (`--stats`) into `stats`.
inline ScriptRun runScript(const std::string& program, const std::string& script, const std::string& tag,
                           bool withStats = false) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("pebble_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command = "cd '" + folder.string() + "' && '" + program + "' --headless --script '" +
                                script + "' --trace trace.jsonl --data-dir data --lang en --seed 3" +
                                (withStats ? " --stats stats.json" : "") + " 2>errors.txt";
    const int status = std::system(command.c_str());

    ScriptRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(folder / "errors.txt");
    run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    std::ifstream trace(folder / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    if (withStats) {
        std::ifstream stats(folder / "stats.json");
        run.stats = nlohmann::json::parse(stats, nullptr, false);
    }
    fs::remove_all(folder);
    return run;
}

}  // namespace harness
