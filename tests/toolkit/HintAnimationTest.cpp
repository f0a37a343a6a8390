/*
 * Follows the hint layer's sprites, a dragging hand, a tapping hand, a ring and an arrow, through
 * their animations in simulated time. Each test starts a hint, advances the game to chosen moments
 * and reads opacity, visibility, position and scale. The sprites exist from creation on and are
 * parked far off screen while unused, so starting a hint moves an existing sprite and hiding it
 * stops its actions and parks it again. Several checks depend on the exact sum of delays, so the
 * order and length of the advance calls matter.
 */
#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

class HintLayer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        hints = HintAnimation::create();
        ASSERT_NE(hints, nullptr);
        scene->addChild(hints, 50);
        game.runScene(scene);
    }

    harness::GameHarness game;
    // A plain pointer: the scene holds the layer once it has been added as a child.
    HintAnimation* hints = nullptr;
};

void expectAt(const engine::Node* node, float x, float y) {
    EXPECT_NEAR(node->getPositionX(), x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), y, 0.01f);
}

// Parked sprites are hidden in different ways: the hand and the ring by zero opacity, the tap hand
// by its visible flag. A change to one of them has to keep to its own way.
TEST_F(HintLayer, StartsWithEveryPictureParked) {
    EXPECT_EQ(hints->handSprite->getOpacity(), 0);
    expectAt(hints->handSprite, 1000000.0f, 1000000.0f);
    EXPECT_EQ(hints->roundSprite->getOpacity(), 0);
    EXPECT_FALSE(hints->tapHandSprite->isVisible());
    EXPECT_EQ(hints->tapHandSprite->getTexture(), hints->handSprite->getTexture());
    expectAt(hints->arrowSprite, 10000.0f, 10000.0f);
    EXPECT_EQ(hints->arrowSprite->getLocalZOrder(), 20);
}

TEST_F(HintLayer, DragHintWaitsThenRepeatsWithoutEnd) {
    // The hand travels 50 to the right of the points given, from 150 to 350. It waits 1.0 s, moves
    // for 1.5 s until 2.5 s, then hides for 0.2 s, so the next move begins at 2.7 s without the
    // first wait.
    hints->OneWayHintAnimation(1.0f, 100.0f, 200.0f, 300.0f, 200.0f, -1, 1.5f);
    engine::Sprite* hand = hints->handSprite;
    game.advance(0.5);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 0);
    expectAt(hand, 150.0f, 200.0f);

    game.advance(1.0);  // 1.5 s: opaque, half way
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_GT(hand->getPositionX(), 200.0f);
    EXPECT_LT(hand->getPositionX(), 300.0f);

    game.advance(1.1);  // 2.6 s: the move is over, the hand waits hidden at the start
    EXPECT_FALSE(hand->isVisible());
    expectAt(hand, 150.0f, 200.0f);
    game.advance(0.2);  // 2.8 s: shown again and moving
    EXPECT_TRUE(hand->isVisible());
    EXPECT_GT(hand->getPositionX(), 150.0f);

    // After many rounds there is still a single action, and x stays below 300 + 50, so the offset
    // does not add up from round to round.
    game.advance(120.0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    EXPECT_LT(hand->getPositionX(), 350.1f);
    EXPECT_EQ(hand->getPositionY(), 200.0f);
}

TEST_F(HintLayer, HideHintDuringTheDragPauseParksTheHandUntilTheNextHint) {
    hints->OneWayHintAnimation(0.0f, 100.0f, 200.0f, 300.0f, 200.0f, -1, 1.0f);
    // The move takes 1.0 s with no delay, so 1.1 s falls between its end and the next start at 1.2
    // s.
    game.advance(1.1);  // inside the 0.2 s pause
    ASSERT_FALSE(hints->handSprite->isVisible());
    hints->HideHint();
    // Long enough for several rounds: had the repeating action survived, it would have shown the
    // hand again.
    game.advance(3.0);
    EXPECT_FALSE(hints->handSprite->isVisible());
    EXPECT_EQ(hints->handSprite->getOpacity(), 0);
    expectAt(hints->handSprite, 10000.0f, 100000.0f);

    hints->OneWayHintAnimation(0.5f, 400.0f, 100.0f, 600.0f, 100.0f, -1, 1.0f);
    // The new hint has to undo the hidden flag left by the pause. It sets flag and start point at
    // once, 400 + 50 = 450, though its delay of 0.5 s has not passed.
    EXPECT_TRUE(hints->handSprite->isVisible());
    expectAt(hints->handSprite, 450.0f, 100.0f);
}

TEST_F(HintLayer, TapHintMovesToTheNewPointWithItsTopLeftCornerThere) {
    hints->ShowTapHintHand({200.0f, 300.0f}, 0.0f, 0.0f);
    game.advance(0.7);
    // The second call comes while the first hint is pulsing; it must hide the hand again and wait
    // out its own 0.5 s, so the hand is hidden at 0.4 s and visible at 0.6 s.
    hints->ShowTapHintHand({600.0f, 500.0f}, 0.0f, 0.5f);
    engine::Sprite* tap = hints->tapHandSprite;
    EXPECT_FALSE(tap->isVisible());
    game.advance(0.4);
    EXPECT_FALSE(tap->isVisible());
    game.advance(0.2);
    EXPECT_TRUE(tap->isVisible());
    // The pulse scales about the top-left corner, so the corner stays on the point all the time.
    for (int i = 0; i < 6; ++i) {
        // The y axis points up, so the top-left corner is the smallest x and the largest y of the
        // box.
        const engine::Rect box = tap->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), 600.0f, 0.01f);
        EXPECT_NEAR(box.getMaxY(), 500.0f, 0.01f);
        game.advance(0.15);
    }
    // The count of four shows that a second hint reuses the tap sprite instead of adding another.
    EXPECT_EQ(hints->getChildrenCount(), 4u);
}

// One pulse lasts 1 s and is smallest near 0.3 s, so 1.3 s is the same moment of the second pulse.
TEST_F(HintLayer, TapHintPulsesOnceASecond) {
    hints->ShowTapHintHand({200.0f, 300.0f}, 0.0f, 0.0f);
    game.advance(0.3);
    EXPECT_NEAR(hints->tapHandSprite->getScale(), 0.8f, 0.03f);
    game.advance(0.4);  // 0.7 s: back at full size
    EXPECT_NEAR(hints->tapHandSprite->getScale(), 1.0f, 0.03f);
    game.advance(0.6);  // 1.3 s: small again in the second pulse
    EXPECT_NEAR(hints->tapHandSprite->getScale(), 0.8f, 0.03f);
}

// Pulse and delay run side by side: at 0.3 s the ring has already shrunk while still transparent,
// and at 0.6 s the delay of 0.5 s is over. The scale then swings between 0.3 and 0.8, checked with
// a margin of 0.01.
TEST_F(HintLayer, RingPulsesAtOnceButShowsOnlyAfterItsDelay) {
    hints->RoundHint({500.0f, 300.0f}, 0.5f);
    engine::Sprite* ring = hints->roundSprite;
    EXPECT_EQ(ring->getLocalZOrder(), 100000);
    expectAt(ring, 500.0f, 300.0f);
    game.advance(0.3);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_LT(ring->getScale(), 0.8f);
    game.advance(0.3);
    EXPECT_EQ(ring->getOpacity(), 255);
    game.advance(5.0);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_GE(ring->getScale(), 0.29f);
    EXPECT_LE(ring->getScale(), 0.81f);
}

// One HideHint call ends ring and tap hand together, but they are parked at different points.
TEST_F(HintLayer, HideHintAlsoEndsTheRing) {
    hints->RoundHint({500.0f, 300.0f}, 0.0f);
    hints->ShowTapHintHand({100.0f, 100.0f}, 0.0f, 0.0f);
    game.advance(1.0);
    hints->HideHint();
    EXPECT_EQ(hints->roundSprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints->roundSprite->getOpacity(), 0);
    expectAt(hints->roundSprite, 10000.0f, 100000.0f);
    EXPECT_EQ(hints->tapHandSprite->getNumberOfRunningActions(), 0u);
    expectAt(hints->tapHandSprite, 10000.0f, 10000.0f);
}

// At 0.5 s the drag is halfway through its 1.0 s move, so the hand must still be opaque and
// running after the ring is gone.
TEST_F(HintLayer, HideRoundHintParksOnlyTheRing) {
    hints->RoundHint({500.0f, 300.0f}, 0.0f);
    hints->OneWayHintAnimation(0.0f, 100.0f, 200.0f, 300.0f, 200.0f, -1, 1.0f);
    game.advance(0.5);
    hints->HideRoundHint();
    EXPECT_EQ(hints->roundSprite->getOpacity(), 0);
    EXPECT_EQ(hints->handSprite->getOpacity(), 255);
    EXPECT_EQ(hints->handSprite->getNumberOfRunningActions(), 1u);
}

}  // namespace
