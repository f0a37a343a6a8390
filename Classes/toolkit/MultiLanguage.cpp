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
    int index = app != nullptr ? app->getCurrentLanguageID()
                               : languageIndexForCode(engine::Application::getCurrentLanguageCode());
    const auto* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey("IsLocalAppLanguage")) {
        const int stored = store->getIntegerForKey("MyMultiLanguageID");
        // A stored index outside the table counts as no choice at all.
        if (isLanguageIndex(stored)) {
            index = stored;
        }
    }
    return index;
}
