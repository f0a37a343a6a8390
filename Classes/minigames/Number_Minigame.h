#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}

/// One large card with a number from 1 to 20 and two arrows that step it down and up. A tap on the card
/// flashes it, speaks the number and counts it out on up to four dice: as many sixes as fit, then the rest.
class Number_Minigame : public SceneBase<Number_Minigame> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Let's Learn About Some Numbers.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Springs in the dice that count `currentNumber`.
    void Dice_Action();
    /// Hides all four dice.
    void reset();
    /// Back to a new library-side picker through a round fade.
    void Libraryview_redirect();

    /// The number on the card, 1 to 20.
    int currentNumber = 0;
    engine::Sprite* balloon = nullptr;
    engine::Sprite* backing = nullptr;
    engine::Sprite* previousArrow = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* bag = nullptr;
    engine::Sprite* objects[2] = {};
    engine::Sprite* book = nullptr;
    engine::Sprite* numberCard = nullptr;
    /// Indexed 1 to 4.
    engine::Sprite* dice[5] = {};

private:
    void step(int by);
};

/// How many dice count `number` and the face of each: sixes first, then one die for the rest (1 to 4
/// dice); `faces` gets the first `count` entries.
struct DiceCount {
    int count = 0;
    int faces[4] = {};
};
DiceCount countOnDice(int number);
