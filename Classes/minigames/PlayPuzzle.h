#pragma once

#include "minigames/PuzzleBoard.h"

/// The picture puzzle of the library side: each shadow goes onto its thing.
class PlayPuzzle : public SceneBase<PlayPuzzle, PuzzleBoard> {
public:
    static const SceneSetup setup;

    /// Back to a new library-side picker through a round fade.
    void library_redirect();

protected:
    const Twin& twin() const override;
    void returnToPicker() override { library_redirect(); }
};
