/*
 * Turns a manifest into jobs and runs only those whose inputs changed or whose files are gone.
 * planJobs gives each asset a key, a description of its inputs and a function that makes its
 * files. generate hashes key and description, compares them with the state file of the last run,
 * and lets a pool of threads make what is stale. After the threads have joined, it removes files
 * that no job claims any more and writes the new state last, so a run cut short before that point
 * leaves the old hashes and its changed jobs run again.
 */
#include "Generator.h"

#include "DictionaryWriter.h"
#include "ParticleWriter.h"
#include "PictureWriter.h"
#include "SkeletonWriter.h"
#include "SoundWriter.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace assetgen {

namespace {

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target and then renames, so the file being replaced stays in place while the
// new bytes are written. The temporary name comes from the file name, so two jobs running at once
// must not produce the same name.
void writeFileAtomically(const std::filesystem::path& dir, const OutputFile& file) {
    const auto target = dir / file.name;
    const auto temporary = dir / (".writing-" + file.name);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
        out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, target);
}

// A missing or unreadable state is an empty one, which makes every job count as stale instead of
// stopping the run.
Json readState(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return Json::object();
    try {
        return Json::parse(in);
    } catch (const Json::exception&) {
        return Json::object();
    }
}

}  // namespace

std::string hashText(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    // Unsigned, so that bytes above 127 are not sign-extended before the xor; the multiplication
    // wraps at 64 bits.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminating NUL.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// A description has to hold everything that can change the output, since an input left out of it
// would not cause a rebuild. The functions capture copies, because they run later, on other
// threads, and must not depend on the manifest still being there.
std::vector<Job> planJobs(const Manifest& manifest) {
    std::vector<Job> jobs;
    for (const PictureSpec& asset : manifest.pictures) {
        Json d = asset.style;
        // Size and words are kept outside the style, so they are added here; otherwise changing
        // only a label would leave the old picture.
        d["size"] = {asset.width, asset.height};
        d["words"] = asset.words;
        jobs.push_back({"picture:" + asset.name, d.dump(), [asset] {
                            return std::vector<OutputFile>{{asset.name, renderPicture(asset)}};
                        }});
    }
    for (const SoundSpec& asset : manifest.sounds) {
        Json d = asset.body;
        // Spoken sounds also depend on their voice, so a change to one voice remakes the sounds
        // that use it and leaves the others alone. Without a named voice the narrator's settings
        // count.
        if (asset.body.contains("say"))
            d["voiceSettings"] = manifest.voices.value(asset.body.value("voice", "narrator"), Json());
        const Json voices = manifest.voices;
        jobs.push_back({"sound:" + asset.name, d.dump(), [asset, voices] {
                            return std::vector<OutputFile>{{asset.name, renderSound(asset, voices)}};
                        }});
    }
    for (const ParticleSpec& asset : manifest.particles) {
        jobs.push_back({"particle:" + asset.name, asset.keys.dump(), [asset] {
                            return std::vector<OutputFile>{{asset.name, renderParticlePlist(asset)}};
                        }});
    }
    for (const SkeletonSpec& asset : manifest.skeletons) {
        Json d = {{"body", asset.body}, {"rig", asset.rig}};
        jobs.push_back({"skeleton:" + asset.name, d.dump(), [asset] { return renderSkeleton(asset); }});
    }
    for (const FontSpec& font : manifest.fonts) {
        // Installed files can change under us, so their bytes are part of the description.
        const Bytes fontBytes = readFile(font.source), licenceBytes = readFile(font.licence);
        const std::string description = font.source + "|" + font.licence + "|" +
                                        hashText(std::string(fontBytes.begin(), fontBytes.end())) + "|" +
                                        hashText(std::string(licenceBytes.begin(), licenceBytes.end()));
        jobs.push_back({"font:" + font.name, description, [font] {
                            return std::vector<OutputFile>{{font.name, readFile(font.source)},
                                                           {font.licenceName, readFile(font.licence)}};
                        }});
    }
    if (!manifest.texts.empty()) {
        Json d = Json::object();
        for (const auto& [key, byIndex] : manifest.texts) {
            for (const auto& [index, text] : byIndex) d[key][std::to_string(index)] = text;
        }
        d["languages"] = manifest.languageCount;
        d["english"] = manifest.englishIndex;
        // Holds only what renderDictionary and the file name need; a further field read there must
        // be copied here as well.
        Manifest texts;  // the job outlives the manifest it was planned from
        texts.texts = manifest.texts;
        texts.languageCount = manifest.languageCount;
        texts.dictionaryName = manifest.dictionaryName;
        jobs.push_back({"dictionary:" + manifest.dictionaryName, d.dump(), [texts] {
                            return std::vector<OutputFile>{{texts.dictionaryName, renderDictionary(texts)}};
                        }});
    }
    return jobs;
}

GenerateReport generate(const std::vector<Job>& jobs, const GenerateOptions& options) {
    std::filesystem::create_directories(options.outDir);
    if (options.stateFile.has_parent_path())
        std::filesystem::create_directories(options.stateFile.parent_path());
    const Json oldState = readState(options.stateFile);
    const Json oldJobs = oldState.value("jobs", Json::object());

    std::vector<std::string> hashes(jobs.size());
    std::vector<char> needed(jobs.size(), 0);
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The fingerprint is part of every hash, so changing it makes all jobs stale at once.
        hashes[i] = hashText(options.fingerprint + "\n" + jobs[i].key + "\n" + jobs[i].description);
        const auto old = oldJobs.find(jobs[i].key);
        bool fresh = old != oldJobs.end() && old->value("hash", std::string()) == hashes[i];
        if (fresh) {
            // A matching hash is not enough: one deleted output file makes the whole job run
            // again.
            for (const auto& file : (*old)["files"]) {
                if (!std::filesystem::exists(options.outDir / file.get<std::string>()))
                    fresh = false;
            }
        }
        needed[i] = !fresh;
    }

    GenerateReport report;
    std::mutex lock;
    std::vector<std::vector<std::string>> made(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The shared counter hands each index to one thread, and a thread stops when it draws an
        // index past the end.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            if (!needed[i])
                continue;
            try {
                const auto files = jobs[i].make();
                // Making and writing happen outside the lock, so slow jobs run side by side; the
                // lock covers only the shared results.
                for (const auto& file : files) writeFileAtomically(options.outDir, file);
                std::lock_guard<std::mutex> guard(lock);
                // Names are recorded only after all the job's files are written, so a job that
                // fails halfway has an empty list and counts as failed below.
                for (const auto& file : files) made[i].push_back(file.name);
                report.filesWritten += int(files.size());
                ++report.jobsRun;
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                report.errors.push_back(jobs[i].key + ": " + e.what());
            }
        }
    };
    const unsigned threads =
        options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    Json newJobs = Json::object();
    std::set<std::string> current;
    for (size_t i = 0; i < jobs.size(); ++i) {
        Json files = Json::array();
        if (needed[i]) {
            if (made[i].empty())
                continue;  // failed: leave it out so the next run tries again
            for (const auto& name : made[i]) files.push_back(name);
        } else {
            // A skipped job carries its old file list forward, which also protects those files
            // from the removal below.
            files = oldJobs[jobs[i].key]["files"];
            ++report.jobsSkipped;
        }
        for (const auto& f : files) current.insert(f.get<std::string>());
        newJobs[jobs[i].key] = {{"hash", hashes[i]}, {"files", files}};
    }
    for (const auto& [key, old] : oldJobs.items()) {
        for (const auto& file : old.value("files", Json::array())) {
            const std::string name = file.get<std::string>();
            // Compared by file name, not job key, so an output that moved to another job stays. A
            // file already gone makes remove return false and is not counted.
            if (!current.count(name) && std::filesystem::remove(options.outDir / name))
                ++report.filesRemoved;
        }
    }
    const Json state = {{"jobs", newJobs}};
    writeFileAtomically(options.stateFile.parent_path(), {options.stateFile.filename().string(), [&] {
                                                              const std::string text = state.dump(1);
                                                              return Bytes(text.begin(), text.end());
                                                          }()});
    return report;
}

}  // namespace assetgen
