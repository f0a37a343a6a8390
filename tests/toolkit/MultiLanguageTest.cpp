/*
 * Checks the game's text lookup together with the settings that choose the language. Each lookup
 * settles the language anew, from a stored choice if that is switched on and inside the table,
 * otherwise from the device, writes the index to the global LanguageID and then fetches the text.
 * Most tests replace the dictionary with a generated one whose texts name their own index; the
 * last one uses the game's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/UserDefault.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/MultiLanguage.h"

namespace {

using harness::GameHarness;

// A dictionary whose text for key K at index i is "K i".
std::string dictionaryPlist() {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>)";
    for (const std::string key : {"Are You Sure You want To Exit?", "Yes", "No"}) {
        xml += "<key>" + key + "</key><array>";
        for (int i = 0; i < 55; ++i) {
            xml += "<string>" + key + " " + std::to_string(i) + "</string>";
        }
        xml += "</array>";
    }
    // A key whose value is not an array, for the test of keys without an answer.
    xml += "<key>Broken</key><string>no array</string></dict></plist>";
    return xml;
}

TEST(MultiLanguageString, FollowsTheDeviceLanguageEvenWhereTheLaunchFellBackToEnglish) {
    // Italian has position 25 but is not among the offered languages, so the launch settles on 13.
    // The first lookup then goes by the device and changes LanguageID to 25.
    GameHarness game({.language = "it", .assets = {{"MultiLanguage.plist", dictionaryPlist()}}});
    game.launch();
    EXPECT_EQ(LanguageID, 13);
    EXPECT_STREQ(MultiLanguageString("Yes"), "Yes 25");
    EXPECT_EQ(LanguageID, 25);
}

TEST(MultiLanguageString, AStoredChoiceWinsOverTheDeviceOnEveryCall) {
    GameHarness game({.language = "fr", .assets = {{"MultiLanguage.plist", dictionaryPlist()}}});
    // The switch and the index are separate entries; turning the switch off later brings back the
    // device's French, 19, although the index is still stored.
    game.store().setBoolForKey("IsLocalAppLanguage", true);
    game.store().setIntegerForKey("MyMultiLanguageID", 26);
    game.launch();
    EXPECT_STREQ(MultiLanguageString("Are You Sure You want To Exit?"), "Are You Sure You want To Exit? 26");
    EXPECT_STREQ(MultiLanguageString("Yes"), "Yes 26");
    EXPECT_STREQ(MultiLanguageString("No"), "No 26");
    EXPECT_EQ(LanguageID, 26);

    // The store is read afresh: a choice made later holds from the next lookup on.
    game.store().setIntegerForKey("MyMultiLanguageID", 2);
    EXPECT_STREQ(MultiLanguageString("No"), "No 2");
    game.store().setBoolForKey("IsLocalAppLanguage", false);
    EXPECT_STREQ(MultiLanguageString("No"), "No 19");
    EXPECT_EQ(LanguageID, 19);
}

TEST(MultiLanguageString, AStoredIndexOutsideTheTableCountsAsNoChoice) {
    // One past the end, one below the start and a very large number. Each falls back to the
    // device's 31, not to English.
    for (const int stored : {55, -1, 1 << 30}) {
        GameHarness game({.language = "lv", .assets = {{"MultiLanguage.plist", dictionaryPlist()}}});
        game.store().setBoolForKey("IsLocalAppLanguage", true);
        game.store().setIntegerForKey("MyMultiLanguageID", stored);
        game.launch();
        EXPECT_STREQ(MultiLanguageString("Yes"), "Yes 31") << stored;
        EXPECT_EQ(LanguageID, 31);
    }
}

// The key comes back as the text in both cases, yet LanguageID still moves to German, 10.
TEST(MultiLanguageString, GivesATextForKeysTheDictionaryCannotAnswer) {
    GameHarness game({.language = "de", .assets = {{"MultiLanguage.plist", dictionaryPlist()}}});
    game.launch();
    EXPECT_STREQ(MultiLanguageString("Broken"), "Broken");
    EXPECT_STREQ(MultiLanguageString("Not there"), "Not there");
    EXPECT_EQ(LanguageID, 10);
}

TEST(MultiLanguageString, TheGeneratedDictionaryAnswersTheExitQuestionInEveryOfferedLanguage) {
    for (const char* device : {"ar", "de", "en", "es", "fr", "hi", "ja", "ko", "nl", "ru", "zh"}) {
        // No asset is replaced here, so the launch loads the dictionary that the game comes with.
        GameHarness game({.language = device});
        game.launch();
        ASSERT_NE(towerPositions, nullptr);
        for (const char* key : {"Are You Sure You want To Exit?", "Yes", "No"}) {
            const auto& row = (*towerPositions)[key];
            // A shorter row would make some lookups fall back to English unnoticed, so the length
            // is checked first.
            ASSERT_EQ(row.asValueVector().size(), 55u) << key;
            EXPECT_EQ(MultiLanguageString(key), row[static_cast<std::size_t>(LanguageID)].asStringRef())
                << key;
        }
    }
}

}  // namespace
