/*
 * Supplies what sets this puzzle apart on the shared PuzzleBoard: picture patterns, opening clip
 * and layout switches through twin, and the way back to Minigame_levelscreen.
 */
#include "minigames/PlayPuzzle.h"

#include "minigames/Minigame_levelscreen.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup PlayPuzzle::setup{
    .className = "PlayPuzzle",
    .background = "playpuzzle_ipad_bg.png",
    .particleLayerZ = 50,
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen::createScene,
    .logTouchEnd = false,
};

const PuzzleBoard::Twin& PlayPuzzle::twin() const {
    // Static because the method returns a reference, which must outlive the call; it is built
    // once, on first use.
    static const Twin side{
        .trayPiece = "playpuzzle_panelobject%d.png",
        .movingPiece = "playpuzzle_putobject%d.png",
        .openingClip = "Put the shadows on the things.mp3",
        .backButtonInsets = 2,
        .backButtonFirst = false,
        .logTouchFirst = true,
    };
    return side;
}

void PlayPuzzle::library_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen::createScene()));
}
