/*
 * Chooses the language anew for a lookup, with a valid stored choice winning over the device
 * language, and passes the index on to `localizedText`.
 */
#include "toolkit/MultiLanguage.h"

#include "engine/Application.h"
#include "engine/services/UserDefault.h"
#include "shell/GameGlobals.h"
#include "toolkit/LanguageTable.h"

const char* MultiLanguageString(std::string key) {
    LanguageID = currentLookupLanguage();
    return localizedText(towerPositions, key, LanguageID);
}

int currentLookupLanguage() {
    auto* app = engine::Application::getInstance();
    // Without an application object the static language code is used, translated to an index
    // through the table.
    const int device = app != nullptr ? app->getCurrentLanguageID()
                                      : languageIndexForCode(engine::Application::getCurrentLanguageCode());
    return storedLanguageChoice().value_or(device);
}

std::optional<int> storedLanguageChoice() {
    const auto* store = engine::UserDefault::getInstance();
    // Index 0 is itself valid, so this separate flag tells whether a choice was made.
    if (!store->getBoolForKey("IsLocalAppLanguage")) {
        return std::nullopt;
    }
    const int stored = store->getIntegerForKey("MyMultiLanguageID");
    if (!isLanguageIndex(stored)) {
        return std::nullopt;
    }
    return stored;
}
