#pragma once

#include "Drawing.h"
#include "Manifest.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct OutputFile {
    std::string name;
    Bytes bytes;
};

/// One unit of work: the files it makes and a description that changes whenever they would.
struct Job {
    std::string key;
    std::string description;
    std::function<std::vector<OutputFile>()> make;
};

struct GenerateOptions {
    std::filesystem::path outDir;
    std::filesystem::path stateFile;  ///< remembers each job's hash and files between runs
    std::string fingerprint;          ///< changes when the generator itself changes
    unsigned threads = 0;             ///< 0: one per core
};

struct GenerateReport {
    int jobsRun = 0;
    int jobsSkipped = 0;
    int filesWritten = 0;
    int filesRemoved = 0;
    std::vector<std::string> errors;
};

/// Every job the manifest asks for.
std::vector<Job> planJobs(const Manifest& manifest);

/// Runs the jobs whose description changed (or whose files are missing) in parallel, writes their files
/// through a temporary name, and removes files that earlier runs made and no job makes any more.
GenerateReport generate(const std::vector<Job>& jobs, const GenerateOptions& options);

/// 64-bit FNV-1a as 16 hex digits.
std::string hashText(const std::string& text);

}  // namespace assetgen
