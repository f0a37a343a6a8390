#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// Holds character selection's place until the screen itself is built.
class CharacterSelection : public engine::Layer {
public:
    static CharacterSelection* create();
    static engine::Scene* createScene();
};
