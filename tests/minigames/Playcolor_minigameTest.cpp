/*
 * Checks the scene in which a child picks one of nine colours and sees and hears it. A swatch tap
 * starts a sequence of about 3.4 s: the swatches give way to a close button, then the name, the
 * object and the voice follow. The tests stop at points of that sequence to see what shows, what
 * sounds and which taps are taken. Input comes back at about 3 s, before the voice is cut, and
 * several tests work in that gap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Sprite.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen.h"
#include "minigames/Playcolor_minigame.h"

namespace {

// Index 0 is a blank, so that k is the colour's number. Colour 1 is on top, 2 to 5 run down the
// left column and 6 to 9 down the right.
const engine::Vec2 kSwatches[10] = {{},         {516, 535}, {403, 473}, {403, 401}, {403, 329},
                                    {403, 253}, {626, 476}, {626, 399}, {626, 328}, {626, 254}};
const engine::Vec2 kName{529, 470};
const engine::Vec2 kClose{697, 547};
const engine::Vec2 kBack{-27, 710};

std::string clip(int k) {
    return "color_vocal" + std::to_string(k) + ".mp3";
}

class ColorTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        scene = open<Playcolor_minigame>();
        ASSERT_NE(scene, nullptr);
    }

    // Counts the clips of all nine colours. Next to a count of one for the chosen colour, a total
    // of one proves that no other colour was spoken.
    int colorClips() {
        int count = 0;
        for (int k = 1; k <= 9; ++k) {
            count += played(clip(k));
        }
        return count;
    }
    bool seen(const engine::Sprite* picture) const {
        // At least 1 rather than exactly 1, because a picture may be caught in a pulse that takes
        // it above full size.
        return picture->getOpacity() == 255 && picture->getScaleX() >= 1.0f;
    }

    Playcolor_minigame* scene = nullptr;
};

TEST_F(ColorTest, OpensWithTheNineSwatchesAndNothingShown) {
    expectCreatedAs("Playcolor_minigame");
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(scene->swatches[k]->getPosition(), kSwatches[k]);
        EXPECT_TRUE(scene->swatches[k]->isVisible());
        // Names are hidden by zero scale and objects by zero opacity, so each kind is tested in
        // its own way.
        EXPECT_FLOAT_EQ(scene->colorNames[k]->getScaleX(), 0.0f);
        EXPECT_EQ(scene->colorObjects[k]->getOpacity(), 0);
    }
    EXPECT_FALSE(scene->closeButton->isVisible());
    EXPECT_FLOAT_EQ(scene->closeButton->getScaleX(), 0.8f);
    EXPECT_EQ(scene->backButton->getPosition(), kBack);
    game.advance(1.05);
    EXPECT_EQ(played("It's Time to Learn About Colors.mp3"), 1);
}

TEST_F(ColorTest, EachSwatchShowsAndSpeaksItsOwnColour) {
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // Starts the counts afresh, so that the single clips expected below belong to this round's
        // colour.
        game.audio().clearCalls();
        game.tap(onScreen(kSwatches[k]));
        EXPECT_EQ(scene->selectedColor, k);
        EXPECT_EQ(played("Tap button.mp3"), 1);
        game.advance(0.65);
        EXPECT_TRUE(scene->closeButton->isVisible());
        EXPECT_FALSE(scene->swatches[k]->isVisible());
        // Waits past the cut of the voice at 3.4 s; before that the swatches would refuse the next
        // round's tap.
        game.advance(2.85);  // 3.5 s
        EXPECT_EQ(played(clip(k)), 1);
        EXPECT_EQ(colorClips(), 1);
        for (int other = 1; other <= 9; ++other) {
            EXPECT_EQ(seen(scene->colorNames[other]), other == k) << other;
            // The object is judged by opacity alone, since its opacity is what starts at 0.
            EXPECT_EQ(scene->colorObjects[other]->getOpacity() == 255, other == k) << other;
        }
        game.tap(onScreen(kClose));
        EXPECT_FALSE(scene->closeButton->isVisible());
        EXPECT_TRUE(scene->swatches[1]->isVisible());
        EXPECT_FLOAT_EQ(scene->colorNames[k]->getScaleX(), 0.0f);
    }
}

TEST_F(ColorTest, TheColourComesInOnItsTimeline) {
    game.tap(onScreen(kSwatches[4]));
    // The name comes in before the object, which is still fading in at this point.
    game.advance(1.65);
    EXPECT_TRUE(seen(scene->colorNames[4]));
    EXPECT_LT(scene->colorObjects[4]->getOpacity(), 255);
    game.advance(0.5);  // 2.15 s
    EXPECT_TRUE(sounding(clip(4)));
    game.advance(0.75);  // 2.9 s: the object pulses
    EXPECT_GT(scene->colorObjects[4]->getScaleX(), 1.0f);
    // Input is still off at 2.9 s and on again at 3.05 s, while the clip runs on to 3.4 s.
    EXPECT_FALSE(inputOn());
    game.advance(0.15);
    EXPECT_TRUE(inputOn());
    game.advance(0.4);  // 3.45 s: the clip was cut at 3.4 s
    EXPECT_FALSE(sounding(clip(4)));
}

TEST_F(ColorTest, ASwatchTapSwitchesAllInputOffForThreeSeconds) {
    game.advance(1.0);
    game.tap(onScreen(kSwatches[2]));
    game.advance(1.0);
    // Taps on the close button, the name and the back button, then the back key, all fall 1 s into
    // the sequence and must be lost, not kept for later. The check comes at 2.5 s, before input
    // returns.
    game.tap(onScreen(kClose));
    game.tap(onScreen(kName));
    game.tap(onScreen(kBack));
    game.back();
    game.advance(1.5);
    EXPECT_TRUE(scene->closeButton->isVisible());
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(stopAlls(), 0);
    EXPECT_EQ(fade(), nullptr);
}

TEST_F(ColorTest, AfterTheCloseButtonTheSwatchesWaitForTheFirstClip) {
    game.tap(onScreen(kSwatches[1]));
    game.advance(3.05);
    game.tap(onScreen(kClose));
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_TRUE(sounding(clip(1)));
    game.advance(0.05);
    // At 3.1 s input is on and the swatches are back, but colour 1 is still being spoken, so the
    // choice doesn't change. At 3.45 s the same tap is taken.
    game.tap(onScreen(kSwatches[2]));
    EXPECT_EQ(scene->selectedColor, 1);
    game.advance(0.35);  // 3.45 s
    game.tap(onScreen(kSwatches[2]));
    EXPECT_EQ(scene->selectedColor, 2);
    // The close button's pulse leaves it at scale 1.
    EXPECT_FLOAT_EQ(scene->closeButton->getScaleX(), 1.0f);
}

TEST_F(ColorTest, ATapOnTheNameSaysTheColourAgain) {
    game.tap(onScreen(kSwatches[6]));
    game.advance(3.5);
    game.tap(onScreen(kName));
    // The repeat is not immediate: at 0.05 s just the swatch's own clip has been played, at 0.15 s
    // there are two.
    game.advance(0.05);
    EXPECT_EQ(played(clip(6)), 1);
    game.advance(0.1);
    EXPECT_EQ(played(clip(6)), 2);
    // A tap while the repeat is sounding must not add a third clip. Once it has been cut, by 1.45
    // s, the name answers again.
    game.tap(onScreen(kName));
    game.advance(1.3);  // 1.45 s after the first name tap
    EXPECT_EQ(played(clip(6)), 2);
    EXPECT_FALSE(sounding(clip(6)));
    game.tap(onScreen(kName));
    game.advance(0.15);
    EXPECT_EQ(played(clip(6)), 3);
}

TEST_F(ColorTest, AClosedNameTakesNoTapEvenRightAfterItsPulse) {
    game.tap(onScreen(kSwatches[6]));
    game.advance(3.5);
    game.tap(onScreen(kName));
    // Closes the name while its tap is still being acted out, when a leftover step could bring it
    // back.
    game.advance(0.1);
    game.tap(onScreen(kClose));
    game.advance(2.0);
    game.tap(onScreen(kName));
    game.advance(0.2);
    // One clip from the swatch and one from the first name tap; the tap on the closed name adds
    // none.
    EXPECT_EQ(played(clip(6)), 2);
    EXPECT_FLOAT_EQ(scene->colorNames[6]->getScaleX(), 0.0f);
}

TEST_F(ColorTest, TheBackButtonAnswersWhileTheColourIsSpoken) {
    game.tap(onScreen(kSwatches[3]));
    game.advance(3.05);
    // Makes sure the voice is running, or the test would not prove what its name says.
    ASSERT_TRUE(sounding(clip(3)));
    game.tap(onScreen(kBack));
    game.tap(onScreen(kBack));
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(1.05);
    EXPECT_NE(fadingTo<Minigame_levelscreen>(), nullptr);
    EXPECT_EQ(stopAlls(), 0);
}

TEST_F(ColorTest, TheBackKeyWaitsForTheBackgroundThenCutsTheSounds) {
    game.tap(onScreen(kSwatches[3]));
    game.advance(3.1);
    // At 3.1 s input is on, yet the key is refused; at 3.5 s, with the sequence over, it leaves.
    game.back();
    game.step();
    EXPECT_EQ(fade(), nullptr);
    game.advance(0.4);
    game.back();
    game.step();
    EXPECT_EQ(stopAlls(), 1);
    EXPECT_NE(fadingTo<Minigame_levelscreen>(), nullptr);
    game.advance(1.1);
    // Leaving must not keep input switched off for the next screen.
    EXPECT_TRUE(inputOn());
}

TEST_F(ColorTest, AColourOutsideTheNineBuildsNoFileName) {
    // One past the last colour, set directly because no swatch can choose it. The scene must log
    // and return with the swatches still showing, instead of using 10 as an index or in a file
    // name.
    scene->selectedColor = 10;
    scene->Color_display();
    game.advance(2.0);
    EXPECT_TRUE(game.logged("Playcolor_minigame: selectedColor is 10, not 1 to 9; skipped"));
    EXPECT_EQ(colorClips(), 0);
    EXPECT_TRUE(scene->swatches[1]->isVisible());
}

TEST_F(ColorTest, AnotherFingerIsIgnoredWhileTheFirstIsDown) {
    game.touchDown(onScreen({900, 500}));
    game.touchDown(onScreen(kBack), 1);
    game.touchUp(onScreen(kBack), 1);
    // Long enough for a back tap to have started its fade, had it been taken.
    game.advance(1.1);
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(fade(), nullptr);
    game.touchUp(onScreen({900, 500}));
}

TEST_F(ColorTest, TheBackKeyAfterTheBackButtonLeavesOnce) {
    game.advance(1.0);
    game.tap(onScreen(kBack));
    game.advance(0.5);
    // The key leaves at 0.5 s while the button's own leave, due at about 1 s, is still pending.
    game.back();
    game.step();
    TransitionRoundFade* leaving = fade();
    ASSERT_NE(leaving, nullptr);
    game.advance(0.6);
    // At 1.1 s the button's time has passed; the same fade object shows that it didn't start a
    // second one.
    EXPECT_EQ(fade(), leaving);
    game.advance(0.5);
    EXPECT_NE(game.runningLayer<Minigame_levelscreen>(), nullptr);
    // Another second on the picker would bring out a late second fade.
    game.advance(1.0);
    EXPECT_NE(game.runningLayer<Minigame_levelscreen>(), nullptr);
    EXPECT_EQ(fade(), nullptr);
}

}  // namespace
