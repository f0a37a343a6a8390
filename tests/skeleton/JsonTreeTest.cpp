/*
 * Parses JSON text into a JsonTree and reads it back through JsonValue handles starting at root().
 * A text that is refused leaves a message in error() and an absent root, so callers can test
 * either one.
 */
#include "skeleton/JsonTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skeleton::JsonTree;
using skeleton::JsonValue;

TEST(JsonTree, ReadsEveryKindOfValueInFileOrder) {
    const JsonTree tree(R"( {"b": [1, -2.5e1, 0, 18446744073709551615, 1e-400], "a": true, "n": null,
        "s": "q\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\u0041", "o": {}, "e": []} )");
    ASSERT_TRUE(tree.error().empty()) << tree.error();
    const JsonValue root = tree.root();
    ASSERT_TRUE(root.isObject());
    std::string keys;
    // Iterating an object visits members in the order they were written, which the key string
    // below pins down.
    for (const JsonValue member : root) {
        keys += std::string(member.key()) + ",";
    }
    EXPECT_EQ(keys, "b,a,n,s,o,e,");
    const JsonValue numbers = root["b"];
    ASSERT_EQ(numbers.size(), 5u);
    // `integer` follows the spelling, not the value: -2.5e1 equals -25 but is not an integer.
    // 1e-400 is too small for a double and reads as 0.
    const struct {
        double value;
        bool integer;
    } expected[] = {{1, true}, {-25, false}, {0, true}, {18446744073709551615.0, true}, {0, false}};
    int i = 0;
    for (const JsonValue number : numbers) {
        EXPECT_EQ(number.asNumber(), expected[i].value) << i;
        EXPECT_EQ(number.isInteger(), expected[i].integer) << i;
        ++i;
    }
    EXPECT_TRUE(root["a"].asBool());
    EXPECT_EQ(root["n"].type(), JsonValue::Type::Null);
    // The surrogate pair becomes one four-byte UTF-8 character. "A" is a separate literal because
    // it would otherwise be taken as another hex digit of \x80.
    EXPECT_EQ(root["s"].asString(),
              "q\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80"
              "A");
    EXPECT_TRUE(root["o"].isObject());
    EXPECT_EQ(root["e"].size(), 0u);
    // A missing member is absent, which differs from a member holding null.
    EXPECT_TRUE(root["absent"].isAbsent());
}

TEST(JsonTree, RefusesWhatIsNotJson) {
    // 1e400 is refused because it overflows a double. The byte rows are malformed UTF-8: a stray
    // byte, an overlong form, an encoded surrogate and a code point above U+10FFFF.
    const char* const texts[] = {
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "01",
        "-",
        "1.",
        "1e",
        "1e400",
        "nul",
        "{\"a\" 1}",
        "[1 2]",
        "{1: 2}",
        "\"\\x\"",
        "{} x",
        "\"a\tb\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\u12g4\"",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"open",
        "[1, 2",
    };
    for (const char* text : texts) {
        const JsonTree tree(text);
        EXPECT_FALSE(tree.error().empty()) << "[" << text << "]";
        EXPECT_TRUE(tree.root().isAbsent()) << "[" << text << "]";
    }
}

TEST(JsonTree, RefusesNestingDeeperThan256) {
    const JsonTree deepest(std::string(256, '[') + std::string(256, ']'));
    EXPECT_TRUE(deepest.error().empty()) << deepest.error();
    const JsonTree deeper(std::string(257, '[') + std::string(257, ']'));
    EXPECT_NE(deeper.error().find("nested too deeply"), std::string::npos) << deeper.error();
}

}  // namespace
