#include "shell/Mainscreen.h"

#include "engine/nodes/Scene.h"
#include "toolkit/CreatePattern.h"

Mainscreen* Mainscreen::create() {
    return createZeroFilled<Mainscreen>();
}

engine::Scene* Mainscreen::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(Mainscreen::create());
    return scene;
}
