/*
 * Checks how the command line and the locale variables become run options. The parser returns a
 * result with either the options or an error text, and the tests compare that text whole, so a
 * change of wording shows here. The language lookup is tested apart from the parser, by setting
 * the process environment before each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/Options.h"

namespace {

// Values sit at the edges of what is accepted: a lone dash is a script path and not an option, FR
// is lowered to fr, and 4294967295 is the largest seed that fits in 32 bits. With no arguments the
// seed stays unset, which differs from a seed of 0.
TEST(Options, ReadsEveryOption) {
    const auto result = desktop::parseOptions(
        {"--headless", "--script", "-", "--trace", "t.jsonl", "--data-dir", "/tmp/d", "--lang", "FR",
         "--seed", "4294967295", "--draw-every", "3", "--draw-from", "12.5", "--stats", "s.json"});
    ASSERT_TRUE(result.ok()) << result.error;
    const desktop::RunOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "fr");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.drawEvery, 3u);
    EXPECT_EQ(o.drawFrom, 12.5);
    EXPECT_EQ(o.statsPath, "s.json");

    const auto none = desktop::parseOptions({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.seed.has_value());
    EXPECT_EQ(none.options.drawEvery, 0u);
    EXPECT_EQ(none.options.drawFrom, 0.0);
    EXPECT_TRUE(desktop::parseOptions({"--help"}).helpAsked);
}

TEST(Options, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A value that begins with two dashes counts as forgotten, while -1 gets through to the number
    // check and is quoted in its message. 4294967296 is one past the largest seed, and 7x or 2s
    // must fail although they begin with a number.
    const Case cases[] = {
        {{"--window"}, "unknown option \"--window\""},
        {{"--script"}, "--script needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
        {{"--trace", "--headless"}, "--trace needs a value"},  // the value was forgotten
        {{"--data-dir", "--lang", "fr"}, "--data-dir needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--seed", "7x"}, "--seed needs a whole number from 0 to 4294967295, not \"7x\""},
        {{"--lang", "eng"}, "--lang needs a two-letter language code, not \"eng\""},
        {{"--lang", "e1"}, "--lang needs a two-letter language code, not \"e1\""},
        {{"--draw-every", "0"}, "--draw-every needs a whole number of frames from 1, not \"0\""},
        {{"--draw-every", "2.5"}, "--draw-every needs a whole number of frames from 1, not \"2.5\""},
        {{"--draw-from", "-1"}, "--draw-from needs game seconds from 0, not \"-1\""},
        {{"--draw-from", "inf"}, "--draw-from needs game seconds from 0, not \"inf\""},
        {{"--draw-from", "2s"}, "--draw-from needs game seconds from 0, not \"2s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(desktop::parseOptions(c.args).error, c.error);
    }
}

TEST(Options, TakesTheLanguageFromTheFirstLocaleVariableThatNamesOne) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // C, C.UTF-8 and POSIX name no language, so the search goes on: C.UTF-8 in LC_ALL still lets
    // LANG give de. When no variable names one the answer is en.
    const Case cases[] = {
        {"", "", "de_DE.UTF-8", "de"},
        {"", "C.UTF-8", "de_DE.UTF-8", "de"},
        {"ja", "ru_RU", "de_DE", "ja"},
        {"", "", "C", "en"},
        {"", "", "", "en"},
        {"", "", "POSIX", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.lcAll, 1);
        // Left set, the variable could bring the tester's own locale into the result.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(desktop::languageFromEnvironment(), c.expected);
    }
}

}  // namespace
