#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

/// The game picker both sides share: three entry pictures in a row and a back button in the top-left
/// corner. A tap on an entry pulses it, bursts on it and, a second later, replaces the picker with that
/// entry's minigame through a round fade. The twins give the pictures, the games and the way back.
class MinigamePicker : public GameScene {
public:
    /// The three entries, then the back button.
    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// By `selectedGame`, replaces the picker with that minigame through a round fade of 1 s; any other
    /// value does nothing.
    void Redirect();

    /// Indexed 1 to 3.
    engine::Sprite* entries[4] = {};
    engine::Sprite* backButton = nullptr;
    /// The entry last tapped, 1 to 3; 0 until then.
    int selectedGame = 0;

protected:
    /// The picture of entry k.
    virtual std::string entryPicture(int k) const = 0;
    /// A new scene of the minigame entry k opens, or null (after one log line) while it is not built.
    virtual engine::Scene* createGame(int k) const = 0;
    /// The side's way back, 1 s after the back button.
    virtual void backRedirect() = 0;
};
