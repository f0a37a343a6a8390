/*
 * Runs the slide as a carry followed by a timed ride. A touch on the child picks it up, every move
 * hangs it below the finger, and once the finger enters the top rectangle a chain of actions takes
 * over. The handlers share isDragging, which is 1 from pick-up until slideDown or the lift clears
 * it, so lifting the finger during the slide does not send the child back to the foot. The
 * interface and the shadow go away at pick-up, and both ways of ending a carry have to bring them
 * back.
 */
#include "playground/Slideview.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Rect.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

std::string char_name_slide[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup Slideview::setup = [] {
    SceneSetup setup = rideSetup("Slideview");
    setup.commonLayerZ = 50;
    setup.overlaysBeforePurge = true;
    return setup;
}();

namespace {

constexpr int kIdleTrack = 1;
// Outlasts the slide of 1.7 + 0.5 = 2.2 s by 0.3 s.
constexpr float kSlideRest = 2.5f;
constexpr float kHangBelow = 100.0f;
const engine::Vec2 kFoot{156.0f, 249.0f};
// Where a carried child is put on the slide, tested against the finger.
const engine::Rect kSlideTop{426.0f, 466.0f, 140.0f, 126.0f};

const SceneryPicture kScenery[] = {
    {"Swing_sky.png", 512, 649, 1},
    kCloud1,
    kCloud2,
    {"Slideview_mountain.png", 446, 552, 1},
    {"Slideview_home-2.png", 21, 573, 1},
    {"Slideview_home-1.png", 104, 577, 1},
    {"Slideview_home-1.png", 294, 580, 1},
    {"Slideview_home-3.png", 905, 583, 1},
    {"Slideview_tree.png", 989, 665, 1},
    {"Slideview_frence.png", 510, 516, 1},
    {"Slideview_slide-2.png", 481, 154, 1},
    {"Slideview_slide.png", 492, 481, 1},
    {"Slideview_toy.png", 662, 237, 1},
    {"Slideview_grass-1.png", 244, 84, 1},
    {"Slideview_grass-2.png", 408, 30, 1},
    {"Slideview_grass-3.png", 684, 66, 1},
    {"Slideview_grassobject.png", 948, 238, 1},
    {"Slideview_grass-object2.png", 321, 495, 1},
};

}  // namespace

void Slideview::Create_PlayArea() {
    addScenery(this, kScenery);

    playerSkeleton = createChild(this, frontSkeletonName(checkedCharacter()), 0.35f, kFoot, 2);
    idleCharacters.push_back(playerIdle(playerSkeleton, playerVoice(char_name_slide)));
    schedule(&GameScene::randomAnimation);

    playerSkeleton->setAnimation(kIdleTrack, "Idle", true);
    // Replaces the x scale only; the y scale stays as createChild set it.
    playerSkeleton->setScaleX(0.35f * BtnScaleY);
    // A child of the skeleton, so it follows every move; z -1 draws it behind the body.
    playerShadow = createSprite(playerSkeleton, "Common_Shadow.png", -27.0f, 160.0f, -1);
    dressForTheDay(playerSkeleton);

    addCloseButton();
    hintLayer->OneWayHintAnimation(0.5f, 155.0f, 393.0f, 503.0f, 516.0f, -1, 1.5f);
}

void Slideview::Start_Vocal() {
    playEffectOnce("Yeaa Slide.mp3");
}

void Slideview::showUi() {
    // The overlay may be absent and is tested; the close button is not, so addCloseButton must
    // have run before this.
    closeButton->setVisible(true);
    if (commonLayer != nullptr) {
        commonLayer->setVisible(true);
    }
}

void Slideview::hideUi() {
    closeButton->setVisible(false);
    if (commonLayer != nullptr) {
        commonLayer->setVisible(false);
    }
}

// -- touches -------------------------------------------------------------------

bool Slideview::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (playerSkeleton->getBoundingBox().containsPoint(touchPoint)) {
        isDragging = 1;
        TapSound();
        hideUi();
        hintLayer->HideHint();
        hangBelowFinger();
        playerShadow->setVisible(false);
    }
    closeIfTapped(touchPoint);
    return true;
}

void Slideview::onOtherTouchBegan(engine::Touch* touch, engine::Event*) {
    closeIfTapped(touchInNodeSpace(this, touch));
}

void Slideview::onTouchesMoved(engine::Touch*, engine::Event*) {
    // After slideDown this stops further moves of the same finger, so one carry starts at most one
    // slide.
    if (isDragging != 1) {
        return;
    }
    hangBelowFinger();
    // A finger at (496, 500) lies inside x 426 to 566 and y 466 to 592, while the child itself
    // hangs at (496, 400), close to where the slide begins.
    if (kSlideTop.containsPoint(touchPoint)) {
        slideDown();
    }
}

void Slideview::onTouchesEnded(engine::Touch*, engine::Event*) {
    // Let go before the top (or taken away by the system): back to the foot.
    if (isDragging == 1) {
        showUi();
        playerShadow->setVisible(true);
        playerSkeleton->setPosition(kFoot);
        isDragging = 0;
    }
}

void Slideview::hangBelowFinger() {
    playerSkeleton->setPosition(touchPoint.x, touchPoint.y - kHangBelow);
}

void Slideview::slideDown() {
    // Needed here because isDragging is 0 by the time the finger lifts, and onTouchesEnded then
    // restores nothing.
    showUi();
    Touch_Method(kSlideRest);
    playerSkeleton->setPosition(508.0f, 395.0f);
    // 1.7 s down and 0.5 s of rest at the bottom; the move of zero length then jumps straight to
    // the foot.
    playerSkeleton->runAction(engine::Sequence::create(engine::MoveTo::create(1.7f, {506.0f, 128.0f}),
                                                       engine::DelayTime::create(0.5f),
                                                       engine::MoveTo::create(0.0f, kFoot)));
    // The shadow waits out the same 2.2 s, so it reappears just as the child is back on its feet.
    playerShadow->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.2f), engine::Show::create()));
    playerSkeleton->setAnimation(kIdleTrack, "Slide", false);
    isDragging = 0;
}
