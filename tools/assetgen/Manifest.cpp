/*
 * Turns a folder of JSON manifest files into one Manifest, in which compact entries, group
 * defaults and numbered series are expanded to one record per asset. loadManifest reads the files
 * in name order; pictures and sounds are resolved at once, while particles and skeletons wait in
 * RawFiles because their defaults and rigs may come from a later file. The read functions follow
 * one pattern: copy the defaults, expand the entry, then merge it on top with merge_patch, where a
 * null value deletes a key. A name check runs last, so clashes between files are caught too.
 */
#include "Manifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

std::string valueText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::to_string(value.get<int>());
}

// Replaces one marker and stops there. "%d" is looked for first in the whole text, so "%s-%d" with
// 3 gives "%s-3"; text with neither marker comes back unchanged.
std::string substitute(const std::string& text, const Json& value) {
    std::string out = text;
    for (const char* marker : {"%d", "%s"}) {
        const auto at = out.find(marker);
        if (at != std::string::npos) {
            return out.replace(at, 2, valueText(value));
        }
    }
    return out;
}

// An entry with "range" [a, b] or "values" [...] stands for one entry per value; "each" holds
// per-value overrides in the same order. The value replaces the first "%d"/"%s" of the name,
// the picture's words, the spoken words and the voice.
std::vector<Json> expandEntry(const Json& entry) {
    Json values = Json::array();
    if (entry.contains("range")) {
        // Both ends are included: [3, 5] gives 3, 4 and 5, and a range whose end lies below its
        // start gives no entries.
        for (int v = entry["range"][0].get<int>(); v <= entry["range"][1].get<int>(); ++v) {
            values.push_back(v);
        }
    } else if (entry.contains("values")) {
        values = entry["values"];
    } else {
        return {entry};
    }
    std::vector<Json> out;
    for (size_t i = 0; i < values.size(); ++i) {
        Json one = entry;
        // The series keys go, so that they do not end up among the style or sound keys of the
        // finished asset.
        one.erase("range");
        one.erase("values");
        one.erase("each");
        for (const char* key : {"name", "words", "say", "voice"}) {
            if (one.contains(key) && one[key].is_string()) {
                one[key] = substitute(one[key].get<std::string>(), values[i]);
            }
        }
        // Overrides go in after the substitution, so markers in them stay as written. A list
        // shorter than the values leaves the remaining entries without overrides.
        if (entry.contains("each") && i < entry["each"].size()) {
            one.merge_patch(entry["each"][i]);
        }
        out.push_back(std::move(one));
    }
    return out;
}

// Picture entries are written compactly as [name, width, height, words?, {extras}?].
Json pictureObject(const Json& entry) {
    if (entry.is_object()) {
        return entry;
    }
    Json out = Json::object();
    out["name"] = entry.at(0);
    out["size"] = Json::array({entry.at(1), entry.at(2)});
    // next moves past the words when they are there, so [name, 64, 32, {extras}] and [name, 64,
    // 32, "Stop", {extras}] both find their extras.
    size_t next = 3;
    if (entry.size() > next && entry[next].is_string()) {
        out["words"] = entry[next++];
    }
    if (entry.size() > next && entry[next].is_object()) {
        out.merge_patch(entry[next]);
    }
    return out;
}

void readPictures(const Json& groups, Manifest& manifest) {
    for (const Json& group : groups) {
        Json defaults = group;
        defaults.erase("pictures");
        defaults.erase("group");
        for (const Json& raw : group.at("pictures")) {
            // The compact form becomes an object first, because expandEntry looks keys up by name;
            // the extras may therefore carry "range" or "values" too.
            for (Json entry : expandEntry(pictureObject(raw))) {
                PictureSpec asset;
                asset.name = entry.at("name");
                asset.width = entry.at("size")[0];
                asset.height = entry.at("size")[1];
                asset.words = entry.value("words", std::string());
                Json style = defaults;
                // What has its own field is taken out, so that the entry adds just drawing keys to
                // the style; these then win over the group's.
                entry.erase("name");
                entry.erase("size");
                entry.erase("words");
                style.merge_patch(entry);
                asset.style = std::move(style);
                if (asset.width <= 0 || asset.height <= 0) {
                    throw std::runtime_error("picture " + asset.name + " has no size");
                }
                manifest.pictures.push_back(std::move(asset));
            }
        }
    }
}

void readSounds(const Json& groups, Manifest& manifest) {
    for (const Json& group : groups) {
        Json defaults = group;
        defaults.erase("sounds");
        defaults.erase("group");
        for (const Json& raw : group.at("sounds")) {
            for (const Json& entry : expandEntry(raw)) {
                // Group defaults first, entry second, so the entry wins. The name moves to its own
                // field and leaves the body.
                Json body = defaults;
                body.merge_patch(entry);
                SoundSpec asset;
                asset.name = body.at("name");
                body.erase("name");
                asset.body = std::move(body);
                manifest.sounds.push_back(std::move(asset));
            }
        }
    }
}

void readParticles(const Json& section, Manifest& manifest) {
    const Json defaults = section.value("defaults", Json::object());
    for (const Json& raw : section.at("files")) {
        for (const Json& entry : expandEntry(raw)) {
            ParticleSpec asset;
            asset.name = entry.at("name");
            asset.keys = defaults;
            asset.keys.merge_patch(entry.value("keys", Json::object()));
            manifest.particles.push_back(std::move(asset));
        }
    }
}

// Parts collected over the files and turned into assets after the last one is read: a skeleton may
// name a rig from another file.
struct RawFiles {
    std::map<std::string, Json> rigs;
    std::vector<Json> skeletons;
    Json particleDefaults = Json::object();
    Json particleFiles = Json::array();
};

Json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The last argument lets the manifest files contain comments. A parse error is rethrown
        // with the file's name in front, as the parser sees just the text.
        return Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::exception& e) {
        throw std::runtime_error(file.filename().string() + ": " + e.what());
    }
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Compares lower-cased names, since Sign.png and sign.png would be one file on a file system that
// ignores case. Companion files count as well, so two fonts cannot give the same licence name.
void checkUnique(const Manifest& manifest) {
    std::set<std::string> seen;
    for (const std::string& name : manifest.outputNames()) {
        if (!seen.insert(lower(name)).second) {
            throw std::runtime_error("two assets share the name " + name + " (letter case ignored)");
        }
    }
}

}  // namespace

std::string expandFormat(const std::string& format, int value) {
    return substitute(format, Json(value));
}

std::string skeletonPageName(const std::string& skeleton) {
    return skeleton + "-page.png";
}

// A skeleton adds three names, which must match the files renderSkeleton returns; the dictionary
// counts once there is a text for it.
std::vector<std::string> Manifest::outputNames() const {
    std::vector<std::string> names;
    for (const auto& p : pictures) names.push_back(p.name);
    for (const auto& s : sounds) names.push_back(s.name);
    for (const auto& p : particles) names.push_back(p.name);
    for (const auto& s : skeletons) {
        names.push_back(s.name + ".json");
        names.push_back(s.name + ".atlas");
        names.push_back(skeletonPageName(s.name));
    }
    for (const auto& f : fonts) {
        names.push_back(f.name);
        names.push_back(f.licenceName);
    }
    if (!texts.empty())
        names.push_back(dictionaryName);
    return names;
}

Manifest loadManifest(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        if (item.path().extension() == ".json")
            files.push_back(item.path());
    }
    // Directory order is unspecified. Sorting fixes which file wins where several set the same
    // voice, rig, text or particle default: the one with the later name.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        throw std::runtime_error("no manifest files in " + dir.string());
    }

    Manifest manifest;
    RawFiles raw;
    for (const auto& file : files) {
        const Json root = readJsonFile(file);
        try {
            if (root.contains("pictures"))
                readPictures(root["pictures"], manifest);
            if (root.contains("sounds"))
                readSounds(root["sounds"], manifest);
            if (root.contains("particles")) {
                // Defaults from every file apply to every file's particles, so they are read last.
                raw.particleDefaults.merge_patch(root["particles"].value("defaults", Json::object()));
                for (const Json& f : root["particles"].value("files", Json::array()))
                    raw.particleFiles.push_back(f);
            }
            if (root.contains("voices"))
                manifest.voices.merge_patch(root["voices"]);
            // A named copy, because items() refers to its object and a temporary would be gone
            // before the loop ran.
            const Json rigs = root.value("rigs", Json::object());
            for (const auto& [name, rig] : rigs.items()) raw.rigs[name] = rig;
            for (const Json& entry : root.value("skeletons", Json::array())) {
                for (const Json& one : expandEntry(entry)) raw.skeletons.push_back(one);
            }
            for (const Json& font : root.value("fonts", Json::array())) {
                manifest.fonts.push_back({font.at("name"), font.at("source"), font.at("licence"),
                                          font.at("licenceName"), font.value("package", std::string())});
            }
            if (root.contains("texts")) {
                const Json& texts = root["texts"];
                manifest.languageCount = texts.value("languages", manifest.languageCount);
                manifest.englishIndex = texts.value("english", manifest.englishIndex);
                manifest.dictionaryName = texts.value("file", manifest.dictionaryName);
                for (const auto& [key, byIndex] : texts.at("keys").items()) {
                    // Texts merge by key and language index, so files can share a key; for the
                    // same index the later file's text stays.
                    auto& slot = manifest.texts[key];
                    for (const auto& [index, text] : byIndex.items()) slot[std::stoi(index)] = text;
                }
            }
        } catch (const Json::exception& e) {
            throw std::runtime_error(file.filename().string() + ": " + e.what());
        }
    }
    readParticles({{"defaults", raw.particleDefaults}, {"files", raw.particleFiles}}, manifest);
    for (Json& body : raw.skeletons) {
        const std::string rigName = body.at("rig");
        const auto rig = raw.rigs.find(rigName);
        if (rig == raw.rigs.end()) {
            throw std::runtime_error("skeleton " + body.value("name", std::string()) + " names unknown rig " +
                                     rigName);
        }
        SkeletonSpec asset;
        asset.name = body.at("name");
        // Copied rather than moved, because several skeletons may share a rig.
        asset.rig = rig->second;
        asset.body = std::move(body);
        manifest.skeletons.push_back(std::move(asset));
    }
    checkUnique(manifest);
    return manifest;
}

}  // namespace assetgen
