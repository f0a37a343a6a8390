/*
 * Checks how property list XML becomes a tree of Values, for the translation dictionary, for
 * particle files and for broken input. Small helpers wrap a body in the XML header and build
 * translation arrays, so each test spells out just the part it is about. Broken or missing input
 * has to give a null Value and exactly one log line per read, which LogCapture counts.
 */
#include "engine/services/PlistReader.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::PlistReader;
using engine::Value;

// Leaves the plist element open; plist() adds the body and the closing tag.
const char* const header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string plist(const std::string& body) {
    return header + body + "\n</plist>\n";
}

// The texts go into the XML unescaped, so a caller can pass entities and CDATA sections. Slot 2 is
// Arabic, 13 English and 54 Chinese; the others get the English text and their number, such as "No
// 25", so a shifted array shows up.
std::string translations(const std::string& english, const std::string& arabic, const std::string& chinese) {
    std::string array = "<array>";
    for (int i = 0; i < 55; ++i) {
        const std::string text = i == 2    ? arabic
                                 : i == 54 ? chinese
                                 : i == 13 ? english
                                           : english + " " + std::to_string(i);
        array += "\n\t<string>" + text + "</string>";
    }
    return array + "\n</array>";
}

TEST(PlistReader, ReadsTheDictionaryOfTranslationArrays) {
    TempFolder assets;
    // The entry for Yes mixes an escaped ampersand with a CDATA section, and a comment stands
    // between two entries; none of this may disturb the structure.
    assets.write("MultiLanguage.plist",
                 plist("<dict>\n<key>Are You Sure You want To Exit?</key>" +
                       translations("Are You Sure You want To Exit?", "هل أنت متأكد أنك تريد الخروج؟",
                                    "你确定要退出吗？") +
                       "\n<key>Yes</key>" + translations("Yes &amp; <![CDATA[sure]]>", "نعم", "是") +
                       "\n<!-- a comment --><key>No</key>" + translations("No", "لا", "否") + "\n</dict>"));
    const auto saved = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
    LogCapture log;
    const Value dictionary = PlistReader::readFile("MultiLanguage.plist");
    // Restored straight after the read, before an assertion can leave the test early. The
    // dictionary is already complete and needs neither the paths nor the file.
    engine::FileUtils::getInstance()->setSearchPaths(saved);

    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(dictionary.getType(), Value::Type::Map);
    EXPECT_EQ(dictionary.asValueMap().size(), 3u);
    const Value& question = dictionary["Are You Sure You want To Exit?"];
    ASSERT_EQ(question.asValueVector().size(), 55u);
    EXPECT_EQ(question[13].asString(), "Are You Sure You want To Exit?");
    EXPECT_EQ(question[2].asString(), "هل أنت متأكد أنك تريد الخروج؟");
    EXPECT_EQ(dictionary["No"][54].asString(), "否");
    // The decoded ampersand and the CDATA text must join into one string.
    EXPECT_EQ(dictionary["Yes"][13].asString(), "Yes & sure");
    EXPECT_EQ(dictionary["Yes"][25].asString(), "Yes & sure 25");

    // Texts handed out by reference stay where they are while the dictionary lives.
    const char* yes = dictionary["Yes"][2].asStringRef().c_str();
    const Value copy = dictionary;
    // Compares addresses, not letters: copying the dictionary must leave the original's text in
    // the same memory.
    EXPECT_EQ(dictionary["Yes"][2].asStringRef().c_str(), yes);
    EXPECT_EQ(copy, dictionary);

    // Lookups that miss give an empty text, never a failure.
    EXPECT_EQ(dictionary["Maybe"][13].asStringRef(), "");
    // The slots run from 0 to 54, so 55 is one past the end.
    EXPECT_EQ(question[55].asString(), "");
}

TEST(PlistReader, ReadsTheKindsOfAParticleFile) {
    // Covers number spellings such as a leading plus with an exponent and an integer with spaces
    // around it. White space is treated by element: it is ignored around numbers, removed inside
    // data and kept in strings.
    const Value particle = PlistReader::readString(plist(R"(<dict>
    <key>maxParticles</key><integer>120</integer>
    <key>duration</key><real>-1</real>
    <key>angle</key><real>90.5</real>
    <key>gravityx</key><real>+1e2</real>
    <key>emitterType</key><integer> 0 </integer>
    <key>textureFileName</key><string>fire.png</string>
    <key>textureImageData</key><data>
        H4sIAAAAAAAAA+3BMQEAAADCoPVP
        bQwfoAAAAAAAAAAAAAAAAAAAAIC3
    </data>
    <key>spaces</key><string>  </string>
    <key>blank</key><string/>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>nested</key><dict><key>list</key><array><integer>-3</integer><real>0.25</real></array></dict>
</dict>)"));
    ASSERT_EQ(particle.getType(), Value::Type::Map);
    EXPECT_EQ(particle["maxParticles"].getType(), Value::Type::Integer);
    EXPECT_EQ(particle["maxParticles"].asInt(), 120);
    EXPECT_EQ(particle["duration"].asFloat(), -1.0f);
    EXPECT_EQ(particle["angle"].asDouble(), 90.5);
    EXPECT_EQ(particle["gravityx"].asFloat(), 100.0f);
    EXPECT_EQ(particle["emitterType"].asInt(), 0);
    EXPECT_EQ(particle["textureFileName"].asString(), "fire.png");
    // Data stays base64 text; the line break and indentation are taken out, but nothing is
    // decoded.
    EXPECT_EQ(particle["textureImageData"].asString(),
              "H4sIAAAAAAAAA+3BMQEAAADCoPVPbQwfoAAAAAAAAAAAAAAAAAAAAIC3");
    EXPECT_EQ(particle["spaces"].asString(), "  ");
    // An empty element still gives a String, which tells a blank entry from an absent one.
    EXPECT_EQ(particle["blank"].getType(), Value::Type::String);
    EXPECT_TRUE(particle["yes"].asBool());
    EXPECT_EQ(particle["no"].getType(), Value::Type::Bool);
    EXPECT_EQ(particle["nested"]["list"][0].asInt(), -3);
    EXPECT_EQ(particle["nested"]["list"][1].asFloat(), 0.25f);
    // Numbers written as text still read as numbers.
    EXPECT_EQ(Value("42.5").asFloat(), 42.5f);
    EXPECT_EQ(Value(7).asString(), "7");
}

TEST(PlistReader, BrokenInputGivesNothingAndOneLogLine) {
    // The 200 arrays are opened and closed properly, so depth is the sole reason to refuse them.
    std::string nested;
    for (int i = 0; i < 200; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        nested += "</array>";
    }
    // Several cases start out well formed, such as a dictionary whose second key lacks a value.
    // The result must still be null as a whole, with no half-read tree handed back.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not XML", "MultiLanguage"},
        {"cut off", plist("<dict><key>Yes</key><array><string>Y")},
        {"key without value", plist("<dict><key>Yes</key></dict>")},
        {"two keys in a row", plist("<dict><key>a</key><key>b</key><string>x</string></dict>")},
        {"value without key", plist("<dict><string>x</string></dict>")},
        {"text in a dict", plist("<dict>stray<key>a</key><true/></dict>")},
        {"unknown element", plist("<dict><key>a</key><colour>red</colour></dict>")},
        {"element in a string", plist("<string>a<b/></string>")},
        {"bad integer", plist("<integer>12abc</integer>")},
        {"empty real", plist("<real></real>")},
        {"two roots", plist("<dict/><dict/>")},
        {"empty plist", plist("")},
        {"too deep", plist(nested)},
    };
    for (const auto& [what, xml] : cases) {
        // A new capture for each case starts the count at zero.
        LogCapture log;
        // The name is a label: the XML comes from the string, and the log line shows the name in
        // brackets.
        EXPECT_TRUE(PlistReader::readString(xml, "broken.plist").isNull()) << what;
        // Has to stop the test on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << what;
        EXPECT_NE(log.lines()[0].text.find("[broken.plist]"), std::string::npos) << log.lines()[0].text;
    }
}

TEST(PlistReader, MissingFileGivesAnEmptyDictionaryAndOneLogLine) {
    LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("Nothing Here.plist").isNull());
    // The map version turns the same failure into an empty map, so callers can look up keys
    // without a null check. Both reads log, which makes two lines.
    EXPECT_TRUE(PlistReader::readMapFromFile("Nothing Here.plist").empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "[Nothing Here.plist] cannot be read");
    EXPECT_EQ(log.lines()[0].tag, "plist");
}

}  // namespace
