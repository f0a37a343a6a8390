/*
 * Checks the scene that shows the numbers 1 to 20, speaks them and counts them out on dice. The
 * tests step the number with the arrows or set it directly, tap the card and follow the flash, the
 * voice and the dice along a timeline. Two separate locks matter throughout: the global input
 * switch, which goes off after a tap, and a longer hold while the dice sound still runs. The
 * helpers read the dice back as picture names so that a whole count can be compared at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen.h"
#include "minigames/Number_Minigame.h"

namespace {

// Points of the squeezed layer, to be passed through onScreen before a touch. The next arrow's x
// of 1051 becomes 512 + 0.85 * 539 = 970.15.
const engine::Vec2 kCard{521, 378};
const engine::Vec2 kPrevious{675, 710};
const engine::Vec2 kNext{1051, 710};
const engine::Vec2 kBack{-12, 710};

class NumberTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        scene = open<Number_Minigame>();
        ASSERT_NE(scene, nullptr);
    }

    // An arrow tap, then the half second of input pause.
    void tapArrow(const engine::Vec2& arrow) {
        game.tap(onScreen(arrow));
        game.advance(0.55);
    }
    std::vector<std::string> shownFaces() const {
        std::vector<std::string> faces;
        for (int j = 1; j <= 4; ++j) {
            // A die is hidden by zero scale rather than by its visible flag, so scale decides
            // whether its face is listed.
            if (scene->dice[j]->getScaleX() > 0.0f) {
                faces.push_back(scene->dice[j]->getFileName());
            }
        }
        return faces;
    }

    Number_Minigame* scene = nullptr;
};

TEST_F(NumberTest, OpensOnOneWithThePreviousArrowDimmedAndNoDice) {
    expectCreatedAs("Number_Minigame");
    EXPECT_EQ(scene->currentNumber, 1);
    EXPECT_EQ(scene->numberCard->getFileName(), "Numbermini_number1.png");
    EXPECT_EQ(scene->numberCard->getPosition(), kCard);
    EXPECT_EQ(scene->previousArrow->getPosition(), kPrevious);
    EXPECT_EQ(scene->nextArrow->getPosition(), kNext);
    EXPECT_TRUE(scene->nextArrow->isFlippedX());
    EXPECT_EQ(scene->backButton->getPosition(), kBack);
    EXPECT_EQ(scene->previousArrow->getOpacity(), 100);
    EXPECT_EQ(scene->nextArrow->getOpacity(), 255);
    EXPECT_TRUE(shownFaces().empty());
    EXPECT_EQ(scene->dice[4]->getPosition(), engine::Vec2(660, 177));

    // At 1 the dimmed arrow takes the tap without a step or a click sound.
    tapArrow(kPrevious);
    EXPECT_EQ(scene->currentNumber, 1);
    EXPECT_EQ(played("Other button.mp3"), 0);
}

TEST_F(NumberTest, TheArrowsStepBetweenOneAndTwenty) {
    tapArrow(kNext);
    EXPECT_EQ(scene->currentNumber, 2);
    EXPECT_EQ(scene->previousArrow->getOpacity(), 255);
    EXPECT_EQ(scene->numberCard->getFileName(), "Numbermini_number2.png");
    // One tap has led to 2 already; the 18 taps here lead to 20.
    for (int n = 3; n <= 20; ++n) {
        tapArrow(kNext);
    }
    EXPECT_EQ(scene->currentNumber, 20);
    EXPECT_EQ(scene->nextArrow->getOpacity(), 100);
    tapArrow(kNext);
    EXPECT_EQ(scene->currentNumber, 20);
    // The 19 steps from 1 to 20 clicked; the extra tap at 20 did not.
    EXPECT_EQ(played("Other button.mp3"), 19);

    tapArrow(kPrevious);
    EXPECT_EQ(scene->currentNumber, 19);
    EXPECT_EQ(scene->nextArrow->getOpacity(), 255);
    EXPECT_EQ(scene->numberCard->getFileName(), "Numbermini_number19.png");
}

TEST_F(NumberTest, AnArrowTapPausesInputForHalfASecond) {
    game.tap(onScreen(kNext));
    EXPECT_FALSE(inputOn());
    game.advance(0.45);
    // Sent 0.45 s after the first tap, while input is still off, so the number stays at 2. At 0.55
    // s input is back.
    game.tap(onScreen(kNext));
    EXPECT_EQ(scene->currentNumber, 2);
    game.advance(0.1);
    EXPECT_TRUE(inputOn());
}

TEST_F(NumberTest, EveryNumberIsCountedOnSixesAndOneDieForTheRest) {
    for (int n = 1; n <= 20; ++n) {
        std::vector<std::string> expected;
        int rest = n;
        // Strictly more than 6, so that 6 is one full die and 12 is two, with no empty die after
        // them. For 20 the loop takes three sixes and leaves 2, which fills all four dice.
        while (rest > 6 && expected.size() < 3) {
            expected.push_back("Numbermini_dice6.png");
            rest -= 6;
        }
        expected.push_back("Numbermini_dice" + std::to_string(rest) + ".png");

        // Sets the number and starts the dice without taps, so no input pause has to be waited out
        // between the 20 rounds.
        scene->currentNumber = n;
        scene->reset();
        scene->Dice_Action();
        game.advance(1.0);
        EXPECT_EQ(shownFaces(), expected) << n;
        // The list of faces doesn't tell which dice show them; this loop proves that the unused
        // ones are the last, such as dice 3 and 4 for 8.
        for (std::size_t j = expected.size() + 1; j <= 4; ++j) {
            EXPECT_FLOAT_EQ(scene->dice[j]->getScaleX(), 0.0f) << n;
        }
    }
}

TEST_F(NumberTest, ACardTapFlashesSpeaksAndSpinsTheDiceIn) {
    // Seven taps lead from 1 to 8, which needs two dice and so shows the delay between them.
    for (int n = 1; n < 8; ++n) {
        tapArrow(kNext);
    }
    // Drops the clicks of the arrow taps, so the counts below belong to the card tap.
    game.audio().clearCalls();
    game.tap(onScreen(kCard));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(inputOn());
    game.step();
    EXPECT_EQ(scene->numberCard->getFileName(), "Numbermini_number8_1.png");

    game.advance(0.12);
    EXPECT_TRUE(sounding("number_vocal8.mp3"));
    // Die 1 springs from 0.2 s and die 2 from 0.4 s, each turning twice while it grows.
    game.advance(0.13);  // 0.25 s
    const float turning = scene->dice[1]->getRotation();
    // The bounds are wide because the spin is caught in mid-motion; they ask for a die in its
    // first turn.
    EXPECT_GT(turning, 60.0f);
    EXPECT_LT(turning, 300.0f);
    EXPECT_GT(scene->dice[1]->getScaleX(), 0.0f);
    EXPECT_LT(scene->dice[1]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->dice[2]->getScaleX(), 0.0f);
    game.advance(0.1);  // 0.35 s: past one turn
    EXPECT_GT(scene->dice[1]->getRotation(), 360.0f);
    game.advance(0.35);  // 0.7 s
    // The angle is not wrapped at 360, so two full turns end at 720.
    EXPECT_FLOAT_EQ(scene->dice[1]->getRotation(), 720.0f);
    EXPECT_EQ(shownFaces(), (std::vector<std::string>{"Numbermini_dice6.png", "Numbermini_dice2.png"}));
    // One rattle for each of the two dice.
    EXPECT_EQ(played("Dice Sound.mp3"), 2);
    EXPECT_EQ(scene->numberCard->getFileName(), "Numbermini_number8.png");

    // Cut 1.3 s after it started.
    game.advance(0.75);  // 1.45 s
    EXPECT_FALSE(sounding("number_vocal8.mp3"));
}

TEST_F(NumberTest, ATapDuringTheDiceDoesNotRestartThem) {
    game.tap(onScreen(kCard));
    game.advance(0.3);
    game.tap(onScreen(kCard));
    // Two guards are told apart here. The tap at 0.3 s meets input switched off; the one at 1.6 s
    // arrives but is refused by the scene itself.
    game.advance(1.3);  // 1.6 s: input is on, but the rattle still runs
    EXPECT_TRUE(inputOn());
    game.tap(onScreen(kCard));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(played("Dice Sound.mp3"), 1);
    game.advance(0.15);  // 1.75 s: free again
    game.tap(onScreen(kCard));
    EXPECT_EQ(played("Tap button.mp3"), 2);
}

TEST_F(NumberTest, ChangingTheNumberHidesTheDice) {
    game.tap(onScreen(kCard));
    // By 2 s the hold is over, so the arrow tap is taken and the dice can be seen to go.
    game.advance(2.0);
    EXPECT_EQ(shownFaces().size(), 1u);
    tapArrow(kNext);
    EXPECT_TRUE(shownFaces().empty());
}

TEST_F(NumberTest, TheBackButtonLeavesASecondLaterWithTheSoundsPlaying) {
    game.tap(onScreen(kCard));
    game.advance(2.0);
    game.tap(onScreen(kBack));
    EXPECT_EQ(played("Other button.mp3"), 1);
    // The second tap falls in the wait before the fade and must neither click nor start another
    // leave.
    game.tap(onScreen(kBack));
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(0.95);
    EXPECT_EQ(fade(), nullptr);
    // The fade starts between 0.95 s and 1.05 s after the tap.
    game.advance(0.1);
    EXPECT_NE(fadingTo<Minigame_levelscreen>(), nullptr);
    EXPECT_EQ(stopAlls(), 0);
}

TEST_F(NumberTest, TheBackKeyCutsTheSoundsAndIsIgnoredWhileTheNumberIsSpoken) {
    game.advance(1.0);
    game.tap(onScreen(kCard));
    // The same hold that refuses a card tap at 1.6 s refuses the back key here; 0.2 s later, at
    // 1.75 s, the key works.
    game.advance(1.55);  // input on, the rattle still runs
    game.back();
    game.step();
    EXPECT_EQ(fade(), nullptr);
    game.advance(0.2);
    game.back();
    game.step();
    EXPECT_EQ(stopAlls(), 1);
    EXPECT_NE(fadingTo<Minigame_levelscreen>(), nullptr);
}

TEST_F(NumberTest, AnotherFingerIsIgnoredWhileTheFirstIsDown) {
    // The first finger rests away from the buttons, so it does nothing but keep the touch, and the
    // second finger's taps on the card and the arrow must be dropped.
    game.touchDown(onScreen({900, 400}));
    game.touchDown(onScreen(kCard), 1);
    game.touchUp(onScreen(kCard), 1);
    game.touchDown(onScreen(kNext), 1);
    EXPECT_EQ(played("Tap button.mp3"), 0);
    EXPECT_EQ(scene->currentNumber, 1);
    game.touchUp(onScreen({900, 400}));
}

}  // namespace
