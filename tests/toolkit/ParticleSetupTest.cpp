/*
 * Checks the layer that fires a burst of particles with a sound after a delay. The flag passed to
 * ResetParticle chooses between the tool burst and the phase-complete burst, which differ in
 * sound, place and order. The tests advance the game to just before and just after the due time,
 * then count sounds and children. A finished burst must take itself off the layer, so that
 * repeated use does not fill it up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/services/RecordingAudio.h"
#include "support/GameHarness.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/PatternScene.h"

namespace {

class BurstLayer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        bursts = ParticleSetup::create();
        ASSERT_NE(bursts, nullptr);
        scene->addChild(bursts, 20);
        game.runScene(scene);
    }

    int played(const std::string& file) { return timesPlayed(game, file); }
    // Gives null if the child is some other kind of node, and at() needs an index that exists, so
    // tests check the child count first.
    engine::ParticleSystem* burstAt(std::size_t index) const {
        return dynamic_cast<engine::ParticleSystem*>(bursts->getChildren().at(index));
    }

    harness::GameHarness game;
    ParticleSetup* bursts = nullptr;
};

TEST_F(BurstLayer, ToolCompleteBurstComesAfterItsDelayWhereAsked) {
    bursts->ResetParticle(false, {300.0f, 400.0f}, 0.6f);
    // The delay is 0.6 s, so nothing may happen at 0.55 s, and both sound and burst must be there
    // at 0.65 s.
    game.advance(0.55);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 0);
    EXPECT_EQ(bursts->getChildrenCount(), 0u);
    game.advance(0.1);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 1);
    ASSERT_EQ(bursts->getChildrenCount(), 1u);
    engine::ParticleSystem* burst = burstAt(0);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), (engine::Vec2{300.0f, 400.0f}));
    EXPECT_EQ(burst->getLocalZOrder(), 10000);
}

TEST_F(BurstLayer, APendingBurstKeepsItsTimeAndTakesTheLastCallsValues) {
    bursts->ResetParticle(false, {300.0f, 400.0f}, 0.6f);
    game.advance(0.2);
    // This call alone would fire at 0.2 + 0.5 = 0.7 s, yet the burst is there at 0.65 s: the first
    // call's time stands, while the flag comes from the second.
    bursts->ResetParticle(true, {10.0f, 20.0f}, 0.5f);
    game.advance(0.35);  // 0.55 s after the first call
    EXPECT_EQ(bursts->getChildrenCount(), 0u);
    game.advance(0.1);
    ASSERT_EQ(bursts->getChildrenCount(), 1u);
    EXPECT_EQ(played("FUll Partical.mp3"), 1);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 0);
    // The phase-complete burst sits at the top centre whatever was passed.
    EXPECT_EQ(burstAt(0)->getPosition(), (engine::Vec2{512.0f, 768.0f}));
    EXPECT_EQ(burstAt(0)->getLocalZOrder(), 9990);
    game.advance(1.0);
    // A full second later the total is still one, so the second call did not queue a burst of its
    // own.
    EXPECT_EQ(played("FUll Partical.mp3") + played("Tool Complete 1.mp3"), 1);
}

// Once a burst has fired nothing is pending, so the next call starts a fresh delay.
TEST_F(BurstLayer, CallsAfterTheBurstFiredMakeNewBursts) {
    bursts->ResetParticle(false, {100.0f, 100.0f}, 0.5f);
    game.advance(1.0);
    bursts->ResetParticle(false, {200.0f, 100.0f}, 0.5f);
    game.advance(1.0);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 2);
}

TEST_F(BurstLayer, FinishedBurstsLeaveTheLayer) {
    for (int i = 0; i < 5; ++i) {
        // The flag alternates so that both kinds are covered, and the delay of 0.1 s ends well
        // before the next call, so no call merges with the one before.
        bursts->ResetParticle(i % 2 == 0, {100.0f, 100.0f}, 0.1f);
        game.advance(0.5);
    }
    // Makes sure that there was something to clean up, otherwise the zero below would prove
    // nothing.
    EXPECT_GT(bursts->getChildrenCount(), 0u);
    game.advance(20.0);
    EXPECT_EQ(bursts->getChildrenCount(), 0u);
}

}  // namespace
