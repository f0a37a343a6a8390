/*
 * Checks the slide ride, where the child is picked up at the foot, carried under the finger and
 * let go at the top to slide down. A carry ends in one of two ways: reaching the top starts the
 * slide by itself, while a release or cancel before that puts the child back at the foot. The
 * close button and the common layer are hidden during the carry and return with its end. The tests
 * follow the child's position, its shadow, the drag flag and the event dispatcher through these
 * states.
 */
#include <gtest/gtest.h>

#include "engine/EventDispatcher.h"
#include "engine/base/Rect.h"
#include "playground/PlaygroundStage.h"
#include "playground/Slideview.h"
#include "shell/CommonClass.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

namespace {

const engine::Vec2 kFoot{156.0f, 249.0f};
const engine::Vec2 kOnChild{156.0f, 393.0f};
const engine::Vec2 kOnTop{503.0f, 516.0f};

class SlideTest : public PlaygroundStage {
protected:
    void SetUp() override {
        PlaygroundStage::SetUp();
        openHub();
        slide = pushRide<Slideview>();
        ASSERT_NE(slide, nullptr);
        child = slide->playerSkeleton;
    }
    bool uiShows() { return slide->closeButton->isVisible() && slide->commonLayer->isVisible(); }
    // Not the opposite of uiShows(): with one of the two parts visible and the other hidden, both
    // return false, so half-switched buttons fail either check.
    bool uiHidden() { return !slide->closeButton->isVisible() && !slide->commonLayer->isVisible(); }
    // The rest state as a whole. Position is compared exactly, so the child has to be put back on
    // the spot, not merely near it.
    bool standsAtTheFoot() {
        return child->getPosition() == kFoot && slide->playerShadow->isVisible() && slide->isDragging == 0 &&
               uiShows();
    }

    Slideview* slide = nullptr;
    skeleton::SkeletonNode* child = nullptr;
};

TEST_F(SlideTest, TheDragHintRunsFromTheChildToTheTopOfTheSlide) {
    ASSERT_NE(slide->commonLayer, nullptr);
    EXPECT_EQ(slide->commonLayer->getLocalZOrder(), 50);
    EXPECT_TRUE(inBox(child, {155.0f, 393.0f}));
    // The top area spans x 426 to 566 and y 466 to 592, and the hint's end point (503, 516) lies
    // inside it.
    EXPECT_TRUE((engine::Rect{426.0f, 466.0f, 140.0f, 126.0f}.containsPoint({503.0f, 516.0f})));
    EXPECT_TRUE(standsAtTheFoot());
    game.advance(0.4);
    // The hand is drawn 50 to the right of the point it shows: 155 + 50 = 205. It is still fading
    // in at 0.4 s and fully opaque by 0.6 s.
    EXPECT_EQ(slide->hintLayer->handSprite->getPosition(), (engine::Vec2{205.0f, 393.0f}));
    EXPECT_NE(slide->hintLayer->handSprite->getOpacity(), 255);
    game.advance(0.2);
    EXPECT_EQ(slide->hintLayer->handSprite->getOpacity(), 255);
}

TEST_F(SlideTest, ThePickedUpChildHangsBelowTheFingerAndGoesBackWhenLetGoBeforeTheTop) {
    game.advance(1.0);
    game.touchDown(kOnChild);
    EXPECT_EQ(slide->isDragging, 1);
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_TRUE(uiHidden());
    EXPECT_FALSE(slide->playerShadow->isVisible());
    // The child hangs 100 below the finger from the first touch on: 393 - 100 = 293, and after the
    // move 420 - 100 = 320.
    EXPECT_EQ(child->getPosition(), (engine::Vec2{156.0f, 293.0f}));
    EXPECT_GT(slide->hintLayer->handSprite->getPositionX(), 1024.0f);
    game.touchMove({300.0f, 420.0f});
    EXPECT_EQ(child->getPosition(), (engine::Vec2{300.0f, 320.0f}));
    // Drops the pick-up sound, so the empty list below covers the release alone.
    game.audio().clearCalls();
    game.touchUp({300.0f, 420.0f});
    EXPECT_TRUE(standsAtTheFoot());
    EXPECT_TRUE(game.audio().effectFiles().empty());
    // The hint stays away.
    game.advance(2.0);
    EXPECT_GT(slide->hintLayer->handSprite->getPositionX(), 1024.0f);
}

TEST_F(SlideTest, CarriedToTheTopTheChildSlidesDownAndIsBackAtTheFootAfter2Point2Seconds) {
    game.touchDown(kOnChild);
    game.touchMove({400.0f, 450.0f});
    // Reaching the top ends the carry without a release. The child leaves the finger's offset,
    // which would give y 416, for the slide's own starting point at (508, 395).
    game.touchMove(kOnTop);
    EXPECT_EQ(slide->isDragging, 0);
    EXPECT_TRUE(uiShows());
    EXPECT_EQ(child->getPosition(), (engine::Vec2{508.0f, 395.0f}));
    EXPECT_EQ(child->getCurrent(1)->getAnimationName(), "Slide");
    EXPECT_FALSE(game.director()->getEventDispatcher()->isEnabled());
    // Input is off while the child slides, so lifting the finger here must not disturb the slide.
    game.touchUp(kOnTop);
    // By 1.75 s the child has reached the lower end of the slide, still without its shadow; by
    // 2.25 s it stands at the foot again.
    game.advance(1.75);
    EXPECT_NEAR(child->getPositionX(), 506.0f, 0.5f);
    EXPECT_NEAR(child->getPositionY(), 128.0f, 0.5f);
    EXPECT_FALSE(slide->playerShadow->isVisible());
    game.advance(0.5);
    EXPECT_TRUE(standsAtTheFoot());
    // Input comes back later than the child does: still off at 2.25 s, on by 2.55 s.
    EXPECT_FALSE(game.director()->getEventDispatcher()->isEnabled());
    game.advance(0.3);
    EXPECT_TRUE(game.director()->getEventDispatcher()->isEnabled());
    // The next carry takes the next first finger.
    game.touchDown(kOnChild);
    EXPECT_EQ(slide->isDragging, 1);
}

TEST_F(SlideTest, ACancelledCarryPutsTheChildBackAtTheFoot) {
    game.touchDown(kOnChild);
    game.touchMove({300.0f, 420.0f});
    game.touchCancel({300.0f, 420.0f});
    EXPECT_TRUE(standsAtTheFoot());
    // A new touch elsewhere carries nothing.
    game.touchDown({800.0f, 300.0f});
    game.touchMove({820.0f, 320.0f});
    EXPECT_EQ(child->getPosition(), kFoot);
}

TEST_F(SlideTest, AnotherFingerStillClosesTheRideWhileTheChildIsCarried) {
    game.touchDown(kOnChild, 0);
    game.touchMove({300.0f, 420.0f}, 0);
    ASSERT_TRUE(uiHidden());
    // The second finger moves nothing; its tap on the hidden close button pops the ride.
    game.touchDown({700.0f, 300.0f}, 1);
    game.touchMove({720.0f, 300.0f}, 1);
    EXPECT_EQ(child->getPosition(), (engine::Vec2{300.0f, 320.0f}));
    game.touchUp({720.0f, 300.0f}, 1);
    game.tap(kClose, 1);
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.step();
    EXPECT_NE(game.runningLayer<PlayGround_Main>(), nullptr);
    EXPECT_EQ(stackDepth(), 1u);
}

}  // namespace
