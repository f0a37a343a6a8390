/*
 * Fills in MinigamePicker for three games. entryPicture and createGame take the same number, 1 to
 * 3, so the picture for an entry and its case must stay in step. Leaving replaces the scene with a
 * new Libraryview.
 */
#include "minigames/Minigame_levelscreen.h"

#include "engine/nodes/Sprite.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Number_Minigame.h"
#include "minigames/PlayPuzzle.h"
#include "minigames/Playcolor_minigame.h"
#include "school/Libraryview.h"

const SceneSetup Minigame_levelscreen::setup{
    .className = "Minigame_levelscreen",
    .background = "Mini_bg.png",
    .particleLayerZ = 100,
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Libraryview::createScene,
};

std::string Minigame_levelscreen::entryPicture(int k) const {
    return numberedFile("Mini_level%d.png", k);
}

engine::Scene* Minigame_levelscreen::createGame(int k) const {
    switch (k) {
        case 1:
            return PlayPuzzle::createScene();
        case 2:
            return Number_Minigame::createScene();
        case 3:
            return Playcolor_minigame::createScene();
        default:
            // Numbers outside 1 to 3 give no scene.
            return nullptr;
    }
}

void Minigame_levelscreen::redirect_library() {
    replaceSceneOnce(Libraryview::createScene());
}
