/*
 * Checks how a scene gives up control: leaving by the menu or the exit question, pushing and
 * replacing scenes, cancelled and extra touches, and the sounds it owns. Many tests open
 * HoldingScene, let its controls come alive, start a walk that pushes a task after 2 s, and step
 * in before or just after that moment. The lengths passed to `advance` are therefore part of each
 * case and can't be changed freely. Results are read from the running layer, the touches the scene
 * recorded, the audio log and a push counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/GameScene.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/OwnedSound.h"
#include "toolkit/PatternScene.h"

namespace {

/// A hub-like scene: a held prop, a water loop, and a walk whose end pushes a task after 2 s.
class HoldingScene : public SceneBase<HoldingScene> {
public:
    static inline const SceneSetup setup{.className = "HoldingScene",
                                         .background = "Ch_bg.png",
                                         .commonLayerZ = 100,
                                         .perFrameUpdate = true,
                                         .backKey = BackKey::ExitQuestion,
                                         .exitPopup = &exit_popup};

    void Create_PlayArea() override {
        prop = createSprite(this, "popup_btn1.png", 300.0f, 300.0f, 1);
        waterLoop = playSceneLoop("Water Tap.mp3");
    }
    // The prop is held only when the touch lands on it, but each touch that reaches the scene is
    // recorded, so the size of `begins` tells how many fingers were let through.
    bool onTouchesBegan(engine::Touch*, engine::Event*) override {
        if (prop->getBoundingBox().containsPoint(touchPoint)) {
            movedSprite = prop;
        }
        begins.push_back(touchPoint);
        return true;
    }
    // The cancelled flag is copied while the callback runs, because it reads false again
    // afterwards. Cancelled touches come through here as well, so the same lines send the held
    // prop home in both cases.
    void onTouchesEnded(engine::Touch*, engine::Event*) override {
        ends.push_back({touchPoint, isTouchCancelled()});
        if (movedSprite != nullptr) {
            movedSprite->setPosition(300.0f, 300.0f);
            movedSprite = nullptr;
        }
    }
    // `callUnlessLeaving` drops the callback once the scene is on its way out. The counter goes up
    // before the push is asked for, so it counts walks that reached their end, not pushes that
    // were accepted.
    void walkThenPush() {
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), callUnlessLeaving([this] {
                                               ++pushes;
                                               pushSceneOnce(PatternScene::createScene());
                                           })));
    }

    struct End {
        engine::Vec2 point;
        bool cancelled;
    };
    engine::Sprite* prop = nullptr;
    unsigned waterLoop = 0;
    std::vector<engine::Vec2> begins;
    std::vector<End> ends;
    /// Counted outside the scene, which may be gone when a test reads it.
    static inline int pushes = 0;
};

class SceneMends : public ::testing::Test {
protected:
    // Both are static and outlive a test, so each one has to start them afresh.
    void SetUp() override {
        PatternScene::reset();
        HoldingScene::pushes = 0;
    }

    // The scene isn't owned by the caller: once it has been replaced, the returned pointer must
    // not be used.
    HoldingScene* start() {
        game.runScene(HoldingScene::createScene());
        game.advance(1.2);  // the back key and the menu button are live
        return game.runningLayer<HoldingScene>();
    }
    // The button's position is given in its parent's space, so the parent has to do the conversion
    // to screen coordinates.
    void tapMenu(HoldingScene* scene) {
        engine::Sprite* menu = scene->commonLayer->menuButton;
        game.tap(menu->getParent()->convertToWorldSpace(menu->getPosition()));
    }
    bool sounding(unsigned id) { return game.audio().isEffectSounding(id); }

    harness::GameHarness game;
};

// The menu is tapped 1.0 s into the 2 s walk, and the next 1.2 s carry the clock to 2.2 s, past
// the walk's end. A stack of one scene at the end shows that the hub was replaced and not left
// underneath.
TEST_F(SceneMends, TheMenuTapDuringAWalkWinsAndTheWalkNeverPushes) {
    HoldingScene* scene = start();
    scene->walkThenPush();
    game.advance(1.0);
    tapMenu(scene);
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_FALSE(sounding(scene->waterLoop));  // the scene's loop stops as it leaves
    game.advance(1.2);                         // past the walk's end, with the fade still running
    EXPECT_EQ(HoldingScene::pushes, 0);
    game.advance(1.5);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    EXPECT_EQ(game.director()->getSceneStack().size(), 1u);
}

// Each 2.1 s wait just passes the 2 s walk. Getting the same pointer back after the pop proves
// that the hub was kept below the task, which is also why its members may still be read here.
TEST_F(SceneMends, AHubNavigatesAgainOnceItsPushedTaskPops) {
    HoldingScene* scene = start();
    scene->walkThenPush();
    game.advance(2.1);
    EXPECT_EQ(scene->pushes, 1);
    ASSERT_NE(game.runningLayer<PatternScene>(), nullptr);
    EXPECT_FALSE(scene->pushSceneOnce(PatternScene::createScene()));  // one push at a time
    game.director()->popScene();
    game.step();
    ASSERT_EQ(game.runningLayer<HoldingScene>(), scene);
    EXPECT_FALSE(scene->isLeaving());
    EXPECT_TRUE(sounding(scene->waterLoop));  // a push does not end the scene's loop
    scene->walkThenPush();
    game.advance(2.1);
    EXPECT_EQ(scene->pushes, 2);
}

// The question opens 1.2 s into the walk, and 0.9 s more reach 2.1 s, when the walk would have
// pushed. By then Yes has marked the scene as leaving, so the walk's callback is dropped and
// `replaceSceneOnce` answers false.
TEST_F(SceneMends, YesOnTheQuestionDropsLaterNavigationsAndTheBackKey) {
    HoldingScene* scene = start();
    scene->walkThenPush();
    game.advance(1.2);
    game.back();
    game.step();
    // The lookup by tag gives a plain node, so the cast yields null both when the question is
    // absent and when something else carries the tag.
    auto* question = dynamic_cast<ExitPopup*>(scene->getChildByTag(kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    game.tap(question->convertToWorldSpace(question->yesButton->getPosition()));
    EXPECT_TRUE(scene->isLeaving());
    game.back();  // the question stays: the scene is on its way out
    game.step();
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.9);  // past the walk's end, before the leave
    EXPECT_EQ(HoldingScene::pushes, 0);
    EXPECT_FALSE(scene->replaceSceneOnce(PatternScene::createScene()));
    game.advance(2.5);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

// Opening the question hides the menu button, and No has to undo that: the question is removed,
// the button shows again, and the scene isn't marked as leaving.
TEST_F(SceneMends, NoOnTheQuestionTellsTheSceneAndTheMenuShowsAgain) {
    HoldingScene* scene = start();
    game.back();
    game.step();
    EXPECT_FALSE(scene->commonLayer->menuButton->isVisible());
    auto* question = dynamic_cast<ExitPopup*>(scene->getChildByTag(kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    game.tap(question->convertToWorldSpace(question->noButton->getPosition()));
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
    EXPECT_FALSE(scene->isLeaving());
}

// The finger is lifted by the system at (600, 500), yet the scene sees `kOutsideEveryTarget`, so a
// release handler that tests for a hit can't take the cancel for a drop.
TEST_F(SceneMends, ACancelledTouchEndsOutsideEveryTargetAndTheHeldItemGoesHome) {
    HoldingScene* scene = start();
    const engine::Vec2 propOnScreen = scene->convertToWorldSpace({300.0f, 300.0f});
    game.touchDown(propOnScreen);
    game.touchMove({600.0f, 500.0f});
    game.touchCancel({600.0f, 500.0f});
    ASSERT_EQ(scene->ends.size(), 1u);
    EXPECT_TRUE(scene->ends[0].cancelled);
    EXPECT_EQ(scene->ends[0].point.x, kOutsideEveryTarget.x);
    EXPECT_FALSE(scene->isTouchCancelled());
    EXPECT_EQ(scene->prop->getPosition().x, 300.0f);
    // The next finger is the scene's again.
    game.tap({600.0f, 500.0f}, 1);
    EXPECT_EQ(scene->begins.size(), 2u);
}

// Finger 0 owns the scene from its touch down to its release. Finger 1 goes down, moves and lifts
// in between without changing the held prop, the touch point or either record. The half-unit
// tolerance allows for the conversion to screen coordinates and back.
TEST_F(SceneMends, ASecondFingerNeitherStartsNorMovesNorEndsAnything) {
    HoldingScene* scene = start();
    const engine::Vec2 propOnScreen = scene->convertToWorldSpace({300.0f, 300.0f});
    game.touchDown(propOnScreen, 0);
    game.touchDown({900.0f, 100.0f}, 1);
    game.touchMove({800.0f, 200.0f}, 1);
    game.touchUp({800.0f, 200.0f}, 1);
    EXPECT_EQ(scene->begins.size(), 1u);
    EXPECT_TRUE(scene->ends.empty());
    EXPECT_EQ(scene->movedSprite, scene->prop);
    EXPECT_NEAR(scene->touchPoint.x, 300.0f, 0.5f);
    game.touchUp(propOnScreen, 0);
    EXPECT_EQ(scene->ends.size(), 1u);
    game.tap({800.0f, 200.0f}, 1);  // with the first finger up, another one is heard
    EXPECT_EQ(scene->begins.size(), 2u);
}

// The director is called directly, so the loop has to stop without the scene's own leaving calls.
// The id is copied first because the scene may be gone when it is checked.
TEST_F(SceneMends, ReplacingTheSceneStopsItsLoops) {
    HoldingScene* scene = start();
    const unsigned loop = scene->waterLoop;
    ASSERT_TRUE(sounding(loop));
    game.director()->replaceScene(PatternScene::createScene());
    game.step();
    EXPECT_FALSE(sounding(loop));
}

TEST_F(SceneMends, AnOwnedSoundStopsOnlyItsOwnPlaybackWhileItSounds) {
    start();
    // Counts over the whole recording, so the results add up through the test: 0 after the first
    // two stops and 1 after the third.
    auto stopsSent = [this] {
        int stops = 0;
        for (const auto& call : game.audio().calls()) {
            stops += call.kind == engine::AudioCallKind::StopEffect ? 1 : 0;
        }
        return stops;
    };
    OwnedSound rub;
    rub.stop();  // nothing played yet: no stop of id 0
    EXPECT_EQ(stopsSent(), 0);
    const unsigned first = rub.play("Soap Rub.mp3");
    game.audio().finishEffect(first);
    rub.stop();  // the clip already ended
    EXPECT_EQ(stopsSent(), 0);
    const unsigned second = rub.play("Soap Rub.mp3", true);
    EXPECT_TRUE(rub.isPlaying());
    // The id goes back to 0 here, the same state as before anything was played.
    rub.stop();
    EXPECT_EQ(stopsSent(), 1);
    EXPECT_FALSE(sounding(second));
    EXPECT_EQ(rub.id(), 0u);
}

// The scene starts leaving at 0.5 s and the clock runs on to 1.5 s, past the moment the opening
// clip would have started. The clip must be held back by the leaving state, since the scene was
// not removed by the test.
TEST_F(SceneMends, ASceneLeavingInItsFirstSecondPlaysNoOpeningClip) {
    game.runScene(PatternScene::createScene());
    auto* scene = game.runningLayer<PatternScene>();
    game.advance(0.5);
    ASSERT_TRUE(scene->beginLeaving());
    game.advance(1.0);
    EXPECT_EQ(timesPlayed(game, "Pattern vocal.mp3"), 0);
}

// Each pair is the stored value and the one handed out: 1 and 4 pass unchanged, while 0, 5 and -3
// become 1. The log is cleared for each pair so that exactly one line, or none, belongs to it.
TEST(CheckedCharacter, OutsideOneToFourFallsBackToTheFirstChildAndSaysSo) {
    harness::GameHarness game;
    for (const auto& [stored, used] :
         std::vector<std::pair<int, int>>{{1, 1}, {4, 4}, {0, 1}, {5, 1}, {-3, 1}}) {
        Which_character = stored;
        game.clearLog();
        EXPECT_EQ(checkedCharacter(), used) << stored;
        EXPECT_EQ(game.countLogged("Which_character"), stored == used ? 0 : 1) << stored;
    }
    // The variable is global, so the last bad value would otherwise reach the tests that follow.
    Which_character = 1;
}

}  // namespace
