/*
 * Checks when scheduled callbacks fire, by advancing the harness in frames of 1/60 second. Many
 * tests stop one frame short of a due time, expect nothing, then step once and expect the call,
 * which pins the time to a single frame. Timers belong to a node and a key, and the tests cover
 * repeated keys, ties, repeats, changes made from inside a callback, and removal of the node.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "support/NodeStage.h"

using namespace engine;

namespace {

using SchedulerTest = harness::NodeStage;

TEST_F(SchedulerTest, AOneShotAlreadyPendingKeepsItsFirstTime) {
    std::vector<std::string> fired;
    node->scheduleOnce([&](float) { fired.push_back("first"); }, 1.0f, "burst");
    h.advance(0.5);
    node->scheduleOnce([&](float) { fired.push_back("second"); }, 1.0f, "burst");
    h.advance(0.5 - 1.0 / 60);
    EXPECT_TRUE(fired.empty());
    h.step();
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    // Runs past 1.5 seconds, when the ignored call would have been due.
    h.advance(2.0);
    EXPECT_EQ(fired.size(), 1u);

    // Once fired, the key schedules anew.
    node->scheduleOnce([&](float) { fired.push_back("again"); }, 0.5f, "burst");
    h.advance(0.5);
    EXPECT_EQ(fired.back(), "again");
}

TEST_F(SchedulerTest, UnscheduleThenScheduleRestartsTheWait) {
    int fired = 0;
    auto enable = [&](float) { ++fired; };
    node->scheduleOnce(enable, 2.0f, "Touch_Enable");
    h.advance(1.0);
    // Removing the key first is what makes the new wait count: the call now comes at 3 seconds
    // instead of 2.
    node->unschedule("Touch_Enable");
    node->scheduleOnce(enable, 2.0f, "Touch_Enable");
    h.advance(2.0 - 1.0 / 60);
    EXPECT_EQ(fired, 0);
    h.step();
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, EqualDueTimesFireInSchedulingOrderAcrossNodes) {
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<std::string> order;
    node->scheduleOnce([&](float) { order.push_back("a"); }, 1.0f, "x");
    h.advance(0.5);
    other->scheduleOnce([&](float) { order.push_back("b"); }, 0.5f, "x");
    node->scheduleOnce([&](float) { order.push_back("c"); }, 0.5f, "y");
    // Due at 0.99 seconds, between frames 59 and 60, so it fires in the same frame as the others.
    // It was scheduled last but comes first, because due time goes before scheduling order.
    other->scheduleOnce([&](float) { order.push_back("early"); }, 0.49f, "z");
    h.advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "c"}));
}

TEST_F(SchedulerTest, IntervalsDoNotDriftAndEveryFrameMeansOncePerFrame) {
    int tenths = 0;
    int frames = 0;
    node->schedule([&](float) { ++tenths; }, 0.1f, "remove_dirt");
    node->schedule([&](float) { ++frames; }, "randomAnimation");
    h.advance(3.1);
    // 3.1 seconds are 186 frames, and 0.1 second is 6 of them, which gives 31. Losing one frame
    // per interval would give only 26.
    EXPECT_EQ(tenths, 31);
    EXPECT_EQ(frames, 186);

    int football = 0;
    // The repeat starts at 0.5 seconds and waits a full interval before its first call, so it
    // fires at 15.5, 30.5 and 45.5.
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++football; }, 15.0f, "play_football"); },
                       0.5f, "start");
    h.advance(15.5 - 1.0 / 60);
    EXPECT_EQ(football, 0);
    h.step();
    EXPECT_EQ(football, 1);
    h.advance(30.0);
    EXPECT_EQ(football, 3);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleFromInside) {
    int updates = 0;
    int again = 0;
    node->schedule(
        [&](float) {
            ++updates;
            // Also removes the timer that is calling this function. The captures are still used on
            // the next line, so the scheduler must keep the function alive until it returns.
            node->unscheduleAllCallbacks();
            node->scheduleOnce([&](float) { ++again; }, 0.0f, "next");
        },
        "check");
    h.step();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(again, 0);  // scheduled during the frame: next frame
    h.step(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(again, 1);
}

TEST_F(SchedulerTest, ActionsAdvanceBeforePerFrameUpdates) {
    class Watcher : public Node {
    public:
        std::vector<std::size_t> seen;
        void update(float) override { seen.push_back(getNumberOfRunningActions()); }
    };
    auto* watcher = new Watcher();
    watcher->autorelease();
    scene->addChild(watcher);
    watcher->scheduleUpdate();
    // The delay lasts two frames. In the second frame the action ends before update looks, giving
    // 1, 0, 0; the other order would give 1, 1, 0.
    watcher->runAction(DelayTime::create(2.0f / 60));
    h.step(3);
    EXPECT_EQ(watcher->seen, (std::vector<std::size_t>{1, 0, 0}));
}

TEST_F(SchedulerTest, RemovalWithCleanupDropsPendingCallbacks) {
    int fired = 0;
    Node* popup = Node::create();
    scene->addChild(popup);
    popup->scheduleOnce([&](float) { ++fired; }, 1.0f, "redirect");
    h.advance(0.5);
    // The callback was due half a second later. It must go with the node, or it could run for a
    // node that is no longer there.
    popup->removeFromParent();
    h.advance(1.0);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, MemberFunctionsKeyThemselves) {
    class Counter : public Node {
    public:
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleOnce(&Counter::tick, 0.5f);
    // The member function itself is the key, so this call finds the first one pending and is
    // ignored. Two separate timers would make two ticks.
    counter->scheduleOnce(&Counter::tick, 0.1f);
    EXPECT_TRUE(counter->isScheduled(&Counter::tick));
    h.advance(0.5);
    EXPECT_EQ(counter->ticks, 1);
    counter->schedule(&Counter::tick, 0.1f);
    h.advance(0.3);
    counter->unschedule(&Counter::tick);
    h.advance(1.0);
    // One tick from the single shot and three from 0.3 seconds at 0.1. The second after
    // unscheduling adds none.
    EXPECT_EQ(counter->ticks, 4);
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunOnTheNextFrame) {
    int ran = 0;
    // The join makes sure the function is queued before the check, so a zero there means it waits
    // for the main thread's next frame.
    std::thread([&] { h.director()->getScheduler()->performFunctionInMainThread([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    h.step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
