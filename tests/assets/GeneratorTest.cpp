// The generator makes only what changed, makes the same bytes every time and cleans up after itself.
#include "AssetFiles.h"
#include "Generator.h"
#include "SoundWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Makes seven jobs: Box, two cards from one format, two sounds, one particle file and the
// dictionary. The tests below count on that number and search for the text of the Box entry, so a
// change here has to be followed there.
const char* tinyManifest = R"json(
// A comment, as the real manifest files have.
{
  "pictures": [{"group": "g", "color": "#336699", "pictures": [
    ["Box.png", 40, 30, "box"],
    ["Card_%d.png", 20, 20, {"range": [1, 2], "each": [{"color": "#ff0000"}, {"size": [24, 22]}]}]]}],
  "sounds": [{"group": "s", "sounds": [
    {"name": "Beep.mp3", "seconds": 0.2, "layers": [{"freq": 880, "env": "pluck"}]},
    {"name": "Hum.mp3", "seconds": 0.5, "loop": true, "layers": [{"kind": "noise", "cutoff": 500, "env": "none"}]}]}],
  "particles": {"defaults": {"duration": -1, "textureFileName": "Box.png"}, "files": [
    {"name": "Puff.plist", "keys": {"duration": 0.3}}]},
  "texts": {"languages": 3, "english": 1, "keys": {"Yes": {"0": "Ja"}}}
}
)json";

// A manifest folder, an output folder and a state file for one test. The name must differ between
// sandboxes in use together, because making one clears the folders of that name. state is built
// from outDir and so has to be declared after it.
struct Sandbox {
    std::filesystem::path manifestDir, outDir, state;

    explicit Sandbox(const std::string& name)
        : manifestDir(assettest::freshFolder(name + "-manifest")),
          outDir(assettest::freshFolder(name + "-out")),
          state(outDir.parent_path() / (outDir.filename().string() + ".state.json")) {
        write(tinyManifest);
    }
    // Replaces the whole manifest. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the next generate.
    void write(const std::string& text) const { std::ofstream(manifestDir / "tiny.json") << text; }
    assetgen::GenerateReport generate(const std::string& fingerprint = "v1") const {
        // Loaded again on each call, so that what write changed in between is seen.
        const auto jobs = assetgen::planJobs(assetgen::loadManifest(manifestDir));
        return assetgen::generate(
            jobs, {.outDir = outDir, .stateFile = state, .fingerprint = fingerprint, .threads = 2});
    }
    std::string read(const std::string& name) const {
        // Binary, since the tests compare exact bytes. A missing file reads as an empty string.
        std::ifstream in(outDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace

TEST(Generator, ExpandsFormatsWithTheirPerValueOverrides) {
    Sandbox run("expand");
    const auto m = assetgen::loadManifest(run.manifestDir);
    ASSERT_EQ(m.pictures.size(), 3u);
    EXPECT_EQ(m.pictures[1].name, "Card_1.png");
    EXPECT_EQ(m.pictures[1].style.value("color", std::string()), "#ff0000");
    EXPECT_EQ(m.pictures[2].name, "Card_2.png");
    // The second override gives only a size, so this card takes 24 from it and keeps the group's
    // colour, while Card_1 replaced the colour.
    EXPECT_EQ(m.pictures[2].width, 24);
    EXPECT_EQ(m.pictures[2].style.value("color", std::string()), "#336699");
}

// Runs the generator four times on one sandbox: from nothing, unchanged, with one entry edited and
// one output deleted, and with a new fingerprint.
TEST(Generator, SecondRunMakesNothingAndChangedEntriesAreRemade) {
    Sandbox run("incremental");
    const auto first = run.generate();
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    EXPECT_EQ(first.jobsRun, 7);  // 3 pictures, 2 sounds, 1 plist, 1 dictionary
    const std::string box = run.read("Box.png");

    const auto second = run.generate();
    EXPECT_EQ(second.jobsRun, 0);
    EXPECT_EQ(second.jobsSkipped, 7);

    // The sound's entry stays the same, so only a look at the output folder can tell that it has
    // to be made again.
    std::filesystem::remove(run.outDir / "Beep.mp3");
    std::string changed = tinyManifest;
    // 18 is the length of the text searched for, so just that piece is swapped and only the width
    // changes, from 40 to 41.
    changed.replace(changed.find("[\"Box.png\", 40, 30"), 18, "[\"Box.png\", 41, 30");
    run.write(changed);
    const auto third = run.generate();
    EXPECT_EQ(third.jobsRun, 2) << "the changed picture and the deleted sound";
    EXPECT_NE(run.read("Box.png"), box);
    EXPECT_TRUE(std::filesystem::exists(run.outDir / "Beep.mp3"));

    EXPECT_EQ(run.generate("v2").jobsRun, 7) << "a new generator remakes everything";
}

TEST(Generator, RemovesFilesTheManifestNoLongerNames) {
    Sandbox run("removal");
    ASSERT_TRUE(run.generate().errors.empty());
    std::string smaller = tinyManifest;
    // The comma after the entry goes too, or the list would begin with a stray one and no longer
    // parse. Puff.plist still names Box.png as its texture, which does not keep the picture.
    smaller.erase(smaller.find("[\"Box.png\""), std::string("[\"Box.png\", 40, 30, \"box\"],").size());
    run.write(smaller);
    const auto report = run.generate();
    EXPECT_EQ(report.filesRemoved, 1);
    EXPECT_FALSE(std::filesystem::exists(run.outDir / "Box.png"));
    EXPECT_TRUE(std::filesystem::exists(run.outDir / "Card_1.png"));
}

TEST(Generator, SameManifestGivesTheSameBytes) {
    // Separate folders and state files, so the second run cannot skip work on account of the
    // first.
    Sandbox a("same-a"), b("same-b");
    ASSERT_TRUE(a.generate().errors.empty());
    ASSERT_TRUE(b.generate().errors.empty());
    for (const char* name :
         {"Box.png", "Card_2.png", "Beep.mp3", "Hum.mp3", "Puff.plist", "MultiLanguage.plist"}) {
        // Two missing files would both read as empty and compare equal, so the content is checked
        // first.
        EXPECT_FALSE(a.read(name).empty()) << name;
        EXPECT_EQ(a.read(name), b.read(name)) << name;
    }
}

TEST(Generator, LoopsEndWhereTheyBegin) {
    // The sandbox is a temporary, needed only until the manifest is loaded.
    const auto m = assetgen::loadManifest(Sandbox("loop").manifestDir);
    const auto hum =
        std::find_if(m.sounds.begin(), m.sounds.end(), [](const auto& s) { return s.name == "Hum.mp3"; });
    ASSERT_NE(hum, m.sounds.end());
    const auto samples = assetgen::synthesizeSound(*hum, m.voices);
    // A loop must have exactly the length asked for, and the check also ensures that front() and
    // back() below have samples to read.
    ASSERT_EQ(samples.size(), size_t(0.5 * assetgen::soundRate));
    // The step from the last sample back to the first is no bigger than the steps inside the sound.
    double largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, double(std::fabs(samples[i] - samples[i - 1])));
    // The seam is measured against the sound itself: if the largest inner step is 0.2, a jump of
    // 0.3 from the end to the start fails.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largest);
}
