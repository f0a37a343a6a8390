#include "shell/CharacterSelection.h"

#include "toolkit/CreatePattern.h"
#include "toolkit/GameScene.h"

CharacterSelection* CharacterSelection::create() {
    return createZeroFilled<CharacterSelection>();
}

engine::Scene* CharacterSelection::createScene() {
    return wrapInScene(create());
}
