#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// Holds the main screen's place until the screen itself is built.
class Mainscreen : public engine::Layer {
public:
    static Mainscreen* create();
    static engine::Scene* createScene();
};
