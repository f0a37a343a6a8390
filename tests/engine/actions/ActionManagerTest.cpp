/*
 * Runs actions on nodes and checks how they are counted, found by tag, stopped and ordered. The
 * action manager has to cope with nodes that are not yet running, and with actions that stop
 * others or remove their node in the middle of a step.
 */
#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;
using probe::ProbeAction;
using Journal = std::vector<std::string>;

namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    harness::EngineHarness h;
};

TEST_F(ActionManagerTest, TagsFindAndStopTheirActions) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    Action* tagged = DelayTime::create(5.0f);
    tagged->setTag(5556);
    node->runAction(tagged);
    node->runAction(DelayTime::create(5.0f));
    Action* second = node->runAction(MoveBy::create(5.0f, Vec2{1, 0}));
    second->setTag(5556);

    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(5556), 2u);
    // Two actions share the tag, and the lookup gives the one added first.
    EXPECT_EQ(node->getActionByTag(5556), tagged);
    // Stops only that first match, so the next lookup finds the second. stopAllActionsByTag
    // removes whatever matches remain.
    node->stopActionByTag(5556);
    EXPECT_EQ(node->getActionByTag(5556), second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(5556);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(5556), nullptr);
}

TEST_F(ActionManagerTest, ActionsOnANodeNotYetRunningCountAtOnceAndWaitForTheScene) {
    Scene* scene = Scene::create();
    scene->retain();  // kept by the test until the director takes it
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(DelayTime::create(3.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Longer than the action's three seconds. It must not use up any of them, because its node is
    // not running.
    h.advance(5.0);  // no scene runs yet
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.runScene(scene);
    // One frame short of the full delay, counted from when the scene starts.
    h.advance(3.0 - 1.0 / 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->release();
}

TEST_F(ActionManagerTest, StoppingAnotherActionOrRemovingTheNodeFromAStepIsSafe) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    Journal journal;
    Action* victim = node->runAction(ProbeAction::create(1.0f, "victim", &journal));
    // The victim is stopped at 0.1 seconds, while the manager is stepping this sequence. At 0.2
    // the node removes itself, which drops the sequence that is running.
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { node->stopAction(victim); }),
                                     DelayTime::create(0.1f), RemoveSelf::create()));
    h.advance(1.0);
    // A stopped action writes nothing more, so the journal shows neither progress nor an end.
    EXPECT_EQ(journal, (Journal{"victim start"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionManagerTest, TheLaterOfTwoActionsOnOnePropertyWins) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    // Both actions write the scale in every frame. The one added later steps last, so its value
    // stays: 0.5 at the end, not 3.
    node->runAction(ScaleTo::create(1.0f, 3.0f));
    node->runAction(ScaleTo::create(1.0f, 0.5f));
    h.advance(1.0);
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
}

}  // namespace
