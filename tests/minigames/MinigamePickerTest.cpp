/*
 * Checks two pickers of three minigames each, one pushed over a classroom and one that belongs to
 * the library. A tap on an entry leads to a fade to its game about a second later. The two differ
 * in how they go back: the classroom picker pops to the scene below it, while the library picker
 * goes to a new Libraryview. Several tests look on both sides of the one-second delay, at 0.95 s
 * and 1.05 s after the tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "minigames/Addition_Minigame.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen.h"
#include "minigames/Minigame_levelscreen2.h"
#include "school/Libraryview.h"
#include "toolkit/ParticleSetup.h"

namespace {

// Index 0 is a filler, so that the indexes match the entries' numbers 1 to 3.
const engine::Vec2 kEntries[4] = {{}, {174, 404}, {512, 399}, {854, 403}};
// Left of the layer's own origin; the layer is drawn at a scale of 0.85, so a point with a
// negative x can still be on the screen.
const engine::Vec2 kBackButton{-27, 710};

// The classroom-side picker pushed over a stand-in classroom, which sits over a scene of its own so that
// a pop too many would show.
class ClassroomPickerTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        game.director()->replaceScene(engine::Scene::create());
        // Each scene change gets a step of its own before the next is asked for, so the stack is
        // built up one scene at a time.
        game.step();
        classroom = engine::Scene::create();
        game.director()->pushScene(classroom);
        game.step();
        picker = push<Minigame_levelscreen2>();
        ASSERT_NE(picker, nullptr);
    }

    engine::Scene* classroom = nullptr;
    Minigame_levelscreen2* picker = nullptr;
};

// The picker is opened rather than pushed, since it goes back to a newly made Libraryview and
// needs no scene below it.
class LibraryPickerTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        picker = open<Minigame_levelscreen>();
        ASSERT_NE(picker, nullptr);
    }

    Minigame_levelscreen* picker = nullptr;
};

TEST_F(ClassroomPickerTest, ShowsItsEntriesInARowWithTheBackButtonInTheCorner) {
    expectCreatedAs("Minigame_levelscreen2");
    EXPECT_FLOAT_EQ(picker->getScaleX(), 0.85f);
    // 0.85 times 1.2 is 1.02, so the background still covers slightly more than it would with
    // neither scale.
    EXPECT_FLOAT_EQ(picker->background->getScaleX(), 1.2f);
    EXPECT_EQ(picker->background->getFileName(), "Mini_bg.png");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(picker->entries[k]->getPosition(), kEntries[k]) << k;
        EXPECT_EQ(picker->entries[k]->getFileName(), "schoolMini_level" + std::to_string(k) + ".png");
    }
    EXPECT_EQ(picker->backButton->getPosition(), kBackButton);
    EXPECT_EQ(picker->selectedGame, 0);
}

TEST_F(LibraryPickerTest, ShowsTheLibraryEntries) {
    expectCreatedAs("Minigame_levelscreen");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(picker->entries[k]->getFileName(), "Mini_level" + std::to_string(k) + ".png");
    }
    EXPECT_EQ(picker->backButton->getPosition(), kBackButton);
}

TEST_F(ClassroomPickerTest, AnEntryTapPulsesBurstsAndOpensItsGameASecondLater) {
    game.tap(onScreen(kEntries[3]));
    EXPECT_EQ(picker->selectedGame, 3);
    EXPECT_NE(picker->entries[3]->getActionByTag(5556), nullptr);
    EXPECT_EQ(picker->entries[1]->getActionByTag(5556), nullptr);
    game.advance(0.15);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 1);
    ASSERT_EQ(picker->particleLayer->getChildrenCount(), 1u);
    EXPECT_EQ(picker->particleLayer->getChildren()[0]->getPosition(), kEntries[3]);

    // A second tap within the 2 s changes nothing.
    game.tap(onScreen(kEntries[1]));
    EXPECT_EQ(picker->selectedGame, 3);
    EXPECT_EQ(picker->entries[1]->getActionByTag(5556), nullptr);

    game.advance(0.8);
    EXPECT_EQ(fade(), nullptr);
    game.advance(0.1);
    EXPECT_NE(fadingTo<Addition_Minigame>(), nullptr);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<Addition_Minigame>(), nullptr);
}

TEST_F(ClassroomPickerTest, EachEntryOpensItsGame) {
    const char* const games[4] = {"", "ShapPuzzleMinigame", "Multiplication_Mini", "Addition_Minigame"};
    for (int k = 1; k <= 3; ++k) {
        // A new picker for each round, because one that has been tapped takes no second choice for
        // 2 s.
        picker = push<Minigame_levelscreen2>();
        game.tap(onScreen(kEntries[k]));
        game.advance(1.05);
        ASSERT_NE(fade(), nullptr) << k;
        EXPECT_TRUE(sentScreen(games[k])) << k;
        game.advance(1.1);
    }
}

TEST_F(ClassroomPickerTest, ATapBesideTheEntriesDoesNothing) {
    // Halfway between the first two entries, (174 + 512) / 2 = 343; the next tap is well below the
    // middle one.
    game.tap(onScreen({343, 404}));
    game.tap(onScreen({512, 100}));
    EXPECT_EQ(picker->selectedGame, 0);
    EXPECT_FALSE(isBusy(picker->background));
    EXPECT_TRUE(game.audio().effectFiles().empty());
}

TEST_F(ClassroomPickerTest, TheBackButtonPopsToTheClassroomASecondLaterWithInputOn) {
    game.tap(onScreen(kBackButton));
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_FALSE(inputOn());
    game.advance(0.95);
    EXPECT_EQ(game.runningScene(), picker->getParent());
    game.advance(0.1);
    // This is the very scene pushed in SetUp, not a new one.
    EXPECT_EQ(game.runningScene(), classroom);
    EXPECT_TRUE(inputOn());
}

TEST_F(ClassroomPickerTest, TheBackKeyPopsAtOnceAndDropsAPendingGame) {
    game.advance(1.0);
    game.tap(onScreen(kEntries[3]));
    game.advance(0.5);
    game.back();
    game.step();
    EXPECT_EQ(game.runningScene(), classroom);
    // Neither the dropped redirect nor a second key leaves the classroom.
    game.back();
    // The game was due a second after the tap; this goes on to 1.5 s, so a redirect still pending
    // would have fired.
    game.advance(1.0);
    EXPECT_EQ(game.runningScene(), classroom);
    EXPECT_EQ(fade(), nullptr);
}

TEST_F(ClassroomPickerTest, TheBackKeyWaitsForItsListener) {
    // Just short of the 1.0 s that the other tests wait before they press the key.
    game.advance(0.9);
    game.back();
    game.step();
    EXPECT_EQ(game.runningLayer<Minigame_levelscreen2>(), picker);
}

TEST_F(LibraryPickerTest, EachEntryOpensItsGame) {
    const char* const games[4] = {"", "PlayPuzzle", "Number_Minigame", "Playcolor_minigame"};
    for (int k = 1; k <= 3; ++k) {
        picker = open<Minigame_levelscreen>();
        game.tap(onScreen(kEntries[k]));
        game.advance(1.05);
        ASSERT_NE(fade(), nullptr) << k;
        EXPECT_TRUE(sentScreen(games[k])) << k;
        game.advance(1.1);
    }
}

TEST_F(LibraryPickerTest, TheBackKeyIsIgnoredWithinTwoSecondsOfATap) {
    game.advance(1.0);
    game.tap(onScreen(kEntries[2]));
    game.advance(0.5);
    // Opening the screens may already have logged names, so the count below must start from an
    // empty log.
    game.clearLog();
    game.back();
    game.step();
    EXPECT_EQ(stopAlls(), 0);
    EXPECT_EQ(game.countLogged("Libraryview"), 0);
}

TEST_F(LibraryPickerTest, TheBackKeyFadesToANewLibraryAndTheBackButtonGoesThereAtOnce) {
    game.advance(1.0);
    game.back();
    game.step();
    EXPECT_EQ(stopAlls(), 1);
    ASSERT_NE(fade(), nullptr);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<Libraryview>(), nullptr);

    picker = open<Minigame_levelscreen>();
    game.advance(1.0);
    game.tap(onScreen(kBackButton));
    game.advance(0.95);
    EXPECT_EQ(game.runningLayer<Minigame_levelscreen>(), picker);
    game.advance(0.1);
    // The button waits its second but then changes scene without a fade, unlike the key.
    EXPECT_EQ(fade(), nullptr);
    EXPECT_NE(game.runningLayer<Libraryview>(), nullptr);
}

}  // namespace
