#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::json;

/// One picture file: a thing of some kind (or a plain shape) in its colours.
struct PictureSpec {
    std::string name;
    int width = 0;
    int height = 0;
    std::string words;  ///< what the world itself writes on it (a sign, a number card), usually nothing
    Json style;         ///< kind, colour, shape and the other drawing keys, group defaults merged in
};

/// One sound file: speech (the words) or layers of synthesized tones and noises.
struct SoundSpec {
    std::string name;
    Json body;  ///< "say"/"voice" or "seconds"/"layers"/"tune", plus "loop"
};

/// One particle plist and the texture it names.
struct ParticleSpec {
    std::string name;
    Json keys;  ///< every plist key with its value, defaults merged in
};

/// One skeleton: its rig (bones, slots, motions) and its animations.
struct SkeletonSpec {
    std::string name;
    Json body;  ///< the skeleton entry
    Json rig;   ///< the rig entry it names
};

/// A font copied from an installed package under the game's file name, with its licence.
struct FontSpec {
    std::string name;
    std::string source;
    std::string licence;
    std::string licenceName;
    std::string package;
};

/// The whole manifest: every asset once, formats expanded.
struct Manifest {
    std::vector<PictureSpec> pictures;
    std::vector<SoundSpec> sounds;
    std::vector<ParticleSpec> particles;
    std::vector<SkeletonSpec> skeletons;
    std::vector<FontSpec> fonts;
    Json voices = Json::object();
    /// English key -> (language index -> text); unlisted indexes fall back to English.
    std::map<std::string, std::map<int, std::string>> texts;
    int languageCount = 55;
    int englishIndex = 13;
    std::string dictionaryName = "MultiLanguage.plist";

    /// Every output file name (pictures, sounds, plists, skeleton files and pages, fonts, licences,
    /// dictionary).
    std::vector<std::string> outputNames() const;
};

/// Reads every *.json file of `dir` in name order. Throws std::runtime_error naming the file on a fault.
Manifest loadManifest(const std::filesystem::path& dir);

/// Expands one "%d" format over `values`; a name without "%d" comes back as it is.
std::string expandFormat(const std::string& format, int value);

/// The atlas page picture that goes with a skeleton.
std::string skeletonPageName(const std::string& skeleton);

}  // namespace assetgen
