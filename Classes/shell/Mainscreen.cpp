#include "shell/Mainscreen.h"

#include <new>

#include "engine/nodes/Scene.h"

Mainscreen* Mainscreen::create() {
    auto* layer = new (std::nothrow) Mainscreen();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    engine::safeRelease(layer);
    return nullptr;
}

engine::Scene* Mainscreen::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(Mainscreen::create());
    return scene;
}
