/*
 * Checks the bedroom's alarm close-up by running the real bedroom scene and stepping simulated
 * time until it pushes the close-up. The tests then follow one timeline: the ringing starts, the
 * clock becomes tappable, the tap stops the sound and sets the shared flags, the child wakes and
 * the scene pops back. Most times are tested by a pair of checks just before and just after the
 * moment, so a change of a tenth of a second shows up. The last two tests leave through the menu
 * at different points and confirm that neither the sound nor the pending pop outlives the
 * departure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "home/Badview.h"
#include "home/BadzoomView.h"
#include "home/HomeStage.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::centreOnScreen;

// The close-up as the bedroom pushes it, 3 s after the bedroom opened; times below count from the push.
class AlarmCloseUpTest : public ::testing::Test {
protected:
    BadzoomView* start() {
        // The wait is capped at 200 steps, so a close-up that never comes yields null here rather
        // than an endless loop.
        game.runScene(Badview::createScene());
        for (int frame = 0; frame < 200 && game.runningLayer<BadzoomView>() == nullptr; ++frame) {
            game.step();
        }
        return game.runningLayer<BadzoomView>();
    }
    int played(const std::string& file) { return timesPlayed(game, file); }
    // The clock's centre is converted to screen coordinates first, because the close-up is drawn
    // scaled and a layer point would miss.
    void tapClock(BadzoomView* closeUp) { game.tap(centreOnScreen(closeUp->clockSkeleton)); }

    harness::GameHarness game;
};

TEST_F(AlarmCloseUpTest, TheClockRingsFromTwoSecondsAndAnswersFromTwoPointTwo) {
    BadzoomView* closeUp = start();
    ASSERT_NE(closeUp, nullptr);
    EXPECT_FLOAT_EQ(closeUp->getScaleX(), 0.85f);
    EXPECT_EQ(closeUp->clockSkeleton->getPosition(), (engine::Vec2{995.0f, 73.0f}));
    EXPECT_EQ(closeUp->clockSkeleton->getOpacity(), 254);
    // At 0.95 s the greeting is silent and at 1.05 s it has played, which pins it to about 1 s.
    game.advance(0.95);
    EXPECT_EQ(played("Good Morning.mp3"), 0);
    game.advance(0.1);
    EXPECT_EQ(played("Good Morning.mp3"), 1);

    game.advance(0.9);
    // An id of 0 means no alarm has been started; this check falls at 1.95 s and the next at 2.05
    // s.
    EXPECT_EQ(closeUp->alarmSoundId, 0u);
    game.advance(0.1);
    const unsigned alarm = home::lastPlay(game, "Alarm.mp3");
    ASSERT_NE(alarm, 0u);
    EXPECT_EQ(closeUp->alarmSoundId, alarm);
    EXPECT_TRUE(game.audio().isEffectSounding(alarm));
    // This reads the newest recorded audio call, so the alarm has to be the last thing played by
    // 2.05 s.
    EXPECT_EQ(game.audio().calls().back().loop, true);
    EXPECT_EQ(closeUp->clockSkeleton->getCurrent(0)->getAnimationName(), "Alarm");
    tapClock(closeUp);
    EXPECT_EQ(Is_alarm_stop, 0) << "not yet tappable";

    game.advance(0.2);
    // Now at 2.25 s. The clock's opacity goes with its state: 254 while a tap is ignored, 255 once
    // it answers, and 254 again after the tap.
    EXPECT_EQ(closeUp->clockSkeleton->getOpacity(), 255);
    game.advance(0.8);
    EXPECT_TRUE(home::tapHintPointsAt(closeUp->hintLayer, closeUp->clockSkeleton));
    game.advance(10.0);
    EXPECT_TRUE(game.audio().isEffectSounding(alarm)) << "it rings until tapped";
}

TEST_F(AlarmCloseUpTest, TheTapStopsTheAlarmSetsTheFlagsAndTheChildWakesBeforeThePop) {
    // Set before the scene is created. The yawn checked below is the girl's, while the last test,
    // which leaves this global alone, looks for a boy's.
    Which_character = 3;
    BadzoomView* closeUp = start();
    game.advance(3.0);
    const unsigned alarm = closeUp->alarmSoundId;
    tapClock(closeUp);
    // Both flags are set by the tap itself, more than five seconds before the scene pops.
    EXPECT_EQ(Is_alarm_stop, 1);
    EXPECT_TRUE(IsPushPop);
    EXPECT_FALSE(game.audio().isEffectSounding(alarm));
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(played("It's Wake up Time.mp3"), 1);
    EXPECT_FALSE(home::tapHintPointsAt(closeUp->hintLayer, closeUp->clockSkeleton));
    EXPECT_EQ(closeUp->clockSkeleton->getOpacity(), 254);
    // The two tracks are independent: Idle loops on track 1 while Alarm stays the entry on track
    // 0, although its sound has stopped.
    EXPECT_EQ(closeUp->clockSkeleton->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_TRUE(closeUp->clockSkeleton->getCurrent(1)->getLoop());
    EXPECT_EQ(closeUp->clockSkeleton->getCurrent(0)->getAnimationName(), "Alarm");
    tapClock(closeUp);
    EXPECT_EQ(played("Tap button.mp3"), 1) << "a second tap does nothing";

    // The blanket is pushed back 0.7, 0.9 and 1.1 s after the tap.
    game.advance(0.6);
    EXPECT_EQ(closeUp->blanket->getFileName(), "Badzoom_blanket-1.png");
    EXPECT_EQ(closeUp->sleepingSkeleton->getCurrent(1)->getAnimationName(), "Yawn");
    // The sitting up is queued behind the yawn on the same track, so it follows without another
    // call.
    EXPECT_EQ(closeUp->sleepingSkeleton->getCurrent(1)->getNext()->getAnimationName(), "Sleep_To_Sit");
    EXPECT_EQ(played("Girl 1_Yawn.mp3"), 1);
    game.advance(0.2);
    EXPECT_EQ(closeUp->blanket->getFileName(), "Badzoom_blanket-2.png");
    game.advance(0.4);
    // At 1.2 s all three changes are over; the one at 0.9 s fell between two checks.
    EXPECT_EQ(closeUp->blanket->getFileName(), "Badzoom_blanket-4.png");

    // From 0.5 s after the tap until the pop neither the back key nor the menu button answers.
    game.back();
    game.tap(home::kMenuOnScreen);
    EXPECT_EQ(closeUp->getChildByTag(555), nullptr);
    EXPECT_FALSE(closeUp->isLeaving());
    // The sums after the tap are 3.8 s with the shadow, 4.0 s without it, 5.45 s still in the
    // close-up and 5.55 s back in the bedroom.
    game.advance(2.6);
    EXPECT_TRUE(closeUp->sleepingShadow->isVisible());
    game.advance(0.2);
    EXPECT_FALSE(closeUp->sleepingShadow->isVisible());
    game.advance(1.45);
    EXPECT_EQ(game.runningLayer<BadzoomView>(), closeUp);
    game.advance(0.1);
    EXPECT_NE(game.runningLayer<Badview>(), nullptr);
}

TEST_F(AlarmCloseUpTest, TheBackKeyWaitsForTheMenuButtonsFirstRest) {
    BadzoomView* closeUp = start();
    game.advance(1.5);
    game.back();
    EXPECT_EQ(closeUp->getChildByTag(555), nullptr);
    // The second press comes at 2.55 s; the one at 1.5 s was dropped, not saved for later.
    game.advance(1.05);
    game.back();
    EXPECT_NE(closeUp->getChildByTag(555), nullptr);
    // The menu button gives way while the question is open.
    EXPECT_FALSE(closeUp->commonLayer->menuButton->isVisible());
}

TEST_F(AlarmCloseUpTest, LeavingThroughTheMenuWhileItRingsSilencesTheAlarm) {
    BadzoomView* closeUp = start();
    game.advance(2.6);
    const unsigned alarm = closeUp->alarmSoundId;
    ASSERT_TRUE(game.audio().isEffectSounding(alarm));
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(closeUp->isLeaving());
    // The sound stops with the tap itself, before the change of scene has run.
    EXPECT_FALSE(game.audio().isEffectSounding(alarm));
    game.advance(2.5);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    EXPECT_TRUE(game.audio().soundingEffects().empty());
}

TEST_F(AlarmCloseUpTest, AMenuTapJustAfterTheClockTapDropsTheWakeUpAndThePop) {
    BadzoomView* closeUp = start();
    game.advance(2.4);
    tapClock(closeUp);
    // The menu has to be tapped within 0.5 s of the clock tap, since after that it no longer
    // answers until the pop.
    game.advance(0.2);
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(closeUp->isLeaving());
    // Seven seconds is longer than the roughly 5.5 s from tap to pop, so a pop still pending would
    // have shown by now.
    game.advance(7.0);
    EXPECT_EQ(played("Boy 1_Yawn.mp3"), 0);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

}  // namespace
