#pragma once

#include <optional>
#include <string>

/// The text for the English `key` in the current language, from the dictionary `towerPositions`.
/// Takes the language afresh on every call (the child's stored choice, else the device language) and
/// writes it to `LanguageID`. Always a valid text that lives for the rest of the process.
const char* MultiLanguageString(std::string key);

/// The language index a lookup uses now: a stored choice in 0 to 54, else the device language's index.
int currentLookupLanguage();

/// The language the child picked in the language picker, when one is stored; a stored index outside
/// 0 to 54 counts as no choice at all.
std::optional<int> storedLanguageChoice();
