/*
 * Plays turns of an addition game through taps, drags and passing time, and checks the scene's
 * state, sounds and redirects. A pull of the handle draws the numbers, sends in two rows of
 * animals and then grows three answer buttons; the button with the sum, dropped on the slot, sends
 * the animals onto the number boxes and resets the machine. dictate must come before the pull,
 * because the numbers are drawn at that moment. Tests that drag a button first wait for the
 * buttons to grow, as one of scale 0 cannot be picked up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/Addition_Minigame.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen2.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace {

// Positions in the scene's own coordinates; they pass through onScreen before they are used as
// touches.
const engine::Vec2 kHandle{355, 675};
const engine::Vec2 kBack{61, 710};
const engine::Vec2 kSlot{717, 543};
const engine::Vec2 kTop{927, 610};
const engine::Vec2 kMiddle{927, 453};
const engine::Vec2 kBottom{927, 286};

// The next values arc4random gives, then 0 for ever.
void dictate(std::vector<uint32_t> values) {
    // The list and the index are held by shared pointers, so copies of the source function go on
    // from the same place and the values outlive this call.
    auto queue = std::make_shared<std::vector<uint32_t>>(std::move(values));
    auto next = std::make_shared<std::size_t>(0);
    engine::setRandomSource([queue, next] { return *next < queue->size() ? (*queue)[(*next)++] : 0u; });
}

class AdditionTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        scene = open<Addition_Minigame>();
        ASSERT_NE(scene, nullptr);
    }

    // 3 + 4 = 7; the sum at the bottom place (button 2 on top, button 3 in the middle), wrong numbers 5
    // and 1; the animals of kind 2.
    void pullForSeven() {
        // The first two draws, 2 and 3, come out one higher, as the addends 3 and 4.
        dictate({2, 3, 1, 1, 4, 0});
        game.tap(onScreen(kHandle));
    }
    // Pulls and waits until the three buttons have grown.
    void pullAndWaitForButtons() {
        pullForSeven();
        // Seven animals at 0.3 s each, a pause of 1.0 s and 1.2 s for the growing buttons: 4.3 s
        // in all.
        game.advance(0.3 * 7 + 1.0 + 1.2);
    }
    void dropButton(int k, const engine::Vec2& at) {
        game.drag(onScreen(scene->answerButtons[k]), onScreen(at), 0.2);
    }
    int animals() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) {
            // Animals are told from the scene's other direct children by the start of their file
            // name; a child that is no Sprite gives null here and is not counted.
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite != nullptr && sprite->getFileName().rfind("Addmini_biganimal", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    Addition_Minigame* scene = nullptr;
};

TEST_F(AdditionTest, OpensWithTheMachineIdleAndTheHintOnTheHandle) {
    expectCreatedAs("Addition_Minigame");
    EXPECT_EQ(scene->handle->getPosition(), kHandle);
    EXPECT_EQ(scene->handleBusy, 0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(scene->answerButtons[k]->getScaleX(), 0.0f);
    }
    for (int d = 1; d <= 2; ++d) {
        EXPECT_FLOAT_EQ(scene->displayLabels[d]->getScaleX(), 0.0f);
    }
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(scene->numberBoxes[i]->getPosition(), engine::Vec2(64.0f + 100.0f * (i - 1), 66));
    }
    // The hand's fingertip is at the path point, 50 left of the hand's centre.
    game.advance(0.6);
    const engine::Vec2 hand = scene->hintLayer->handSprite->getPosition();
    EXPECT_TRUE(scene->handle->getBoundingBox().containsPoint({hand.x - 50.0f, hand.y}));
    game.advance(0.5);
    EXPECT_EQ(played("It's time for addition.mp3"), 1);
}

TEST_F(AdditionTest, EveryTurnIsASumUpToTenWithTwoDistinctWrongNumbers) {
    std::set<std::pair<float, float>> arrangements;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        engine::seedRandom(seed);
        scene->Random_generate();
        SCOPED_TRACE(seed);
        ASSERT_GE(scene->firstNumber, 1);
        ASSERT_LE(scene->firstNumber, 9);
        ASSERT_GE(scene->secondNumber, 1);
        ASSERT_LE(scene->secondNumber, 9);
        ASSERT_EQ(scene->answer, scene->firstNumber + scene->secondNumber);
        // Each addend may be as high as 9, but the sum is held to 10, the number of boxes it is
        // counted onto.
        ASSERT_LE(scene->answer, 10);
        for (int wrong : {scene->wrongAnswer1, scene->wrongAnswer2}) {
            ASSERT_GE(wrong, 1);
            ASSERT_LE(wrong, 9);
            ASSERT_NE(wrong, scene->answer);
        }
        ASSERT_NE(scene->wrongAnswer1, scene->wrongAnswer2);
        EXPECT_EQ(scene->buttonLabels[1]->getString(), std::to_string(scene->answer));
        EXPECT_EQ(scene->buttonLabels[2]->getString(), std::to_string(scene->wrongAnswer1));
        EXPECT_EQ(scene->buttonLabels[3]->getString(), std::to_string(scene->wrongAnswer2));
        EXPECT_EQ(scene->answerSlot->getTag(), scene->answer);
        EXPECT_EQ(scene->answerButtons[1]->getTag(), scene->answer);
        EXPECT_NE(scene->answerButtons[2]->getTag(), scene->answer);
        // The sum is never in the middle place.
        EXPECT_NE(scene->answerButtons[1]->getPosition(), kMiddle);
        arrangements.insert(
            {scene->answerButtons[1]->getPosition().y, scene->answerButtons[2]->getPosition().y});
        scene->Reset();
    }
    // With the sum at the top or the bottom and the wrong numbers either way round, four
    // arrangements would be possible; exactly three come up.
    EXPECT_EQ(arrangements.size(), 3u);
    EXPECT_EQ(animals(), 0);
}

TEST_F(AdditionTest, APullSendsBothRowsAndThenGrowsTheButtons) {
    pullForSeven();
    EXPECT_EQ(scene->handleBusy, 1);
    EXPECT_EQ(played("Handle Down.mp3"), 1);
    EXPECT_TRUE(game.logged("Answer=7"));
    EXPECT_EQ(scene->hintLayer->handSprite->getOpacity(), 0);
    EXPECT_EQ(scene->answerButtons[1]->getPosition(), kBottom);
    EXPECT_EQ(scene->answerButtons[2]->getPosition(), kTop);
    EXPECT_EQ(scene->answerButtons[3]->getPosition(), kMiddle);
    EXPECT_EQ(scene->displayLabels[1]->getString(), "3");
    // Only the first row starts at the pull: its label and three animals are there at once, while
    // the second row's come about 0.9 s later.
    EXPECT_FLOAT_EQ(scene->displayLabels[1]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->displayLabels[2]->getScaleX(), 0.0f);
    EXPECT_EQ(animals(), 3);
    EXPECT_EQ(scene->trayAnimals1[1]->getFileName(), "Addmini_biganimal2.png");

    game.advance(0.55);
    EXPECT_EQ(scene->handle->getPosition(), engine::Vec2(354, 620));
    game.advance(0.4);  // 0.95 s: the first row has left, the second starts
    EXPECT_EQ(animals(), 7);
    EXPECT_FLOAT_EQ(scene->displayLabels[2]->getScaleX(), 1.0f);
    EXPECT_EQ(scene->trayAnimals1[1]->getPosition(), scene->trayPoints1[1]);
    EXPECT_EQ(played("Character Entry.mp3"), 3);

    game.advance(0.3 * 4 + 1.0);  // the buttons start to grow
    // This is 3.15 s after the pull: 0.9 s and 1.2 s for the two rows and the pause of 1.0 s ran
    // out at 3.1 s.
    EXPECT_FLOAT_EQ(scene->answerButtons[1]->getScaleX(), 0.0f);
    game.advance(1.2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(scene->answerButtons[k]->getScaleX(), 1.0f);
    }
    EXPECT_EQ(scene->trayAnimals2[4]->getPosition(), scene->trayPoints2[4]);
    // Seven more than at 0.95 s, although the second row has only four animals.
    EXPECT_EQ(played("Character Entry.mp3"), 10);
    EXPECT_TRUE(isBusy(scene->answerSlot));
}

TEST_F(AdditionTest, TheHandleCannotBePulledWhileATurnRuns) {
    pullForSeven();
    game.advance(1.0);
    // Taps the handle where it stands now, at 1 s and again at 4 s, both before the 4.3 s of the
    // pull's steps are over.
    game.tap(onScreen(scene->handle));
    game.advance(3.0);
    game.tap(onScreen(scene->handle));
    EXPECT_EQ(played("Handle Down.mp3"), 1);
    EXPECT_EQ(game.countLogged("Answer="), 1);
    EXPECT_EQ(animals(), 7);
}

TEST_F(AdditionTest, AButtonNotYetGrownIsNotHit) {
    pullForSeven();
    // Button 1 already stands at kBottom, but at scale 0 it must not take the touch.
    game.tap(onScreen(kBottom));
    EXPECT_EQ(scene->heldButton, 0);
    EXPECT_EQ(played("Tap button.mp3"), 0);
}

TEST_F(AdditionTest, AWrongButtonOnTheSlotIsCorrectedAndGoesBack) {
    pullAndWaitForButtons();
    game.touchDown(onScreen(kTop));
    EXPECT_EQ(scene->heldButton, 2);
    EXPECT_FALSE(scene->backButton->isVisible());
    game.touchMove(onScreen(kSlot));
    EXPECT_EQ(scene->answerButtons[2]->getLocalZOrder(), 5);
    game.touchUp(onScreen(kSlot));
    // Either sound may be chosen, so the two counts are added and must come to one.
    EXPECT_EQ(played("AmmHmm,That's Wrong.mp3") + played("That's Incorrect.mp3"), 1);
    EXPECT_EQ(scene->answerButtons[2]->getPosition(), kTop);
    EXPECT_EQ(scene->answerButtons[2]->getLocalZOrder(), 1);
    EXPECT_EQ(scene->heldButton, 0);
    EXPECT_TRUE(scene->backButton->isVisible());
}

TEST_F(AdditionTest, OnlyTheDropRectangleAnswers) {
    pullAndWaitForButtons();
    const struct {
        engine::Vec2 at;
        // Each miss lies beyond one side: 652 is left of the area while 654 is in it, 606 is too
        // high and 793 too far right. The right drop must come last, because it ends the turn,
        // while a miss puts the button back for the next try.
        bool right;
    } drops[] = {{{652, 540}, false}, {{720, 606}, false}, {{793, 500}, false}, {{654, 481}, true}};
    for (const auto& drop : drops) {
        dropButton(1, drop.at);
        SCOPED_TRACE(drop.at.x);
        EXPECT_EQ(scene->answerButtons[1]->getPosition(), drop.right ? engine::Vec2(719, 544) : kBottom);
        EXPECT_TRUE(scene->backButton->isVisible());
    }
    EXPECT_EQ(played("AmmHmm,That's Wrong.mp3") + played("That's Incorrect.mp3"), 0);
}

TEST_F(AdditionTest, TheSumCountsOntoTheBoxesAndTheMachineResets) {
    pullAndWaitForButtons();
    dropButton(1, kSlot);
    EXPECT_EQ(scene->answerButtons[1]->getPosition(), engine::Vec2(719, 544));
    EXPECT_EQ(played("Good Job.mp3"), 1);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(isBusy(scene->answerSlot));
    // The slot was busy while it waited for an answer; stopping that must leave it at full size.
    EXPECT_FLOAT_EQ(scene->answerSlot->getScaleX(), 1.0f);
    game.advance(0.15);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 1);

    // Row 1 walks onto boxes 1 to 3, row 2 onto 4 to 7.
    game.advance(2.65);  // 2.8 s: the last animal has arrived
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(scene->trayAnimals1[i]->getPosition(), scene->boxPoints[i]);
    }
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(scene->trayAnimals2[i]->getPosition(), scene->boxPoints[3 + i]);
    }
    EXPECT_EQ(played("Character Exit Go to Number Box.mp3"), 7);

    game.advance(0.35);  // the reset came at 3.1 s
    EXPECT_EQ(scene->handleBusy, 0);
    EXPECT_EQ(animals(), 0);
    // The reset plays the handle's sound as well, so one full turn counts two.
    EXPECT_EQ(played("Handle Down.mp3"), 2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(scene->answerButtons[k]->getScaleX(), 0.0f);
    }
    EXPECT_FALSE(inputOn());
    game.advance(0.9);
    // Input comes back only some time after the reset: it is still off at 3.15 s and on at 4.05 s.
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(scene->handle->getPosition(), engine::Vec2(354, 678));
    EXPECT_EQ(scene->particleLayer->getChildrenCount(), 0u);

    // The next pull starts a new turn from the handle's new place.
    pullForSeven();
    game.advance(0.55);
    // The handle now rests at 678 instead of 675, yet a pull still takes it to 620, so it does not
    // drift from turn to turn.
    EXPECT_EQ(scene->handle->getPosition(), engine::Vec2(354, 620));
}

TEST_F(AdditionTest, TurnsRepeatWithoutLeavingAnythingBehind) {
    const std::size_t before = scene->getChildrenCount();
    for (int turn = 0; turn < 3; ++turn) {
        pullAndWaitForButtons();
        dropButton(1, kSlot);
        game.advance(4.5);
        EXPECT_EQ(scene->getChildrenCount(), before) << turn;
        EXPECT_EQ(scene->particleLayer->getChildrenCount(), 0u);
        EXPECT_EQ(scene->background->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AdditionTest, ACancelledDragSendsTheButtonBack) {
    pullAndWaitForButtons();
    game.touchDown(onScreen(kBottom));
    game.touchMove(onScreen(kSlot));
    // A cancel over the slot gives no answer, even with the right button in hand.
    game.touchCancel(onScreen(kSlot));
    EXPECT_EQ(scene->answerButtons[1]->getPosition(), kBottom);
    EXPECT_EQ(scene->heldButton, 0);
    EXPECT_TRUE(scene->backButton->isVisible());
    EXPECT_EQ(played("Good Job.mp3"), 0);
}

TEST_F(AdditionTest, AnotherFingerIsIgnoredWhileAButtonIsHeld) {
    pullAndWaitForButtons();
    game.touchDown(onScreen(kBottom));
    game.touchDown(onScreen(kBack), 1);
    game.touchUp(onScreen(kBack), 1);
    game.touchDown(onScreen(kTop), 1);
    EXPECT_EQ(scene->heldButton, 1);
    // Longer than the second the back button takes to leave, so a press that had got through would
    // show as a fade.
    game.advance(1.2);
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(fade(), nullptr);
    // No move comes before this, so the place where the finger is lifted decides the answer.
    game.touchUp(onScreen(kSlot));
    EXPECT_EQ(scene->answerButtons[1]->getPosition(), engine::Vec2(719, 544));
}

TEST_F(AdditionTest, TheBackKeyWaitsForTheSoundStepsThenCutsTheSounds) {
    game.advance(1.0);
    pullForSeven();
    game.advance(0.5);
    game.back();
    game.step();
    // The press is dropped, not kept for later: a second one is needed below, once the turn's 4.3
    // s of steps have run.
    EXPECT_EQ(fade(), nullptr);
    EXPECT_EQ(stopAlls(), 0);

    game.advance(0.3 * 7 + 1.0 + 1.2);
    game.back();
    game.step();
    EXPECT_EQ(stopAlls(), 1);
    EXPECT_NE(fadingTo<Minigame_levelscreen2>(), nullptr);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<Minigame_levelscreen2>(), nullptr);
    EXPECT_TRUE(inputOn());
}

TEST_F(AdditionTest, TheBackButtonLeavesASecondLaterWithTheSoundsPlaying) {
    game.tap(onScreen(kBack));
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_FALSE(inputOn());
    game.advance(0.95);
    EXPECT_EQ(fade(), nullptr);
    game.advance(0.1);
    EXPECT_NE(fadingTo<Minigame_levelscreen2>(), nullptr);
    // Unlike the back key, the button does not stop the sounds.
    EXPECT_EQ(stopAlls(), 0);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<Minigame_levelscreen2>(), nullptr);
    EXPECT_TRUE(inputOn());
}

}  // namespace
