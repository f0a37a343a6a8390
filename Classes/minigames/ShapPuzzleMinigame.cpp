/*
 * Supplies the shared puzzle board with the shape pictures, the opening clip, the button layout
 * and the way back to the picker.
 */
#include "minigames/ShapPuzzleMinigame.h"

#include "minigames/Minigame_levelscreen2.h"
#include "toolkit/TransitionRoundFade.h"

// The back key leads to the same screen as class_redirect, so a new target must be set in both
// places.
const SceneSetup ShapPuzzleMinigame::setup{
    .className = "ShapPuzzleMinigame",
    .background = "playpuzzle_ipad_bg.png",
    .particleLayerZ = 50,
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen2::createScene,
    .logTouchEnd = false,
};

const PuzzleBoard::Twin& ShapPuzzleMinigame::twin() const {
    // Static because the caller receives a reference that must stay valid after the return.
    static const Twin side{
        .trayPiece = "Shapepuzzle_panelobject%d.png",
        .movingPiece = "Shapepuzzle_moveobject%d.png",
        .openingClip = "Put the shape on the correct places.mp3",
        .backButtonInsets = 1,
        .backButtonFirst = true,
        .logTouchFirst = false,
    };
    return side;
}

void ShapPuzzleMinigame::class_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen2::createScene()));
}
