/*
 * Checks the table that ties 55 language codes to fixed positions, and the smaller set of
 * languages the game offers. Other code stores and passes these positions as numbers, so the tests
 * pin some of them down and try both ends of the range.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/LanguageTable.h"

namespace {

TEST(LanguageTable, DeviceCodesMapToTheirFixedPositions) {
    // A code must match exactly; whatever does not match falls back to 13, the position of "en".
    const struct {
        std::string code;
        int index;
    } cases[] = {
        {"ad", 0},
        {"ar", 2},
        {"de", 10},
        {"em", 12},
        {"en", 13},
        {"hr", 22},
        {"it", 25},
        {"lv", 31},
        {"px", 39},
        {"ro", 40},
        {"ru", 41},
        {"th", 49},
        {"zh", 54},
        // not in the table: upper case, a region part, an unknown code, nothing at all
        {"FR", 13},
        {"fr_FR", 13},
        {"fr-CA", 13},
        {"xx", 13},
        {"", 13},
        {"e", 13},
        {"enn", 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageIndexForCode(c.code), c.index) << '"' << c.code << '"';
    }
}

TEST(LanguageTable, EveryIndexRoundTripsThroughItsCode) {
    // The round trip can succeed only if no code stands in the table twice.
    for (int index = 0; index < languageCount; ++index) {
        ASSERT_NE(languageCodeAt(index), nullptr);
        EXPECT_EQ(languageIndexForCode(languageCodeAt(index)), index);
    }
    EXPECT_EQ(languageCodeAt(-1), nullptr);
    EXPECT_EQ(languageCodeAt(55), nullptr);
}

TEST(LanguageTable, ExactlyElevenLanguagesAreSupported) {
    std::string found;
    // The range runs past both ends on purpose: an index outside the table must be refused, or a
    // null code would be turned into a string.
    for (int index = -5; index < 70; ++index) {
        if (isSupportedLanguage(index)) {
            found += std::string(languageCodeAt(index)) + ' ';
        }
    }
    EXPECT_EQ(found, "ar de en es fr hi ja ko nl ru zh ");
    EXPECT_FALSE(isLanguageIndex(-1));
    EXPECT_TRUE(isLanguageIndex(0));
    EXPECT_TRUE(isLanguageIndex(54));
    EXPECT_FALSE(isLanguageIndex(55));
}

}  // namespace
