#pragma once

#include "minigames/MinigamePicker.h"

/// The library-side game picker, which replaced the library: the picture puzzle, the number cards and the
/// colour names. Its back button leads to a new library at once, its back key through a round fade.
class Minigame_levelscreen : public SceneBase<Minigame_levelscreen, MinigamePicker> {
public:
    static const SceneSetup setup;

    /// Replaces the picker with a new library, without a transition.
    void redirect_library();

protected:
    std::string entryPicture(int k) const override;
    engine::Scene* createGame(int k) const override;
    void backRedirect() override { redirect_library(); }
};
