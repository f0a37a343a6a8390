// Every asset file name written in the game's code is one the manifest makes, so no scene can ask for a
// file that does not exist. Formats ("MS_title%d.png", "%s_%s.mp3") must match at least one made file.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// A backslash always takes the next character with it, so an escaped quote does not end the
// literal. Group 1 holds the text between the quotes with its escapes still as written.
const std::regex literal(R"lit("((?:[^"\\\n]|\\.)*)")lit");
// Case counts, and the dot is required: "a.PNG" and "png" are not asset names.
const std::regex assetName(R"(.*\.(png|json|atlas|mp3|plist|ttf)$)");

// Files the game writes itself rather than reads.
const std::set<std::string> writtenByTheGame = {"Image_Save.png"};

// Returns the names in the order found, repeats included. The scan does not tell comments from
// code, so a full file name quoted in a comment is returned as well.
std::vector<std::string> assetLiterals(const std::string& source) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator();
         ++it) {
        const std::string text = (*it)[1];
        // A placeholder in a comment ("<name>.json") or the tail of a name built by joining pieces
        // ("-shadow.png") names no file.
        if (text.empty() || text[0] == '.' || text[0] == '-' || text[0] == '_' ||
            text.find('<') != std::string::npos || !std::regex_match(text, assetName))
            continue;
        out.push_back(text);
    }
    return out;
}

// printf conversions become wildcards; everything else must match as written.
std::regex formatPattern(const std::string& format) {
    // "MS_title%02d.png" becomes "MS_title-?[0-9]+\.png".
    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            // Looks ahead from the percent sign over width and precision, leaving i in place until
            // a known conversion is found.
            size_t j = i + 1;
            while (j < format.size() &&
                   (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.'))
                ++j;
            if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
                pattern += "-?[0-9]+";
                // i now stands on the conversion letter, and the loop's own step moves past it.
                i = j;
                continue;
            }
            if (j < format.size() && format[j] == 's') {
                // Matches spaces, underscores and even nothing, so "%s_%s.mp3" accepts "Boy
                // 1_Happy.mp3".
                pattern += ".*";
                i = j;
                continue;
            }
        }
        // Without the backslash the dot of ".png" would match any character. A percent sign that
        // begins no d, i or s conversion also ends up here and is kept as an ordinary character.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return std::regex(pattern);
}

bool madeByTheManifest(const std::string& name, const std::vector<std::string>& made) {
    // A name without a percent sign has to equal a made name exactly, case included. A format has
    // to match a whole made name, not a part of one.
    if (name.find('%') == std::string::npos)
        return std::find(made.begin(), made.end(), name) != made.end();
    const std::regex pattern = formatPattern(name);
    return std::any_of(made.begin(), made.end(),
                       [&](const std::string& m) { return std::regex_match(m, pattern); });
}

}  // namespace

TEST(AssetNamesInCode, FindsFileNamesAndFormatsInSource) {
    const std::string source = R"src(
        auto* bg = createSprite(this, "Ch_bg.png", Vec2(512, 384), 0);   // "not a file"
        sprintf(name, "MS_title%d.png", LanguageID);
        play("Bag  Close.mp3"); log("Vec2(POSX*%.0f,POSY*%.0f)"); std::string ext = ".json";
        const char* quoted = "say \"hi\".mp3";
    )src";
    // ".json" is dropped for its leading dot, and "not a file" and the log format for having no
    // asset extension. The last name keeps its backslashes, since escapes are not resolved.
    EXPECT_EQ(assetLiterals(source), (std::vector<std::string>{"Ch_bg.png", "MS_title%d.png",
                                                               "Bag  Close.mp3", R"(say \"hi\".mp3)"}));
}

TEST(AssetNamesInCode, FormatsMatchOnlyTheFilesTheyCanName) {
    const std::vector<std::string> made = {"MS_title13.png", "Ch_bg.png", "Boy 1_Happy.mp3",
                                           "Front_Boy_1.json"};
    struct Case {
        const char* name;
        bool found;
    };
    // "MS_title%02d.png" finds "MS_title13.png" because the width is skipped, not checked.
    // "MS_title1.png" is only the beginning of a made name without its ending, so it is not found.
    const Case cases[] = {
        {"MS_title%d.png", true},  {"Ch_%d.png", false},     {"%s_%s.mp3", true}, {"%s.json", true},
        {"Ch_bg.png", true},       {"ch_bg.png", false},     {"Ch_bg.pn", false}, {"MS_title%02d.png", true},
        {"Teacher_%s.mp3", false}, {"MS_title1.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(madeByTheManifest(c.name, made), c.found) << c.name;
}

TEST(AssetNamesInCode, EveryNameTheGameWritesIsMade) {
    const std::filesystem::path classes = PEBBLE_CLASSES_DIR;
    const std::vector<std::string> made = assettest::manifest().outputNames();
    std::vector<std::string> unknown;
    // Without the folder the directory iterator below would throw, so the test is skipped instead.
    if (!std::filesystem::exists(classes))
        GTEST_SKIP() << "no game code yet";
    for (const auto& item : std::filesystem::recursive_directory_iterator(classes)) {
        const auto ext = item.path().extension();
        if (!item.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(item.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& name : assetLiterals(text.str())) {
            // The set is asked first, because a file the game writes itself need not be in the
            // manifest.
            if (writtenByTheGame.count(name) || madeByTheManifest(name, made))
                continue;
            // Collected rather than asserted one by one, so a single run lists every unknown name
            // with the file it stands in.
            unknown.push_back(item.path().filename().string() + ": \"" + name + "\"");
        }
    }
    std::string list;
    for (const auto& u : unknown) list += "\n  " + u;
    EXPECT_TRUE(unknown.empty()) << "asset names the manifest does not make:" << list;
}
