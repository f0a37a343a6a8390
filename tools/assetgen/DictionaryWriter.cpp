/*
 * Writes the manifest's texts as one plist dictionary, in the order of the map.
 */
#include "DictionaryWriter.h"

#include "Plist.h"

namespace assetgen {

Bytes renderDictionary(const Manifest& manifest) {
    PlistBuilder plist;
    plist.beginDict();
    for (const auto& [key, byIndex] : manifest.texts) {
        plist.key(key);
        plist.beginArray();
        // Counting languages, not stored texts, keeps array positions equal to language indices:
        // three languages with only index 1 translated give key, text, key.
        for (int index = 0; index < manifest.languageCount; ++index) {
            const auto text = byIndex.find(index);
            plist.string(text != byIndex.end() ? text->second : key);
        }
        plist.endArray();
    }
    plist.endDict();
    return plist.finish();
}

}  // namespace assetgen
