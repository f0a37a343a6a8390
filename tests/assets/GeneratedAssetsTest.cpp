// The build's asset folder holds every file of the manifest, and each one is what the game reads.
#include "AssetFiles.h"
#include "support/PngWords.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

using assettest::assetDir;
using assettest::manifest;

namespace {

// Keeps document order, and an empty string element still gives an empty entry, so a position in
// the result stays the language's number.
std::vector<std::string> stringsOf(const pugi::xml_node& array) {
    std::vector<std::string> out;
    for (const auto& child : array.children()) {
        if (std::string(child.name()) == "string")
            out.push_back(child.text().get());
    }
    return out;
}

// A plist dictionary as key -> value node.
std::map<std::string, pugi::xml_node> entriesOf(const pugi::xml_node& dict) {
    std::map<std::string, pugi::xml_node> out;
    for (auto key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The value is the node right after its key, and a repeated key keeps the last value. The
        // nodes are handles into the parsed document, which must outlive the map.
        out[key.text().get()] = key.next_sibling();
    }
    return out;
}

}  // namespace

TEST(GeneratedAssets, EveryManifestFileIsInTheFolder) {
    std::vector<std::string> missing;
    for (const auto& name : manifest().outputNames()) {
        if (!std::filesystem::is_regular_file(assetDir / name))
            missing.push_back(name);
    }
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
    // The loop above would pass on an empty manifest, so this makes sure there was something to
    // look for.
    EXPECT_GT(manifest().pictures.size(), 100u);
}

TEST(GeneratedAssets, EveryPictureDecodesToItsManifestSize) {
    for (const auto& asset : manifest().pictures) {
        const auto picture = assettest::decodePng(assetDir / asset.name);
        // Has to stop the test, since the next lines read through the optional.
        ASSERT_TRUE(picture) << asset.name;
        EXPECT_EQ(picture->width, asset.width) << asset.name;
        EXPECT_EQ(picture->height, asset.height) << asset.name;
    }
}

TEST(GeneratedAssets, PicturesAreSeeThroughWhereTheScenesLookThrough) {
    // The alpha at (x, y), with y counted down from the top row, must lie from minAlpha to
    // maxAlpha, both included. 0 to 0 asks for a fully clear pixel, 255 to 255 for a solid one,
    // and a wider range for a half-clear one.
    struct Case {
        const char* file;
        int x, y;
        int minAlpha, maxAlpha;
    };
    const Case cases[] = {
        {"TransitionRoundFade.png", 512, 384, 0, 0},  // the hole the new scene shows through
        {"TransitionRoundFade.png", 512, 384 - 60, 255, 255},
        {"TransitionRoundFade.png", 2, 2, 255, 255},
        {"MS_school-bg.png", 60, 40, 0, 0},  // its sky, where the clouds pass
        {"MS_school-bg.png", 60, 700, 255, 255},
        {"Complete_PopupBg.png", 605, 384, 100, 200},  // dims without hiding
        {"Indication.png", 100, 100, 0, 0},            // a ring, open in the middle
        {"Common_Shadow.png", 100, 25, 60, 200},
    };
    for (const Case& c : cases) {
        const auto picture = assettest::decodePng(assetDir / c.file);
        ASSERT_TRUE(picture) << c.file;
        // alphaAt does not check its arguments, so each point in the table must lie inside its
        // picture.
        const int alpha = picture->alphaAt(c.x, c.y);
        EXPECT_GE(alpha, c.minAlpha) << c.file << " at " << c.x << "," << c.y;
        EXPECT_LE(alpha, c.maxAlpha) << c.file << " at " << c.x << "," << c.y;
    }
}

// Compares the words recorded in each picture with its manifest entry in two ways: a word must be
// given by the entry, and it must not be the name of an asset file in disguise.
TEST(GeneratedAssets, PicturesCarryOnlyTheWordsTheWorldShowsThemWith) {
    // Brings names to one form, so that spelling differences do not hide a match:
    // "MS_school-bg.png" becomes "ms school bg".
    auto plain = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return c == '_' || c == '-' ? ' ' : char(std::tolower(c)); });
        return text.substr(0, text.rfind('.'));
    };
    std::set<std::string> names;
    for (const auto& asset : manifest().pictures) names.insert(plain(asset.name));
    // Skeleton names come without an extension. The added dot gives the cut at the last dot
    // something to remove, so a dot inside the name does not shorten it.
    for (const auto& asset : manifest().skeletons) names.insert(plain(asset.name + "."));
    for (const auto& asset : manifest().pictures) {
        const auto words = harness::readPngWords((assetDir / asset.name).string());
        // No record at all is a failure, while an empty record is fine and means that the picture
        // shows no words.
        ASSERT_TRUE(words) << asset.name << " keeps no record of its words";
        std::set<std::string> given;
        if (!asset.words.empty())
            given.insert(asset.words);
        // Words may stand on the entry itself or on its parts; an entry without parts falls back
        // to an empty array.
        for (const auto& part : asset.style.value("parts", nlohmann::json::array()))
            given.insert(part.value("words", std::string()));
        for (const std::string& word : *words) {
            EXPECT_TRUE(given.count(word))
                << asset.name << " shows \"" << word << "\", which its entry does not give";
            // The word gets the same treatment as the names, so "Ch bg" is caught as the name of
            // "Ch_bg.png".
            EXPECT_FALSE(names.count(plain(word + ".")))
                << asset.name << " shows the file name \"" << word << "\"";
        }
    }
    for (const auto& skeleton : manifest().skeletons) {
        const auto words =
            harness::readPngWords((assetDir / assetgen::skeletonPageName(skeleton.name)).string());
        ASSERT_TRUE(words) << skeleton.name;
        // Skeleton pages are held to a stricter rule than pictures: they may carry no words at
        // all.
        EXPECT_TRUE(words->empty()) << skeleton.name << "'s parts are labelled, first \"" << words->front()
                                    << "\"";
    }
}

TEST(GeneratedAssets, DictionaryHasEveryKeyInAllFiftyFiveLanguages) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((assetDir / "MultiLanguage.plist").c_str()));
    const auto entries = entriesOf(doc.child("plist").child("dict"));
    for (const char* key : {"Are You Sure You want To Exit?", "Yes", "No"}) {
        ASSERT_TRUE(entries.count(key)) << key;
        const auto texts = stringsOf(entries.at(key));
        // Guards the fixed positions read below, the highest of which is 54.
        ASSERT_EQ(texts.size(), 55u) << key;
        // The key is itself the English text, so the entry at 13 has to repeat it.
        EXPECT_EQ(texts[13], key);
        EXPECT_EQ(texts[25], key) << "an unsupported language reads the English text";
        for (int supported : {2, 10, 15, 19, 21, 26, 29, 34, 41, 54}) {
            EXPECT_FALSE(texts[size_t(supported)].empty()) << key << " " << supported;
        }
    }
    // Filled entries could still stand in the wrong places, so two known translations are checked
    // at their positions. The loop has already made sure that both keys exist, so at() does not
    // throw.
    EXPECT_EQ(stringsOf(entries.at("Yes"))[10], "Ja");
    EXPECT_EQ(stringsOf(entries.at("No"))[54], "否");
}

TEST(GeneratedAssets, ParticleFilesParseAndEndWhereTheGameNeedsThemTo) {
    // The completion bursts and the crumbs must end by themselves; the sprays and water run until stopped.
    const std::set<std::string> bursts = {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist",
                                          "eatingCrumbs.plist"};
    // Each file goes through three checks: all the listed keys are present, the duration suits its
    // use, and its texture is in the folder.
    for (const auto& asset : manifest().particles) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetDir / asset.name).c_str())) << asset.name;
        const auto entries = entriesOf(doc.child("plist").child("dict"));
        for (const char* key :
             {"emitterType", "maxParticles", "duration", "particleLifespan", "angle", "speed", "gravityx",
              "gravityy", "startColorRed", "startParticleSize", "finishParticleSize",
              "sourcePositionVariancex", "blendFuncSource", "blendFuncDestination", "textureFileName"}) {
            ASSERT_TRUE(entries.count(key)) << asset.name << " lacks " << key;
        }
        // The keys were asserted above, so at() finds the entry; text that is not a number makes
        // stod throw, which fails the test.
        const double duration = std::stod(entries.at("duration").text().get());
        if (bursts.count(asset.name)) {
            // A burst has to last more than 0 and at most 1. The other files must hold exactly -1,
            // the value for an emitter that does not end by itself.
            EXPECT_GT(duration, 0.0) << asset.name;
            EXPECT_LE(duration, 1.0) << asset.name;
        } else {
            EXPECT_EQ(duration, -1.0) << asset.name;
        }
        // An empty texture name would leave the path of the folder itself, which is not a regular
        // file, so that fails too.
        EXPECT_TRUE(std::filesystem::is_regular_file(assetDir / entries.at("textureFileName").text().get()))
            << asset.name;
    }
}

TEST(GeneratedAssets, EverySoundDecodesAndLastsAsLongAsItIsHeard) {
    for (const auto& asset : manifest().sounds) {
        const auto sound = assettest::decodeMp3(assetDir / asset.name);
        ASSERT_TRUE(sound) << asset.name;
        // A step that cuts a clip after some seconds needs the clip to last that long.
        const double least = asset.body.value("seconds", 0.05);
        // The allowance of 0.03 accepts a decoded length slightly under the one asked for: an
        // entry of 0.2 seconds passes from 0.17 on. An entry without "seconds" needs 0.02.
        EXPECT_GE(sound->seconds(), least - 0.03) << asset.name;
        EXPECT_LT(sound->seconds(), 40.0) << asset.name;
    }
}
