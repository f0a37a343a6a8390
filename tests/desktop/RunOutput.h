#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What a run of the pebblewick program leaves behind: whole files and its trace.

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One JSON object a line; nothing for a missing file.
inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& path) {
    std::vector<nlohmann::json> trace;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        trace.push_back(nlohmann::json::parse(line));
    }
    return trace;
}
