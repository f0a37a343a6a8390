// assetgen: turns the manifest under assets/manifest into the game's pictures, skeletons, sounds,
// particle files, fonts and text dictionary.
#include "Generator.h"
#include "Manifest.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Hashes the bytes of the running program itself, read through Linux's /proc/self/exe, so a
// rebuilt binary with different bytes hands generate() a different fingerprint even when the
// manifest is the same.
std::string executableFingerprint() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function instead of building a string.
    const std::string bytes((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    return assetgen::hashText(bytes);
}

// Returns the exit code 2 so main can end with `return usage()`; a run that fails later ends with
// 1.
int usage() {
    std::cerr << "usage: assetgen --manifest DIR --out DIR --state FILE [--threads N]\n"
                 "       assetgen --manifest DIR --list\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestDir, outDir, stateFile;
    unsigned threads = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in usage().
        const bool hasValue = i + 1 < argc;
        if (arg == "--manifest" && hasValue) {
            // The increment steps over the value, so the loop doesn't read it as an option; in
            // `--out --list` the directory becomes "--list".
            manifestDir = argv[++i];
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg == "--state" && hasValue) {
            stateFile = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            threads = unsigned(std::stoul(argv[++i]));
        } else if (arg == "--list") {
            list = true;
        } else {
            return usage();
        }
    }
    // Listing needs only the manifest directory, while a full run needs all three paths.
    if (manifestDir.empty() || (!list && (outDir.empty() || stateFile.empty())))
        return usage();

    const auto started = std::chrono::steady_clock::now();
    try {
        const assetgen::Manifest manifest = assetgen::loadManifest(manifestDir);
        // Listing returns before any job is planned, but the manifest has already been loaded, so
        // a load that throws still exits with 1.
        if (list) {
            for (const auto& name : manifest.outputNames()) std::cout << name << "\n";
            return 0;
        }
        const auto jobs = assetgen::planJobs(manifest);
        const auto report = assetgen::generate(jobs, {.outDir = outDir,
                                                      .stateFile = stateFile,
                                                      .fingerprint = executableFingerprint(),
                                                      .threads = threads});
        // Errors collected in the report don't stop the summary below; they only turn the exit
        // code into 1.
        for (const auto& error : report.errors) std::cerr << "assetgen: " << error << "\n";
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf(
            "assetgen: %zu assets (%zu pictures, %zu sounds, %zu skeletons, %zu particle files); "
            "%d made, %d unchanged, %d files written, %d removed in %.2f s\n",
            manifest.outputNames().size(), manifest.pictures.size(), manifest.sounds.size(),
            manifest.skeletons.size(), manifest.particles.size(), report.jobsRun, report.jobsSkipped,
            report.filesWritten, report.filesRemoved, seconds);
        return report.errors.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
