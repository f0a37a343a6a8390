/*
 * Checks the menu overlay that a scene carries as its commonLayer, here on a bare PatternScene run
 * without the full game launch. An accepted tap plays a sound, stops all effects, pulses the
 * button and about half a second later fades to character selection. The tests cover the button's
 * dead time after opening, its lock after a tap, what visibility does to it, and the scene stack
 * it leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/services/RecordingAudio.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "support/GameHarness.h"
#include "toolkit/GameScene.h"
#include "toolkit/PatternScene.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

// The menu button on screen: the overlay sits in the scene layer squeezed to 0.85 about the centre.
const engine::Vec2 kMenuOnScreen{512.0f + (-33.0f - 512.0f) * 0.85f, 716.0f};

class MenuOverlay : public ::testing::Test {
protected:
    // reset() comes before createScene() so that the new scene starts from a clean state. The
    // scene and menu pointers are borrowed from the running scene and must not be used once it has
    // been replaced.
    void SetUp() override {
        PatternScene::reset();
        game.runScene(PatternScene::createScene());
        scene = game.runningLayer<PatternScene>();
        ASSERT_NE(scene, nullptr);
        menu = scene->commonLayer;
    }

    int played(const std::string& file) { return timesPlayed(game, file); }
    int stopAlls() {
        const auto& calls = game.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& call) {
            return call.kind == engine::AudioCallKind::StopAllEffects;
        }));
    }
    bool fadingOut() { return dynamic_cast<TransitionRoundFade*>(game.runningScene()) != nullptr; }

    harness::GameHarness game;
    PatternScene* scene = nullptr;
    CommonClass* menu = nullptr;
};

// The position is in the layer's own space. On screen, x becomes 512 - 545 * 0.85 = 48.75, which
// is where the tests tap.
TEST_F(MenuOverlay, ButtonSitsInTheTopLeftCorner) {
    EXPECT_EQ(menu->menuButton->getTag(), 10);
    EXPECT_EQ(menu->menuButton->getPosition(), (engine::Vec2{-33.0f, 716.0f}));
    EXPECT_FLOAT_EQ(menu->menuButton->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(menu->menuButton->getScaleY(), 1.0f);
}

TEST_F(MenuOverlay, ButtonWakesAfterItsDeadTimeAndLeadsToCharacterSelection) {
    game.advance(1.0);
    game.tap(kMenuOnScreen);
    // No running action means that the tap at 1.0 s was ignored; the one at 1.2 s starts exactly
    // one.
    EXPECT_EQ(menu->menuButton->getNumberOfRunningActions(), 0u);
    game.advance(0.2);
    game.tap(kMenuOnScreen);
    EXPECT_EQ(menu->menuButton->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(stopAlls(), 1);
    // The tap also reaches the scene: the overlay never swallows.
    EXPECT_EQ(scene->taps.size(), 2u);

    // The fade must start between 0.45 and 0.55 s after the tap.
    game.advance(0.45);
    EXPECT_FALSE(fadingOut());
    game.advance(0.1);
    EXPECT_TRUE(fadingOut());
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

TEST_F(MenuOverlay, PulseHoldsTheButtonForFourSeconds) {
    game.advance(1.2);
    game.tap(kMenuOnScreen);
    menu->unschedule("Redirect");  // stay, to watch the whole lock
    game.advance(0.3);
    EXPECT_GT(menu->menuButton->getScaleX(), 0.85f);
    game.tap(kMenuOnScreen);
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(3.6);
    // The scale is already back at rest while the button is still busy, so the lock outlasts the
    // visible pulse. It ends between 3.9 and 4.1 s.
    EXPECT_TRUE(isBusy(menu->menuButton));  // 3.9 s after the tap
    EXPECT_FLOAT_EQ(menu->menuButton->getScaleX(), 0.85f);
    game.advance(0.2);
    EXPECT_FALSE(isBusy(menu->menuButton));
}

// Here the overlay is hidden and not the button: only the button's own visible flag, hidden in the
// next test, blocks a tap.
TEST_F(MenuOverlay, AHiddenOverlayStillTakesTheTap) {
    game.advance(1.2);
    menu->setVisible(false);
    game.tap(kMenuOnScreen);
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(1.7);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

TEST_F(MenuOverlay, HiddenOrBusyButtonIgnoresTaps) {
    game.advance(1.2);
    menu->menuButton->setVisible(false);
    game.tap(kMenuOnScreen);
    menu->menuButton->setVisible(true);
    // Any running action makes the button busy, even a plain delay; it answers again once the
    // delay has run out.
    menu->menuButton->runAction(engine::DelayTime::create(1.0f));
    game.tap(kMenuOnScreen);
    EXPECT_EQ(played("Other button.mp3"), 0);
    game.advance(1.1);
    game.tap(kMenuOnScreen);
    EXPECT_EQ(played("Other button.mp3"), 1);
}

TEST_F(MenuOverlay, LeavingFromAPushedTaskDropsTheHubsBelow) {
    // The running scene stands for a hub; a task is pushed over it.
    game.director()->pushScene(PatternScene::createScene());
    game.step();
    PatternScene* task = game.runningLayer<PatternScene>();
    // Makes sure that the pushed scene is on top, so the tap below lands on its overlay and not on
    // the hub's.
    ASSERT_NE(task, scene);
    game.advance(1.2);
    game.tap(kMenuOnScreen);
    game.advance(1.7);
    ASSERT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    const auto& stack = game.director()->getSceneStack();
    // Replacing only the top scene would leave the hub underneath and a stack of two.
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.front(), game.runningScene());
}

}  // namespace
