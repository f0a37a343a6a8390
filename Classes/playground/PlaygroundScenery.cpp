/*
 * Turns scenery rows into sprites, still or drifting.
 */
#include "playground/PlaygroundScenery.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/HelperFunctions.h"

engine::Sprite* addSceneryPicture(engine::Node* parent, const SceneryPicture& picture) {
    if (picture.drift == nullptr) {
        return createSprite(parent, picture.file, picture.x, picture.y, picture.z);
    }
    engine::Sprite* cloud = createSprite(parent, picture.file, 512.0f, 690.0f, picture.z);
    cloud->setPosition(picture.x, picture.y);
    const CloudDrift& drift = *picture.drift;
    // The duration is fixed, not the speed. The first cloud covers 737 units from x 263 in its
    // first 13 s, then 1500 units from -500 in every later 13 s, so it drifts about twice as fast
    // after the first jump.
    cloud->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(drift.seconds, {drift.endX, picture.y}),
                                 engine::MoveTo::create(0.0f, {drift.restartX, picture.y}))));
    return cloud;
}

void addScenery(engine::Node* parent, std::span<const SceneryPicture> pictures) {
    for (const SceneryPicture& picture : pictures) {
        addSceneryPicture(parent, picture);
    }
}
