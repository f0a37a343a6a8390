#pragma once

// Readers the asset tests share: the manifest, decoded pictures and decoded sounds.

#include "Manifest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

inline const std::filesystem::path assetDir = PEBBLE_ASSET_DIR;

/// The project's manifest, read once.
const assetgen::Manifest& manifest();

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    int alphaAt(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

/// Fully decodes a PNG file; nothing when it is not one.
std::optional<Picture> decodePng(const std::filesystem::path& file);

struct DecodedSound {
    long rate = 0;
    long frames = 0;
    double seconds() const { return rate ? double(frames) / double(rate) : 0.0; }
};

/// Fully decodes an MP3 file; nothing when it does not decode.
std::optional<DecodedSound> decodeMp3(const std::filesystem::path& file);

/// A whole file as text; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);

/// A generated skeleton's JSON, by base name.
nlohmann::json readSkeleton(const std::string& name);

/// A fresh empty folder under the system's temporary folder.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace assettest
