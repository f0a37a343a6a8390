/*
 * Runs the alarm scene as a chain of timers that one tap sets going again. Create_PlayArea() lays
 * out the bed and the clock and schedules the alarm. A tap on the clock silences it, sets the
 * shared flags and schedules character_wakeup(), which in turn schedules redirect() to pop the
 * scene. Sounds, pictures and animations are matched to these timers only by their durations, so a
 * change to one time needs a look at the others.
 */
#include "home/BadzoomView.h"

#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/SetAnimation.h"

const SceneSetup BadzoomView::setup{
    .className = "BadzoomView",
    .background = "Badzoom_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 10,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup1,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kMenuButtonRest = 2.5f;
constexpr float kRingsAfter = 2.0f;
// 0.2 s later than kRingsAfter, so the alarm is already sounding and alarmSoundId is set before a
// tap can stop it.
constexpr float kTappableAfter = 2.2f;
constexpr float kHintAfter = 3.0f;
constexpr float kWakeUpAfter = 0.5f;
// Longer than kPopAfter, 6 s against 5 s, so the button is still resting when the scene pops, and
// onKeyReleased() ignores the back key for just as long.
constexpr float kMenuButtonRestWhileWaking = 6.0f;
constexpr float kPopAfter = 5.0f;

// By character, 1 to 4; index 0 is unused.
const char* const kYawns[5] = {"", "Boy 1_Yawn.mp3", "Boy 2_Yawn.mp3", "Girl 1_Yawn.mp3", "Girl 2_Yawn.mp3"};

}  // namespace

// -- creation ------------------------------------------------------------------

void BadzoomView::Create_PlayArea() {
    character = checkedCharacter();
    const float w = static_cast<float>(I5_Width);

    createSprite(this, "Badzoom_bad.png", 512.0f, 294.0f, 1);
    createSprite(this, "Badzoom_pillow.png", 810.0f, 299.0f, 1);
    // commonLayer and hintLayer are used in this method without a null check, so both have to
    // exist before it runs.
    lockFor(commonLayer->menuButton, kMenuButtonRest);

    sleepingShadow = createSprite(this, "shadow-Sleeping.png", 504.0f, 210.0f, 2);
    sleepingShadow->setOpacity(150);
    sleepingShadow->setScale(0.9f);
    sleepingSkeleton = createChild(this, sleepingSkeletonName(character), 1.0f, {424.0f, 113.0f}, 2);
    sleepingSkeleton->setAnimation(kIdleTrack, "Sleep", true);
    // Shadow, child and blanket share z 2, so the order of creation stacks them: the blanket has
    // to come last to cover the child.
    blanket = createSprite(this, "Badzoom_blanket-1.png", 289.0f, 220.0f, 2);
    createSprite(this, "Badzoom_clock-stand.png", 894.0f + 2.0f * w, 79.0f, 3);
    clockSkeleton =
        createSkeletonAnimation(this, "clock.json", "clock.atlas", 0.9f, {907.0f + 2.0f * w, 73.0f}, 3);
    clockSkeleton->setAnimation(kIdleTrack, "Idle", false);
    // 254 looks solid but keeps the clock from counting as unused; the fade to 255 below, after
    // kTappableAfter, opens it to taps.
    clockSkeleton->setOpacity(254);

    clockSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(kTappableAfter),
                                                      engine::FadeTo::create(0.0f, 255)));
    clockSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(kRingsAfter),
                                                      SetAnimation::create(clockSkeleton, "Alarm", true)));
    // A loop started after the scene has begun leaving would sound on in the next one.
    scheduleOnce(unlessLeaving([this] { Alar_Start(); }), kRingsAfter, "Alar_Start");
    hintLayer->ShowTapHintHand({900.0f + 2.0f * w, 160.0f}, 0.0f, kHintAfter);
}

void BadzoomView::Start_Vocal() {
    playEffectOnce("Good Morning.mp3");
}

void BadzoomView::Alar_Start() {
    alarmSoundId = playSceneLoop("Alarm.mp3");
}

// -- taps ----------------------------------------------------------------------

bool BadzoomView::onTouchesBegan(engine::Touch*, engine::Event*) {
    // A touch beside the clock, before it is ready or after it was used ends here, so the wake-up
    // chain starts once.
    if (!clockSkeleton->getBoundingBox().containsPoint(touchPoint) || !isUnused(clockSkeleton)) {
        return true;
    }
    TapSound();
    IsPushPop = true;
    Is_alarm_stop = 1;
    hintLayer->HideHint();
    stopSceneLoop(alarmSoundId);
    markUsed(clockSkeleton);
    clockSkeleton->stopAllActions();
    // "Alarm" keeps looping on track 0; the idle on track 1 plays over it.
    clockSkeleton->setAnimation(kIdleTrack, "Idle", true);
    scheduleOnce(unlessLeaving([this] { character_wakeup(); }), kWakeUpAfter, "character_wakeup");
    playEffectOnce("It's Wake up Time.mp3");
    // The blanket begins to move 0.5 s after the tap, together with character_wakeup(), and its
    // three pictures take 0.2 s each, so it is done about 1.1 s after the tap.
    blanket->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                ImageChange::create("Badzoom_blanket-2.png", 0.2f),
                                                ImageChange::create("Badzoom_blanket-3.png", 0.2f),
                                                ImageChange::create("Badzoom_blanket-4.png", 0.2f)));
    return true;
}

// -- timed steps ---------------------------------------------------------------

void BadzoomView::character_wakeup() {
    // Counted from the start of the yawn: the shadow goes at 3.4 s, 1.6 s before the scene pops.
    sleepingShadow->runAction(
        engine::Sequence::create(engine::DelayTime::create(3.4f), engine::Hide::create()));
    sleepingSkeleton->setAnimation(kIdleTrack, "Yawn", false);
    // Queued on the same track, so the child sits up when the yawn has ended; setAnimation() here
    // would cut the yawn off.
    sleepingSkeleton->addAnimation(kIdleTrack, "Sleep_To_Sit", false, 0.0f);
    // The index relies on checkedCharacter() giving 1 to 4; character 3, for example, plays "Girl
    // 1_Yawn.mp3".
    playEffectOnce(kYawns[character]);
    lockFor(commonLayer->menuButton, kMenuButtonRestWhileWaking);
    // With the 0.5 s before this method, the pop comes 5.5 s after the tap.
    scheduleOnce(unlessLeaving([this] { redirect(); }), kPopAfter, "redirect");
}

void BadzoomView::redirect() {
    popSceneOnce();
}

// -- back key ------------------------------------------------------------------

void BadzoomView::onKeyReleased(engine::KeyCode keyCode, engine::Event* event) {
    // While the button rests the key press is dropped, not kept for later.
    if (isBusy(commonLayer->menuButton)) {
        return;
    }
    GameScene::onKeyReleased(keyCode, event);
}
