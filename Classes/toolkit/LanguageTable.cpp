/*
 * Maps language codes to fixed indexes and looks up translated texts by those same indexes. The
 * code table, the supported list and the dictionary's arrays share one numbering, so inserting or
 * reordering a code would shift every later language to the wrong text. Lookups fall back step by
 * step, from the wanted language to English and then to the key, so `localizedText` never returns
 * null.
 */
#include "toolkit/LanguageTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>

namespace {

// Positional: "ad", "em" and "px" are not ISO codes but keep their places, because the index is also
// the position in the dictionary's text arrays.
constexpr std::array<const char*, languageCount> codes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

// Positions in `codes`, for example 13 for "en", 19 for "fr" and 54 for "zh"; they must be updated
// if the table changes.
constexpr std::array<int, 11> supported = {2, 10, 13, 15, 19, 21, 26, 29, 34, 41, 54};

// Gives null for an index out of range or an entry that is not a string. The index is checked
// against `languageCount`, so `texts` must hold that many entries.
const std::string* textAt(const engine::Value& texts, int index) {
    if (!isLanguageIndex(index)) {
        return nullptr;
    }
    const engine::Value& entry = texts[static_cast<std::size_t>(index)];
    return entry.getType() == engine::Value::Type::String ? &entry.asStringRef() : nullptr;
}

// Keys handed back as their own text must outlive the call; a set never moves its strings.
const char* keptKey(const std::string& key) {
    // Nothing is erased, so a distinct key is stored once and asking again gives the same pointer.
    static std::set<std::string> keys;
    return keys.insert(key).first->c_str();
}

}  // namespace

const char* languageCodeAt(int index) {
    return isLanguageIndex(index) ? codes[static_cast<std::size_t>(index)] : nullptr;
}

int languageIndexForCode(const std::string& code) {
    for (int index = 0; index < languageCount; ++index) {
        if (code == codes[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    // Regional forms do not match either: "fr-CA" ends up here as English, not as French.
    return englishLanguageIndex;
}

bool isLanguageIndex(int index) {
    return index >= 0 && index < languageCount;
}

bool isSupportedLanguage(int index) {
    return std::ranges::find(supported, index) != supported.end();
}

const char* localizedText(const engine::ValueMap* dictionary, const std::string& key, int index) {
    if (dictionary != nullptr) {
        const auto found = dictionary->find(key);
        if (found != dictionary->end() && found->second.getType() == engine::Value::Type::Vector) {
            // An empty string still counts as a text and is returned; only a missing or non-string
            // entry moves on to English.
            if (const std::string* text = textAt(found->second, index)) {
                return text->c_str();
            }
            if (const std::string* english = textAt(found->second, englishLanguageIndex)) {
                return english->c_str();
            }
        }
    }
    return keptKey(key);
}
