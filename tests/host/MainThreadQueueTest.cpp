/*
 * Checks a queue that lets threads post tasks and runs them, in order, on the thread that calls
 * drain, which returns how many it ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, RunsPostedTasksInOrderOnlyWhenDrained) {
    host::MainThreadQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pending(), 2u);
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, ATaskPostedWhileDrainingWaitsForTheNextDrain) {
    host::MainThreadQueue queue;
    int runs = 0;
    // The task posts itself again, so a drain that ran until the queue was empty would not return;
    // it must stop at the tasks present when it began.
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);
    };
    queue.post(again);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    queue.clear();
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueue, TasksFromManyThreadsAllRunOnTheDrainingThread) {
    host::MainThreadQueue queue;
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> ranOnMain{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                // The task refers to the test's own locals, so it can run after its poster has
                // ended.
                queue.post([&] { ranOnMain += std::this_thread::get_id() == mainId ? 1 : 0; });
            }
        });
    }
    std::size_t drained = 0;
    for (auto& poster : posters) {
        poster.join();
        // Drains while other threads may still be posting; 4 threads with 250 tasks each must add
        // up to 1000.
        drained += queue.drain();
    }
    drained += queue.drain();
    EXPECT_EQ(drained, 1000u);
    EXPECT_EQ(ranOnMain.load(), 1000);
}

}  // namespace
