/*
 * Fills in MinigamePicker for three further games, with one number choosing both the picture and
 * the scene. It leaves by popping, on the back key as in redirect_class, so it has to be pushed
 * over another scene.
 */
#include "minigames/Minigame_levelscreen2.h"

#include "engine/base/Log.h"
#include "minigames/Addition_Minigame.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Multiplication_Mini.h"
#include "minigames/ShapPuzzleMinigame.h"

const SceneSetup Minigame_levelscreen2::setup{
    .className = "Minigame_levelscreen2",
    .background = "Mini_bg.png",
    .particleLayerZ = 100,
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::Pop,
};

std::string Minigame_levelscreen2::entryPicture(int k) const {
    return numberedFile("schoolMini_level%d.png", k);
}

engine::Scene* Minigame_levelscreen2::createGame(int k) const {
    switch (k) {
        case 1:
            return ShapPuzzleMinigame::createScene();
        case 2:
            return Multiplication_Mini::createScene();
        case 3:
            return Addition_Minigame::createScene();
        // Numbers outside 1 to 3 give no scene.
        default:
            return nullptr;
    }
}

void Minigame_levelscreen2::redirect_class() {
    popSceneOnce();
}
