// An atlas and a skeleton JSON (the input's bytes before and after its first NUL byte) are read; whatever
// reads is posed, played through every animation and drawn, and nothing crashes, leaks or misbehaves.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    const std::string_view input = fuzz::bytes(data, size);
    const size_t split = input.find('\0');
    const std::string_view atlasText = input.substr(0, split);
    // Without a NUL byte the whole input is the atlas and the JSON is empty. With one, "ab", NUL,
    // "{}" splits into "ab" and "{}", and the NUL belongs to neither.
    const std::string_view json =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    const auto atlas = skeleton::Atlas::parse(atlasText);
    if (!atlas) {
        return 0;
    }
    for (const skeleton::AtlasRegion& region : atlas.value->regions()) {
        float u = 0.0f, v = 0.0f;
        // The coordinates are thrown away; the call is made so that odd region sizes and rotations
        // run through the arithmetic.
        region.pageUV(1.0f, 1.0f, u, v);
    }
    const auto read = skeleton::SkeletonJson::read(json, atlas.value, 0.5f);
    if (!read) {
        return 0;
    }
    engine::NullRenderer renderer;
    skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithData(read.value);
    if (node != nullptr) {
        const auto& animations = read.value->animations();
        // At most 8 animations with 4 steps of 0.25 s each keep the time per input bounded,
        // however many the JSON declares.
        for (size_t i = 0; i < animations.size() && i < 8; ++i) {
            node->setAnimation(0, animations[i].getName(), true);
            // The second track gets a queued animation, so mixing of tracks and delayed starts run
            // too.
            node->addAnimation(1, animations[i].getName(), false, 0.1f);
            for (int frame = 0; frame < 4; ++frame) {
                node->update(0.25f);
                node->visit(renderer, engine::AffineTransform::IDENTITY, 255);
            }
        }
        (void)node->getBoundingBox();
    }
    // Objects left to the pool would otherwise pile up from input to input.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
