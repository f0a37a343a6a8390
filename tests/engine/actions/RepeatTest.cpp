/*
 * Checks how repeated actions restart, what each round starts from and when they count as over.
 * Probe actions write their hooks to the fixture's journal; the tests advance the clock and
 * compare the journal, the node's position or its number of running actions.
 */
#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "engine/Engine.h"
#include "support/NodeStage.h"

using namespace engine;
using probe::ProbeAction;
using Journal = std::vector<std::string>;

namespace {

class RepeatTest : public harness::NodeStage {
protected:
    Journal journal;
};

TEST_F(RepeatTest, RestartsTheSameStepsEachRound) {
    // The probe fills the first half of each 0.5 s round, so three rounds take exactly 1.5 s.
    node->runAction(Repeat::create(
        Sequence::create(ProbeAction::create(0.25f, "a", &journal), DelayTime::create(0.25f)), 3));
    h.advance(1.5);
    const Journal round{"a start", "a end", "a stop"};
    Journal expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), round.begin(), round.end());
    }
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, EachRoundCapturesItsStartValuesAfresh) {
    node->setPosition(495, 0);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(1.0f, Vec2{-500, 0}), Place::create(Vec2{1000, 0}))));
    h.advance(0.5);
    // Halfway from 495 to -500 is -2.5. A second round that reused 495 would show this again
    // instead of 250.
    EXPECT_NEAR(node->getPositionX(), (495 - 500) / 2.0f, 0.5f);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1000.0f);
    h.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 250.0f, 0.5f);  // second pass starts at 1000
}

TEST_F(RepeatTest, HugeCountsKeepTheirTimingAndNeverEnd) {
    // The largest 32-bit count and the one below it; adding one to the largest would wrap to 0.
    for (unsigned int times : {4294967295u, 4294967294u}) {
        journal.clear();
        Node* target = Node::create();
        scene->addChild(target);
        target->runAction(Repeat::create(ProbeAction::create(0.5f, "p", &journal), times));
        h.advance(600.0);  // ten minutes of rounds
        // 600 s hold 1200 rounds of 0.5 s, and one more starts in the frame in which the 1200th
        // ends.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "p start"), 1201) << times;
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        target->removeFromParent();
    }
}

TEST_F(RepeatTest, RepeatForeverCountsAsRunningUntilTakenOff) {
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.3f, Vec2{-15, 0}), MoveBy::create(0.3f, Vec2{15, 0}))));
    // 100 rounds of 0.6 s, long enough for a small error per round to add up.
    h.advance(60.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
