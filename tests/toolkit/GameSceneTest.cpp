/*
 * Runs PatternScene as a sample scene and checks what its creation builds, how it purges textures,
 * how it takes touches and the back key, and how timed input pauses end. Scenes are run directly,
 * without the harness's launch. A test that needs another kind of scene changes the static
 * PatternScene::setup before calling createScene. Time moves only through the harness, so most
 * timing checks come in pairs, one just before the deadline and one just after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/TextureCache.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/PatternScene.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

// The squeezed layer maps its x about the window centre.
float onScreenX(float layerX) {
    // Turns a layer x into the screen x to touch: 612 gives 512 + 100 * 0.85 = 597, and 300 gives
    // 512 - 212 * 0.85 = 331.8. Only x is squeezed, so the tests pass y unchanged.
    return 512.0f + (layerX - 512.0f) * 0.85f;
}

class ScenePattern : public ::testing::Test {
protected:
    // The setup is static and survives from test to test; resetting it here keeps one test's
    // departures out of the next.
    void SetUp() override { PatternScene::reset(); }

    // Changes to the setup must come before this call. The result is null if the running scene has
    // no PatternScene child.
    PatternScene* start() {
        game.runScene(PatternScene::createScene());
        return game.runningLayer<PatternScene>();
    }
    int played(const std::string& file) { return timesPlayed(game, file); }
    std::vector<std::string> screenViews() { return game.screenViews(); }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }

    harness::GameHarness game;
};

TEST_F(ScenePattern, CreationRunsTheCommonStepsWithTheScenesDepartures) {
    PatternScene* scene = start();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(screenViews(),
              (std::vector<std::string>{"pebblewick : PatternScene", "pebblewick : CommonClass"}));
    ASSERT_NE(scene->commonLayer, nullptr);
    EXPECT_EQ(scene->commonLayer->getLocalZOrder(), 100);
    ASSERT_NE(scene->hintLayer, nullptr);
    EXPECT_EQ(scene->hintLayer->getLocalZOrder(), 50);
    ASSERT_NE(scene->particleLayer, nullptr);
    EXPECT_EQ(scene->particleLayer->getLocalZOrder(), 60);
    ASSERT_NE(scene->background, nullptr);
    EXPECT_EQ(scene->background->getPosition(), (engine::Vec2{512.0f, 384.0f}));
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(scene->background->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(scene->background->getScaleY(), 1.0f);

    // The vocal is due between 0.9 and 1.1 seconds after the start.
    game.advance(0.9);
    EXPECT_EQ(played("Pattern vocal.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(played("Pattern vocal.mp3"), 1);
    // Evidence that the per-frame update runs; the next test switches it off and expects the count
    // to stay at 0.
    EXPECT_GT(scene->ownChecks, 0);
}

TEST_F(ScenePattern, DeparturesOfOtherScenesAreTakenFromTheirSetup) {
    PatternScene::setup.commonLayerZ = SceneSetup::kNoLayer;
    PatternScene::setup.particleLayerZ = SceneSetup::kNoLayer;
    PatternScene::setup.perFrameUpdate = false;
    PatternScene::setup.narrow = false;
    // Moves the vocal out of the default second: silent at 4.4 seconds, heard by 4.6.
    PatternScene::setup.startVocalDelay = 4.5f;
    PatternScene* scene = start();
    EXPECT_EQ(scene->commonLayer, nullptr);
    EXPECT_EQ(scene->particleLayer, nullptr);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    game.advance(4.4);
    EXPECT_EQ(scene->ownChecks, 0);
    EXPECT_EQ(played("Pattern vocal.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(played("Pattern vocal.mp3"), 1);
}

// `purges` is how many purges the pushed scene makes, `overlaysFirst` whether its overlays are
// created before them.
struct PurgeCase {
    int purges;
    bool overlaysFirst;
};

class TexturePurges : public ScenePattern, public ::testing::WithParamInterface<PurgeCase> {};

// A scene's purges let go of pictures nobody shows, never of the pictures of the scene below it; overlays
// made before the purge have their pictures dropped from the cache (they keep them on screen).
TEST_P(TexturePurges, DropUnusedPicturesAndKeepTheSceneBelow) {
    const PurgeCase& c = GetParam();
    // Created while the setup still has its reset values, so the purge settings below affect only
    // the scene pushed on top.
    PatternScene* below = start();
    engine::Texture2D* belowPicture = below->prop->getTexture();
    ASSERT_NE(belowPicture, nullptr);
    // In the cache but shown by no node, so even a single purge should drop it.
    game.addPicture("Unused picture.png", 8, 8);
    auto* cache = engine::TextureCache::getInstance();

    PatternScene::setup.texturePurges = c.purges;
    PatternScene::setup.overlaysBeforePurge = c.overlaysFirst;
    game.director()->pushScene(PatternScene::createScene());
    game.step();
    EXPECT_EQ(cache->getTextureForKey("Unused picture.png") != nullptr, c.purges == 0);
    // The menu picture is lost only when there are purges and the overlays came first. Of the four
    // cases that is {2, true}; {1, false} and {2, false} keep it because the overlays are made
    // after the purging.
    EXPECT_EQ(cache->getTextureForKey("Setting_menu.png") != nullptr, c.purges == 0 || !c.overlaysFirst);
    // Still the scene's own, alive and whole (a freed one would trip the address sanitizer here).
    EXPECT_EQ(below->prop->getTexture(), belowPicture);
    EXPECT_GT(belowPicture->getPixelsWide(), 0);
}

INSTANTIATE_TEST_SUITE_P(ScenePattern, TexturePurges,
                         ::testing::Values(PurgeCase{0, false}, PurgeCase{1, false}, PurgeCase{2, false},
                                           PurgeCase{2, true}));

TEST_F(ScenePattern, TouchesReachTheSceneInItsOwnSpaceAndTheirEndIsLogged) {
    PatternScene* scene = start();
    // Empties the log so that the line found below can only come from this tap.
    game.clearLog();
    game.tap({onScreenX(612.0f), 300.0f});
    ASSERT_EQ(scene->taps.size(), 1u);
    EXPECT_NEAR(scene->taps[0].x, 612.0f, 0.01f);
    EXPECT_NEAR(scene->taps[0].y, 300.0f, 0.01f);
    EXPECT_TRUE(game.logged("Vec2(POSX*612,POSY*300)"));
}

TEST_F(ScenePattern, AMovedSpriteFollowsTheFinger) {
    PatternScene* scene = start();
    // Has to be set before the finger goes down, so that the whole touch applies to the prop.
    scene->movedSprite = scene->prop;
    game.touchDown({onScreenX(300.0f), 300.0f});
    // The finger travels 85 units on screen, from 331.8 to 416.8, while the sprite must end 100
    // further along in the layer, at 400. Using the screen position unconverted would miss this.
    game.touchMove({onScreenX(400.0f), 250.0f});
    EXPECT_NEAR(scene->prop->getPositionX(), 400.0f, 0.01f);
    EXPECT_NEAR(scene->prop->getPositionY(), 250.0f, 0.01f);
    game.touchUp({onScreenX(400.0f), 250.0f});
}

TEST_F(ScenePattern, AOneUsePictureTakesOneTap) {
    PatternScene* scene = start();
    const engine::Vec2 onProp{onScreenX(300.0f), 300.0f};
    game.tap(onProp);
    // An accepted tap leaves the opacity at 254, one below the 255 of an untouched prop.
    EXPECT_EQ(scene->prop->getOpacity(), 254);
    game.tap(onProp);
    // Still one play after two taps: the second tap was refused.
    EXPECT_EQ(played("Tap button.mp3"), 1);
}

TEST_F(ScenePattern, BackKeyIsDeadInTheFirstSecond) {
    PatternScene* scene = start();
    game.advance(0.9);
    game.back();
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.2);
    game.back();
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(ScenePattern, BackKeyOpensAndClosesTheQuestionThenRests) {
    PatternScene* scene = start();
    // Gets past the first second, in which the back key is ignored.
    game.advance(1.1);
    game.back();
    auto* question = dynamic_cast<ExitPopup*>(scene->getChildByTag(kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getLocalZOrder(), 100);
    EXPECT_EQ(exit_popup, question);
    EXPECT_FALSE(scene->commonLayer->menuButton->isVisible());
    EXPECT_EQ(screenViews().back(), "pebblewick : ExitPopup");

    game.step();
    game.back();
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
    // The global must be cleared along with the question, or it would point to a node no longer in
    // the scene.
    EXPECT_EQ(exit_popup, nullptr);

    // The rest counts from the closing: a press 0.6 seconds after it does nothing, one at 0.8
    // opens the question again. The refused press therefore does not start the wait afresh.
    game.advance(0.6);
    game.back();
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.2);
    game.back();
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(ScenePattern, WhileTheQuestionIsOpenTapsAreDroppedAndTheMenuStaysHidden) {
    PatternScene* scene = start();
    game.advance(1.1);
    game.back();
    // Shows the button by force; it must be hidden again while the question stays open, not just
    // once at its opening.
    scene->commonLayer->menuButton->setVisible(true);
    game.advance(0.5);
    EXPECT_FALSE(scene->commonLayer->menuButton->isVisible());
    game.tap({onScreenX(300.0f), 300.0f});
    EXPECT_TRUE(scene->taps.empty());
    // Full opacity means the prop's single use was not spent by the dropped tap.
    EXPECT_EQ(scene->prop->getOpacity(), 255);
}

TEST_F(ScenePattern, OtherKeysDoNothing) {
    PatternScene* scene = start();
    // Waits out the dead first second, so that it cannot be the reason the key has no effect.
    game.advance(1.1);
    game.keyPress(engine::KeyCode::Enter);
    game.keyRelease(engine::KeyCode::Enter);
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(ScenePattern, BusyCoolDownNodeHoldsTheBackKey) {
    PatternScene* scene = start();
    game.advance(1.1);
    // Keeps the background busy for 2 seconds; the first second is already over, so only this lock
    // can hold the key back.
    lockFor(scene->background, 2.0f);
    game.back();
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(2.1);
    game.back();
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(ScenePattern, ASecondInputPauseRestartsTheWait) {
    start();
    GameScene::Touch_Method(2.0f);
    EXPECT_FALSE(inputOn());
    game.advance(1.0);
    // Asked at 1.0 for 2 seconds, this moves the end from 2.0 to 3.0. Input is still off at 2.9,
    // when the first pause alone would have ended, and on by 3.1.
    GameScene::Touch_Method(2.0f);
    game.advance(1.9);
    EXPECT_FALSE(inputOn());
    game.advance(0.2);
    EXPECT_TRUE(inputOn());
}

// The switch-on of an input pause outlives whatever happens to the scene that asked for it.
enum class Leave { PushedOver, Popped, Replaced };

class InputPauseOfALeavingScene : public ScenePattern, public ::testing::WithParamInterface<Leave> {};

TEST_P(InputPauseOfALeavingScene, EndsOnTime) {
    game.runScene(CharacterSelection::createScene());
    // Popping needs a scene underneath to return to, so only that case pushes the pattern scene;
    // the others put it in place of the first scene.
    if (GetParam() == Leave::Popped) {
        game.director()->pushScene(PatternScene::createScene());
    } else {
        game.director()->replaceScene(PatternScene::createScene());
    }
    // Lets the scene change take effect, so that the pause is requested while the pattern scene is
    // running.
    game.step();
    GameScene::Touch_Method(1.0f);
    switch (GetParam()) {
        case Leave::PushedOver:
            game.director()->pushScene(CharacterSelection::createScene());
            break;
        case Leave::Popped:
            game.director()->popScene();
            break;
        case Leave::Replaced:
            game.director()->replaceScene(CharacterSelection::createScene());
            break;
    }
    // The same deadline holds for every way of leaving: off at 0.9 seconds, on by 1.1.
    game.advance(0.9);
    EXPECT_FALSE(inputOn());
    game.advance(0.2);
    EXPECT_TRUE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(ScenePattern, InputPauseOfALeavingScene,
                         ::testing::Values(Leave::PushedOver, Leave::Popped, Leave::Replaced));

// `pushed` says whether the scene lies on top of another or replaced it; `stackAfter` is the
// number of scenes expected on the director's stack at the end.
struct BackKeyCase {
    BackKey kind;
    bool pushed;
    std::size_t stackAfter;
};

class BackKeyOfOtherScenes : public ScenePattern, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyOfOtherScenes, LeavesAsItsKindSays) {
    const BackKeyCase& c = GetParam();
    PatternScene::setup.backKey = c.kind;
    PatternScene::setup.backTarget = &CharacterSelection::createScene;
    game.runScene(CharacterSelection::createScene());
    if (c.pushed) {
        game.director()->pushScene(PatternScene::createScene());
    } else {
        game.director()->replaceScene(PatternScene::createScene());
    }
    // Without this wait the key would be ignored whatever its kind.
    game.advance(1.1);
    GameScene::Touch_Method(5.0f);
    game.back();  // input is off: nothing yet
    game.step();
    ASSERT_NE(game.runningLayer<PatternScene>(), nullptr);
    // Ends the pause early, so the second press is the one that counts.
    GameScene::Touch_Enable();
    game.back();
    game.step();
    if (c.kind == BackKey::ToScene) {
        // Right after the press the running scene is the transition itself; the target is looked
        // for only once 1.1 seconds have passed.
        EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
        game.advance(1.1);
        EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
        EXPECT_TRUE(inputOn());
        // The old scene's input pause does not carry over: its switch-on never acts in the new scene.
        GameScene::Touch_Disable();
        // The 5 second pause was requested more than a second ago, so this wait runs well past the
        // moment its switch-on was due.
        game.advance(5.0);
        EXPECT_FALSE(inputOn());
        GameScene::Touch_Enable();
    } else if (c.kind == BackKey::Pop) {
        EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    } else {
        EXPECT_NE(game.runningLayer<PatternScene>(), nullptr);
    }
    EXPECT_EQ(game.director()->getSceneStack().size(), c.stackAfter);
}

// Going to a scene swaps the only one on the stack and leaves 1, popping takes 2 down to 1, and a
// dead key leaves both.
INSTANTIATE_TEST_SUITE_P(ScenePattern, BackKeyOfOtherScenes,
                         ::testing::Values(BackKeyCase{BackKey::ToScene, false, 1},
                                           BackKeyCase{BackKey::Pop, true, 1},
                                           BackKeyCase{BackKey::Nothing, true, 2}));

}  // namespace
