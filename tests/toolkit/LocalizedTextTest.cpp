/*
 * Checks the lookup that picks one text out of a dictionary of arrays, one entry per language. It
 * tries the wanted index, then the English entry at 13, and at last gives back the key itself, so
 * the caller gets some text even without a dictionary. That returned text is a plain pointer, and
 * the last test checks how long it stays valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "toolkit/LanguageTable.h"

namespace {

// 55 texts "<key>#<index>".
engine::Value fullRow(const std::string& key) {
    // Each text carries its own index, so a wrong position shows up in the result.
    engine::ValueVector texts;
    for (int i = 0; i < 55; ++i) {
        texts.emplace_back(key + "#" + std::to_string(i));
    }
    return engine::Value(std::move(texts));
}

engine::ValueMap dictionary() {
    engine::ValueMap map;
    map["Yes"] = fullRow("Yes");
    // Fourteen entries end at index 13, so English is the last one and index 20 lies past the end.
    map["Short"] = engine::Value(engine::ValueVector(14, engine::Value("short")));  // up to English only
    map["Tiny"] = engine::Value(engine::ValueVector{engine::Value("tiny")});
    map["Text"] = engine::Value("not an array");
    // Numbers fill the row except at 13, so the lookup has to notice that an entry has the wrong
    // type, not just that it exists.
    engine::ValueVector mixed(55, engine::Value(7));
    mixed[13] = engine::Value("mixed english");
    map["Mixed"] = engine::Value(std::move(mixed));
    return map;
}

TEST(LocalizedText, AlwaysGivesATextWhateverTheDictionaryHolds) {
    const engine::ValueMap map = dictionary();
    const struct {
        const engine::ValueMap* dictionary;
        std::string key;
        int index;
        std::string expected;
    } cases[] = {
        {&map, "Yes", 0, "Yes#0"},
        {&map, "Yes", 25, "Yes#25"},
        {&map, "Yes", 54, "Yes#54"},
        {&map, "Yes", 55, "Yes#13"},  // past the table: English
        {&map, "Yes", -1, "Yes#13"},
        {&map, "Short", 20, "short"},         // array ends before the index: its English entry
        {&map, "Tiny", 20, "Tiny"},           // no English entry either: the key
        {&map, "Text", 13, "Text"},           // not an array
        {&map, "Mixed", 2, "mixed english"},  // a number where a text should be
        {&map, "No", 13, "No"},               // missing key
        {nullptr, "Are You Sure You want To Exit?", 13, "Are You Sure You want To Exit?"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(localizedText(c.dictionary, c.key, c.index), c.expected.c_str())
            << c.key << " at " << c.index;
    }
}

TEST(LocalizedText, TheKeyHandedBackOutlivesTheCaller) {
    const char* text = nullptr;
    {
        std::string key = "Missing key that is long enough to live on the heap";
        text = localizedText(nullptr, key, 13);
        // Overwrites the characters at the same length, so a pointer into the caller's string
        // would now show a row of x.
        key.assign(key.size(), 'x');
    }
    EXPECT_STREQ(text, "Missing key that is long enough to live on the heap");
    // Two character pointers are compared by address here: the same key gives back the same kept
    // copy, whatever the index.
    EXPECT_EQ(localizedText(nullptr, "Missing key that is long enough to live on the heap", 2), text);
}

}  // namespace
