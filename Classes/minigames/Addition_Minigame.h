#pragma once

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The sum machine (sums up to 10): a pull on the handle draws two numbers and sends that many animals
/// into two trays; the child drags the one of three answer buttons that shows the sum onto the answer
/// slot, and the animals then walk onto the number boxes 1 to 10. Turns repeat without end.
class Addition_Minigame : public SceneBase<Addition_Minigame> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "It's time for addition.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Draws a turn and sends the first row of animals.
    void Random_generate();
    /// The second row, after the first.
    void Second_row();
    /// The three answer buttons grow in and the slot starts to wobble.
    void Side_object();
    /// After a right answer: the first row walks onto the number boxes, then the second.
    void move_object();
    void move2_object();
    /// The machine empties and waits for the next pull.
    void Reset();
    /// One of five praise clips.
    void appreciation();
    /// One of two correction clips.
    void wrong_appreciation();
    /// Back to a new classroom-side picker through a round fade.
    void class_redirect();
    void showUi();
    void hideUi();

    engine::Sprite* machine = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* handle = nullptr;
    engine::Sprite* answerSlot = nullptr;
    /// Indexed 1 to 10.
    engine::Sprite* numberBoxes[11] = {};
    /// Indexed 1 and 2.
    engine::Sprite* trays[3] = {};
    engine::Sprite* displays[3] = {};
    engine::Label* displayLabels[3] = {};
    /// Indexed 1 to 3; button 1 always shows the sum.
    engine::Sprite* answerButtons[4] = {};
    engine::Label* buttonLabels[4] = {};
    engine::Sprite* backButton = nullptr;

    /// Where answer buttons 1 to 3 stand this turn.
    engine::Vec2 buttonPositions[4];
    engine::Vec2 trayPoints1[10];
    engine::Vec2 trayPoints2[10];
    engine::Vec2 boxPoints[11];
    /// The animals of this turn, 1 to `firstNumber` and 1 to `secondNumber`.
    engine::Sprite* trayAnimals1[10] = {};
    engine::Sprite* trayAnimals2[10] = {};

    int firstNumber = 0;
    int secondNumber = 0;
    int answer = 0;
    int wrongAnswer1 = 0;
    int wrongAnswer2 = 0;
    int animalKind = 0;
    /// The answer button being dragged, 0 for none.
    int heldButton = 0;
    /// 1 from the pull until the turn is reset.
    int handleBusy = 0;

private:
    void sendAnimal(engine::Sprite* animal, float delay, const engine::Vec2& target);
    void sendButtonHome(int k);
};
