/*
 * Checks in which frame the steps of Sequence and Spawn start, end and stop. Probe actions write
 * to the fixture's journal and callbacks record calls or frame numbers, while the tests move the
 * harness on by single frames or by seconds. The numbers rest on a frame of 1/60 s, and the frame
 * in which a step starts already counts towards it, so a 0.5 s step takes 30 frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ProbeAction.h"
#include "engine/Engine.h"
#include "support/NodeStage.h"

using namespace engine;
using probe::ProbeAction;
using Journal = std::vector<std::string>;

namespace {

class SequenceTest : public harness::NodeStage {
protected:
    // Probes hold a plain pointer to this journal and append to it, so a test that runs several
    // cases has to clear it between them.
    Journal journal;
};

TEST_F(SequenceTest, StepsStartAndStopAsTheSequenceMovesOn) {
    node->runAction(
        Sequence::create(ProbeAction::create(0.5f, "a", &journal), ProbeAction::create(0.5f, "b", &journal)));
    EXPECT_TRUE(journal.empty());  // steps start with the next frame
    h.step();
    EXPECT_EQ(journal, (Journal{"a start"}));
    // One frame has already passed, so 29 more complete the 30 of step a. In that same frame a
    // ends and stops and b starts.
    h.advance(0.5 - 1.0 / 60);
    EXPECT_EQ(journal, (Journal{"a start", "a end", "a stop", "b start"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.advance(0.5);
    EXPECT_EQ(journal, (Journal{"a start", "a end", "a stop", "b start", "b end", "b stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, TakingItOffCallsNoStopHook) {
    // Covers both ways of ending early, detaching the node and stopping its actions. The stop hook
    // belongs to a step that has run its course, so code that must run on an early end cannot rely
    // on it.
    for (bool removeNode : {false, true}) {
        journal.clear();
        Node* target = Node::create();
        scene->addChild(target);
        target->runAction(
            Sequence::create(ProbeAction::create(1.0f, "a", &journal), DelayTime::create(1.0f)));
        h.advance(0.5);
        if (removeNode) {
            target->removeFromParent();
        } else {
            target->stopAllActions();
        }
        // Long enough for both steps to have run out, so a hook that came late would still show up
        // in the journal.
        h.advance(2.0);
        EXPECT_EQ(journal, (Journal{"a start"})) << (removeNode ? "removed" : "stopped");
    }
}

TEST_F(SequenceTest, ZeroDurationStepsActInOrderInTheFrameTheyAreReached) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([&] { calls.push_back("one"); }),
        ProbeAction::create(0.0f, "zero", &journal), CallFunc::create([&] { calls.push_back("two"); }),
        MoveTo::create(0.0f, Vec2{5, 6}), Hide::create()));
    // 59 frames are 0.983 s, just short of the delay. The 60th completes it, and all five steps
    // behind it act in that one frame.
    h.step(59);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(node->isVisible());
    h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(journal, (Journal{"zero start", "zero end", "zero stop"}));
    EXPECT_EQ(node->getPosition(), (Vec2{5, 6}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, AZeroDurationActionRunAloneActsOnceAndIsDoneInTheNextFrame) {
    node->runAction(ProbeAction::create(0.0f, "zero", &journal));
    // The action counts as running from runAction on, although its hooks run only with the next
    // step.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step();
    EXPECT_EQ(journal, (Journal{"zero start", "zero end", "zero stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, TimingAddsUpOverManySteps) {
    // A delay and six 1.08 s steps: busy for 7.48 s, not a frame more.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(1.0f)};
    for (int i = 0; i < 6; ++i) {
        steps.push_back(DelayTime::create(1.08f));
    }
    // 7.48 s is 448.8 frames, so the sequence is still busy after 448 and done after 449. Each
    // 1.08 s step is 64.8 frames; rounding every one up to 65 would give 60 + 6 * 65 = 450, a
    // frame too many, so the leftover time has to carry over from step to step.
    node->runAction(Sequence::create(steps));
    h.advance(7.48 - 1.0 / 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, CreationRefusesNullStepsButAcceptsATrailingNull) {
    // A bare nullptr has a type of its own and merely closes the list. A null of type
    // FiniteTimeAction* counts as a missing step, even in last place, and makes create return
    // null.
    EXPECT_NE(Sequence::create(DelayTime::create(1.0f), DelayTime::create(1.0f), nullptr), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_FLOAT_EQ(
        Sequence::create(DelayTime::create(1.0f), DelayTime::create(0.5f), nullptr)->getDuration(), 1.5f);
}

TEST_F(SequenceTest, SpawnRunsMembersSideBySideAndStopsEachAtItsEnd) {
    node->runAction(Spawn::create(ProbeAction::create(1.0f, "long", &journal),
                                  ProbeAction::create(0.0f, "now", &journal),
                                  ProbeAction::create(0.5f, "short", &journal)));
    // Every member is started, in the order given, before any is updated, which is why the
    // zero-length one ends only after "short" has started.
    h.step();
    EXPECT_EQ(journal, (Journal{"long start", "now start", "short start", "now end", "now stop"}));
    // This brings the count to 31 frames, one more than "short" needs.
    h.advance(0.5);
    EXPECT_EQ(journal.back(), "short stop");
    h.advance(0.5);
    EXPECT_EQ(journal.back(), "long stop");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, ActionsRunInTheCurrentFrameByAStepCountFromItsStart) {
    // A step that starts a delay on its target (as a picture change does): the delay ends in the frame
    // in which the step's own timeline reaches the same point, wherever the step sits in its timeline.
    auto* sprite = Sprite::create();
    scene->addChild(sprite);
    auto frame = [this] { return h.director()->getTotalFrames(); };
    unsigned long long innerEnd = 0;
    unsigned long long outerEnd = 0;
    // Called from inside a step, so the new sequence is added while the outer one is in the middle
    // of its update.
    auto startInner = [&] {
        sprite->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { innerEnd = frame(); })));
    };
    auto endOuter = [&] { outerEnd = frame(); };
    const struct {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"first step",
         [&] {
             return Sequence::create(CallFunc::create(startInner), DelayTime::create(0.5f),
                                     CallFunc::create(endOuter));
         }},
        {"after a delay",
         [&] {
             return Sequence::create(DelayTime::create(0.25f), CallFunc::create(startInner),
                                     DelayTime::create(0.5f), CallFunc::create(endOuter));
         }},
        {"in a nested sequence",
         [&] {
             return Sequence::create(DelayTime::create(0.2f),
                                     Sequence::create(DelayTime::create(0.3f), CallFunc::create(startInner)),
                                     DelayTime::create(0.5f), CallFunc::create(endOuter));
         }},
        {"in a later round of a repeat",
         [&] {
             // The counter must outlive this function, so the callback holds it through a copied
             // shared pointer. Rounds last 0.25 s, which puts rounds 2 and 4 half a second apart,
             // the same as the inner delay.
             auto round = std::make_shared<int>(0);
             return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([=] {
                                                               ++*round;
                                                               if (*round == 2) {
                                                                   startInner();
                                                               } else if (*round == 4) {
                                                                   endOuter();
                                                               }
                                                           })));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        innerEnd = 0;
        outerEnd = 0;
        sprite->runAction(c.make());
        // The outer ends are due at 0.5, 0.75, 1.0 and 1.0 s, so all of them fall within this
        // time.
        h.advance(1.5);
        // Without this, two values still at 0 would pass the comparison below.
        EXPECT_NE(outerEnd, 0u);
        EXPECT_EQ(innerEnd, outerEnd);
        // Needed for the repeat, which would otherwise go on without end.
        sprite->stopAllActions();
    }
}

}  // namespace
