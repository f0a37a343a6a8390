/*
 * Creates scenes sized to the director's window and counts constructions in the constructor, so
 * derived scenes are included.
 */
#include "engine/nodes/Scene.h"

#include "engine/Director.h"

namespace engine {

namespace {

// Not lowered when a scene is destroyed, and a scene whose init fails still counts.
std::uint64_t g_constructedScenes = 0;

}  // namespace

Scene::Scene() {
    ++g_constructedScenes;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::uint64_t Scene::getConstructedCount() {
    return g_constructedScenes;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
