#pragma once

#include "minigames/PuzzleBoard.h"

/// The shape puzzle of the classroom side: each shape goes onto its place.
class ShapPuzzleMinigame : public SceneBase<ShapPuzzleMinigame, PuzzleBoard> {
public:
    static const SceneSetup setup;

    /// Back to a new classroom-side picker through a round fade.
    void class_redirect();

protected:
    const Twin& twin() const override;
    void returnToPicker() override { class_redirect(); }
};
