// Any bytes read as a particle plist give a system that emits, moves and draws, or an empty one.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/services/PlistReader.h"
#include "engine/services/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    const engine::Value root = engine::PlistReader::readString(fuzz::bytes(data, size), "fuzz.plist");
    if (root.getType() != engine::Value::Type::Map) {
        return 0;
    }
    engine::NullRenderer renderer;
    if (engine::ParticleSystem* system =
            engine::ParticleSystem::createWithDictionary(root.asValueMap(), "fuzz")) {
        system->setPosition(engine::Vec2(512, 384));
        for (int frame = 0; frame < 30; ++frame) {
            system->update(1.0f / 15.0f);
            system->visit(renderer, engine::AffineTransform::IDENTITY, 255);
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    // Named pictures differ from input to input; keep the cache from growing with them.
    engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
