/*
 * Writes a particle entry's merged keys as one flat plist dictionary, choosing the element by the
 * JSON type of the value.
 */
#include "ParticleWriter.h"

#include "Plist.h"

namespace assetgen {

Bytes renderParticlePlist(const ParticleSpec& asset) {
    PlistBuilder plist;
    plist.beginDict();
    for (const auto& [key, value] : asset.keys.items()) {
        plist.key(key);
        if (value.is_string()) {
            plist.string(value.get<std::string>());
        } else if (value.is_number_integer()) {
            // Tested before is_number(), which is true for integers as well.
            plist.integer(value.get<long long>());
        } else if (value.is_number()) {
            plist.real(value.get<double>());
        } else if (value.is_boolean()) {
            plist.integer(value.get<bool>() ? 1 : 0);
        }
    }
    plist.endDict();
    return plist.finish();
}

}  // namespace assetgen
