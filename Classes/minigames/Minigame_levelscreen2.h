#pragma once

#include "minigames/MinigamePicker.h"

/// The classroom-side game picker, pushed over the classroom: the shape puzzle, the multiplication cards
/// and the addition machine. Its back button and back key pop back to the same classroom.
class Minigame_levelscreen2 : public SceneBase<Minigame_levelscreen2, MinigamePicker> {
public:
    static const SceneSetup setup;

    /// Back to the classroom below.
    void redirect_class();

protected:
    std::string entryPicture(int k) const override;
    engine::Scene* createGame(int k) const override;
    void backRedirect() override { redirect_class(); }
};
