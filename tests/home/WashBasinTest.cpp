/*
 * Plays the wash basin task by touch: soap the hands, open and close the tap, brush the teeth,
 * gargle with the glass, and return to the hub. Each helper does one whole step and relies on the
 * steps before it, so soapTheHands, openAndCloseTheTap and brushTheTeeth have to be called in that
 * order. The rubbing steps count moves of the finger, while the tap, the fading foam, the hints
 * and the ending run on game time. The remaining tests cover tools let go or cancelled, sounds
 * that must be cut, and leaving while the water runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudio.h"
#include "home/HomeStage.h"
#include "home/WashBasin.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace {

using home::centreOnScreen;
using home::onScreen;

// Fingers whose soap, 60 above, lies on the hands.
const engine::Vec2 kHandsA{470.0f, 120.0f};
// Differs from the first point by 30 in x, so the soap moves but stays on the hands.
const engine::Vec2 kHandsB{500.0f, 120.0f};

class WashBasinTest : public home::PushedScene {
protected:
    void SetUp() override {
        PushedScene::SetUp();
        basin = push<WashBasin>(WashBasin::createScene());
        ASSERT_NE(basin, nullptr);
    }
    // Reads the foam as the skeleton draws it. The scene's own handFoamLevel can differ from it:
    // after the last soaping move the slot shows 1.0, while the fade later starts from 0.81.
    float handFoam() { return basin->frontSkeleton->getSlotAlpha("foam"); }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }
    // Counts the recorded stop calls for one playback, which also shows a stop sent to a sound
    // that has already ended.
    int stopsOf(unsigned id) {
        int stops = 0;
        for (const engine::AudioCall& call : game.audio().calls()) {
            stops += call.kind == engine::AudioCallKind::StopEffect && call.id == id ? 1 : 0;
        }
        return stops;
    }
    // The mouth in the layer's space, where the probe must reach.
    engine::Vec2 lip() {
        skeleton::SkeletonNode* body = basin->frontSkeleton;
        return basin->convertToNodeSpace(
            body->convertToWorldSpace(body->getBoneWorldPosition("Face/Ohh_Lip")));
    }
    // Moves the finger between two points `moves` times, a frame apart.
    void rub(const engine::Vec2& a, const engine::Vec2& b, int moves) {
        for (int i = 0; i < moves; ++i) {
            game.touchMove(onScreen(i % 2 == 0 ? a : b));
            game.step();
        }
    }
    void soapTheHands() {
        game.touchDown(centreOnScreen(basin->soapSprite));
        // The hands are done on the 81st counted move, so 80 would leave the task unfinished. The
        // scene has dropped the soap by the time the finger is lifted.
        rub(kHandsA, kHandsB, 81);
        game.touchUp(onScreen(kHandsA));
    }
    void openAndCloseTheTap() {
        game.tap(centreOnScreen(basin->tapSprite));
        // The opened tap ignores touches for 3 s; a second tap made sooner would leave the water
        // running.
        game.advance(3.05);
        game.tap(centreOnScreen(basin->tapSprite));
    }
    void brushTheTeeth() {
        game.touchDown(centreOnScreen(basin->brushSprite));
        for (int i = 0; i < 81; ++i) {
            // The mouth is asked for again on each move, because the bone follows the child's
            // animation. The finger stays 130 to its left so that the brush, not the finger, is at
            // the teeth, and the change of 1 in y makes each move a real one.
            const engine::Vec2 finger = lip() - engine::Vec2{130.0f, static_cast<float>(i % 2)};
            game.touchMove(onScreen(finger));
            game.step();
        }
        game.touchUp(onScreen(lip()));
    }

    WashBasin* basin = nullptr;
};

TEST_F(WashBasinTest, TheChildStandsAtTheBasinAndTheSoapIsHinted) {
    EXPECT_FLOAT_EQ(basin->getScaleX(), 0.85f);
    EXPECT_EQ(basin->tapSprite->getTag(), 1);
    // The probe is placed far below the other drawing depths, since it serves to test where the
    // brush is.
    EXPECT_EQ(basin->brushProbe->getLocalZOrder(), -100);
    EXPECT_EQ(basin->frontSkeleton->getCurrent(1)->getAnimationName(), "hand_wash_position_step_2");
    EXPECT_FLOAT_EQ(handFoam(), 0.0f);
    EXPECT_FLOAT_EQ(basin->frontSkeleton->getSlotAlpha("Teeth_foam"), 0.0f);
    EXPECT_FALSE(basin->waterParticle->isActive());
    // All three overlays at z 100: the hints draw over the bursts.
    const auto& children = basin->getChildren();
    // Among children of equal depth the later one is drawn on top, so the index in the list tells
    // what covers what.
    const auto at = [&children](const engine::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_LT(at(basin->commonLayer), at(basin->particleLayer));
    EXPECT_LT(at(basin->particleLayer), at(basin->hintLayer));
    game.advance(0.95);
    EXPECT_TRUE(home::dragHintStartsAt(basin->hintLayer, basin->soapSprite));
    // The hint is there at 0.95 s, and the spoken request has followed by 1.05 s.
    game.advance(0.1);
    EXPECT_EQ(played("Apply the Soap.mp3"), 1);
}

TEST_F(WashBasinTest, EachStepWaitsForTheOneBefore) {
    game.advance(1.0);
    game.tap(centreOnScreen(basin->tapSprite));
    EXPECT_EQ(basin->tapSprite->getTag(), 1) << "the tap waits for soaped hands";
    game.tap(centreOnScreen(basin->brushSprite));
    game.tap(centreOnScreen(basin->glassSprite));
    // Zero means that no tool is in the finger; neither the brush nor the glass could be taken.
    EXPECT_EQ(basin->activeTool, 0);
    EXPECT_EQ(played("Tap button.mp3"), 0);

    soapTheHands();
    // Soaped hands free the tap but not yet the brush.
    game.tap(centreOnScreen(basin->brushSprite));
    EXPECT_EQ(basin->activeTool, 0) << "the brush waits for the tap to be closed";
    openAndCloseTheTap();
    // A closed tap frees the brush but not yet the glass.
    game.tap(centreOnScreen(basin->glassSprite));
    EXPECT_EQ(basin->activeTool, 0) << "the glass waits for brushed teeth";
    EXPECT_FALSE(basin->isGargled);
}

TEST_F(WashBasinTest, SoapingCountsOnlyOnTheHandsAndIsDoneOnTheEightyFirstMove) {
    game.advance(1.0);
    game.touchDown(centreOnScreen(basin->soapSprite));
    EXPECT_EQ(basin->activeTool, 1);
    EXPECT_FALSE(basin->soapSprite->isVisible());
    EXPECT_FALSE(basin->commonLayer->isVisible());
    EXPECT_EQ(basin->tapSprite->getLocalZOrder(), 6);
    // Ten moves beside the hands: the soap follows the finger, 60 above it, but no foam is added.
    rub({700.0f, 300.0f}, {720.0f, 300.0f}, 10);
    EXPECT_FLOAT_EQ(basin->handFoamLevel, 0.0f);
    EXPECT_EQ(basin->soapDrag->getPosition(), (engine::Vec2{720.0f, 360.0f}));

    rub(kHandsA, kHandsB, 40);
    // Each move on the hands adds 0.01, so 40 moves give 0.40.
    EXPECT_NEAR(handFoam(), 0.40f, 1e-4);
    EXPECT_EQ(basin->soapSprite->getFileName(), "Washbasin_SOAP-2.png");
    // 40 frames of rubbing: one rub sound, the next only 1.28 s after it.
    EXPECT_EQ(played("soap rub.mp3"), 1);
    // Letting go halfway keeps the foam; the second pick-up below goes on from 0.40.
    game.touchUp(onScreen(kHandsA));
    EXPECT_TRUE(basin->soapSprite->isVisible());
    EXPECT_TRUE(basin->commonLayer->isVisible());
    game.advance(0.95);
    EXPECT_TRUE(home::dragHintStartsAt(basin->hintLayer, basin->soapSprite));

    game.touchDown(centreOnScreen(basin->soapSprite));
    // 40 + 40 = 80 counted moves, one short of the end.
    rub(kHandsA, kHandsB, 40);
    EXPECT_FALSE(basin->isHandSoaped);
    rub(kHandsA, kHandsB, 1);
    EXPECT_TRUE(basin->isHandSoaped);
    EXPECT_FLOAT_EQ(handFoam(), 1.0f);
    // The last move ends the step by itself: the soap is home again although the finger is still
    // down.
    EXPECT_EQ(basin->activeTool, 0);
    EXPECT_TRUE(basin->soapSprite->isVisible());
    // The tap is raised to depth 6 while the soap is held and goes back to 2 afterwards.
    EXPECT_EQ(basin->tapSprite->getLocalZOrder(), 2);
    game.advance(0.6);
    EXPECT_TRUE(home::tapHintPointsAt(basin->hintLayer, basin->tapSprite));
    game.touchUp(onScreen(kHandsA));

    // Taken again later, the soap adds nothing and brings no hint back.
    game.touchDown(centreOnScreen(basin->soapSprite));
    rub(kHandsA, kHandsB, 5);
    game.touchUp(onScreen(kHandsA));
    // Longer than the 0.95 s the soap hint takes and the 0.6 s allowed for the tap hint, so either
    // would show by now if it had been started.
    game.advance(1.5);
    EXPECT_FALSE(home::tapHintPointsAt(basin->hintLayer, basin->tapSprite));
    EXPECT_FALSE(home::dragHintStartsAt(basin->hintLayer, basin->soapSprite));
}

TEST_F(WashBasinTest, TheRubSoundIsCutWhenTheRubbingStopsButNeverAfterItEnded) {
    // Lifted before any rub: there is nothing to cut, and id 0 is never stopped.
    game.touchDown(centreOnScreen(basin->soapSprite));
    game.touchUp(centreOnScreen(basin->soapSprite));
    // Id 0 is what the scene has before its first rub sound, and a stop for it would have no
    // playback to end.
    EXPECT_EQ(stopsOf(0), 0);

    game.touchDown(centreOnScreen(basin->soapSprite));
    rub(kHandsA, kHandsB, 2);
    // The id is taken while the sound runs, so that the stop can be matched to this very playback.
    const unsigned first = home::lastPlay(game, "soap rub.mp3");
    game.touchUp(onScreen(kHandsA));
    EXPECT_EQ(stopsOf(first), 1);
    EXPECT_FALSE(game.audio().isEffectSounding(first));

    // A clip that has already ended stays alone: the engine never reuses an id, but the scene's cut is
    // only for a playback still its own.
    game.advance(1.3);
    game.touchDown(centreOnScreen(basin->soapSprite));
    rub(kHandsA, kHandsB, 2);
    const unsigned second = home::lastPlay(game, "soap rub.mp3");
    // The 1.3 s just passed exceed the 1.28 s between two rub sounds; without them no new clip
    // would start and this would still be the first id.
    ASSERT_NE(second, first);
    game.audio().finishEffect(second);
    game.touchUp(onScreen(kHandsA));
    EXPECT_EQ(stopsOf(second), 0);
}

TEST_F(WashBasinTest, TheTapRunsTheWaterWhileTheFoamFadesAndClosesForGood) {
    soapTheHands();
    game.tap(centreOnScreen(basin->tapSprite));
    EXPECT_EQ(basin->tapSprite->getTag(), 2);
    // Kept in a local, so that the checks after closing still ask about this playback.
    const unsigned water = basin->waterSoundId;
    EXPECT_TRUE(game.audio().isEffectSounding(water));
    EXPECT_TRUE(basin->waterParticle->isActive());
    EXPECT_EQ(basin->frontSkeleton->getCurrent(1)->getAnimationName(), "Hand_Wash");

    // The tap rests 3 s, then its hint comes back; meanwhile the foam fades by 0.02 every 0.1 s.
    game.tap(centreOnScreen(basin->tapSprite));
    // The tag is the tap's state: 1 before its use, 2 while the water runs, 3 once closed. This
    // early second touch must leave it at 2.
    EXPECT_EQ(basin->tapSprite->getTag(), 2);
    game.advance(2.95);
    EXPECT_FALSE(home::tapHintPointsAt(basin->hintLayer, basin->tapSprite));
    // The fade starts at 0.81, the sum of 81 soaping moves of 0.01 each. After 29 runs it is 0.81
    // - 0.58 = 0.23.
    EXPECT_NEAR(handFoam(), 0.81f - 29 * 0.02f, 1e-3);
    game.advance(0.1);
    EXPECT_TRUE(home::tapHintPointsAt(basin->hintLayer, basin->tapSprite));
    // One more run: 0.81 - 0.60 = 0.21.
    EXPECT_NEAR(handFoam(), 0.81f - 30 * 0.02f, 1e-3);

    game.tap(centreOnScreen(basin->tapSprite));
    EXPECT_EQ(basin->tapSprite->getTag(), 3);
    EXPECT_TRUE(basin->isTapClosed);
    EXPECT_FALSE(game.audio().isEffectSounding(water));
    EXPECT_FALSE(basin->waterParticle->isActive());
    EXPECT_EQ(basin->frontSkeleton->getCurrent(1)->getAnimationName(), "Happy");
    // Closing does not stop the fade: after 31 runs the foam is gone.
    game.advance(0.1);
    // The 31st run would reach 0.19, yet the foam reads 0: the fade ends below 0.2 by clearing the
    // rest at once.
    EXPECT_FLOAT_EQ(handFoam(), 0.0f);
    game.advance(0.35);
    EXPECT_TRUE(home::dragHintStartsAt(basin->hintLayer, basin->brushSprite));

    // Waits out the 3 s rest, so it is the final state 3 and not the rest that refuses this touch.
    game.advance(3.0);
    game.tap(centreOnScreen(basin->tapSprite));
    EXPECT_EQ(basin->tapSprite->getTag(), 3);
    EXPECT_EQ(played("Water pour in sink.mp3"), 1);
}

TEST_F(WashBasinTest, BrushingThenGarglingEndsTheTaskSixSecondsLater) {
    soapTheHands();
    openAndCloseTheTap();
    // Lets the child finish with the tap and the brush hint appear before the brush is taken.
    game.advance(1.0);
    brushTheTeeth();
    EXPECT_TRUE(basin->isTeethBrushed);
    EXPECT_FLOAT_EQ(basin->frontSkeleton->getSlotAlpha("Teeth_foam"), 1.0f);
    EXPECT_EQ(played("It's Brushing Time.mp3"), 1);
    EXPECT_EQ(basin->frontSkeleton->getCurrent(1)->getAnimationName(), "Brush");
    game.advance(0.45);
    EXPECT_TRUE(home::dragHintStartsAt(basin->hintLayer, basin->glassSprite));

    // Let go away from the mouth, the glass goes home; the second pick-up says nothing.
    game.touchDown(centreOnScreen(basin->glassSprite));
    game.touchMove(onScreen({700.0f, 500.0f}));
    game.touchUp(onScreen({700.0f, 500.0f}));
    // The glass returns to its place and the task is not lost; it can be picked up again at once.
    EXPECT_EQ(basin->glassSprite->getPosition(), (engine::Vec2{212.0f, 225.0f}));
    game.touchDown(centreOnScreen(basin->glassSprite));
    EXPECT_EQ(played("Ohh Gargle.mp3"), 1);
    // The glass is brought to the mouth by this move, with the finger 20 below the lip.
    game.touchMove(onScreen(lip() - engine::Vec2{0.0f, 20.0f}));
    game.touchUp(onScreen(lip()));
    ASSERT_TRUE(basin->isGargled);
    // Input stays off while the child gargles, so no tool can be taken in that time.
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(basin->frontSkeleton->getCurrent(1)->getAnimationName(), "Gargle_Step_1");
    EXPECT_EQ(played("char1_Gargle.mp3"), 1);
    // The gargle rinses the foam of the brushing away in one go, unlike the slow fade on the
    // hands.
    EXPECT_FLOAT_EQ(basin->frontSkeleton->getSlotAlpha("Teeth_foam"), 0.0f);

    game.advance(2.05);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(basin->glassSprite->getFileName(), "washbasin_Glass8.png");
    EXPECT_EQ(basin->glassSprite->getPosition(), (engine::Vec2{212.0f, 225.0f}));
    EXPECT_TRUE(basin->glassShadow->isVisible());
    // 2.05 + 2.0 = 4.05 s after the gargle began, the closing praise and the burst have come.
    game.advance(2.0);
    EXPECT_EQ(played("He looks so refreshed.mp3"), 1);
    EXPECT_EQ(played("FUll Partical.mp3"), 1);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 3) << "soap, tap and brush; the gargle's own is replaced";
    game.advance(1.85);
    // At about 5.9 s the task is not marked as done yet; the next 0.1 s reaches the six seconds,
    // and flag and pop come together.
    EXPECT_EQ(IsWashonce, 0);
    game.advance(0.1);
    EXPECT_EQ(IsWashonce, 1);
    EXPECT_TRUE(IsPushPop);
    EXPECT_TRUE(hubIsBack());
}

TEST_F(WashBasinTest, ACancelledTouchPutsTheToolBack) {
    game.touchDown(centreOnScreen(basin->soapSprite));
    rub(kHandsA, kHandsB, 3);
    // The system can take a touch away without a finger up. The tool must then go home just as it
    // does when let go, or it would stay held with no finger on it.
    game.touchCancel(onScreen(kHandsA));
    EXPECT_EQ(basin->activeTool, 0);
    EXPECT_TRUE(basin->soapSprite->isVisible());
    EXPECT_FALSE(basin->soapDrag->isVisible());
    EXPECT_TRUE(basin->soapShadow->isVisible());
    EXPECT_TRUE(basin->commonLayer->isVisible());
    EXPECT_EQ(basin->tapSprite->getLocalZOrder(), 2);
}

TEST_F(WashBasinTest, LeavingThroughTheMenuWhileTheWaterRunsLeavesNoWaterBehind) {
    soapTheHands();
    game.advance(1.2);
    game.tap(centreOnScreen(basin->tapSprite));
    // Copied before leaving, because the layer may no longer exist when the sound is checked at
    // the end.
    const unsigned water = basin->waterSoundId;
    ASSERT_TRUE(game.audio().isEffectSounding(water));
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(basin->isLeaving());
    // Gives the change of scene time to finish, so the last check is made with the other scene
    // running.
    game.advance(1.5);
    ASSERT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    // The looping water would not end by itself, so leaving has to stop it just as closing the tap
    // does.
    EXPECT_FALSE(game.audio().isEffectSounding(water));
}

}  // namespace
