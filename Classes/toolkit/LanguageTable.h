#pragma once

#include <string>

#include "engine/base/Value.h"

/// Number of language indexes; every text array of "MultiLanguage.plist" has this many entries.
inline constexpr int languageCount = 55;
/// The index used wherever no language code matches.
inline constexpr int englishLanguageIndex = 13;

/// The two-letter code at a language index, or null outside 0 to 54.
const char* languageCodeAt(int index);
/// The index of a device language code (exact, case-sensitive match), or 13 when it is not in the table.
int languageIndexForCode(const std::string& code);
/// True for a language index 0 to 54.
bool isLanguageIndex(int index);
/// True for the eleven languages the game offers: 2, 10, 13, 15, 19, 21, 26, 29, 34, 41 and 54.
bool isSupportedLanguage(int index);

/// The text under `key` at `index` in `dictionary`; when there is none, the entry at 13 (English), and
/// when that is missing too, the key itself. The result lives as long as the dictionary stays unchanged.
const char* localizedText(const engine::ValueMap* dictionary, const std::string& key, int index);
