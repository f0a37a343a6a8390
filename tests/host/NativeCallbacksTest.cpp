/*
 * Checks a table of named callbacks that invoke runs on another thread, waiting until the callback
 * returns and giving false when the name is not registered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"

namespace {

TEST(NativeCallbacks, InvokeRunsTheCallbackOnAnotherThreadAndWaitsForIt) {
    host::NativeCallbacks callbacks;
    host::MainThreadQueue queue;
    std::string received;
    std::thread::id callbackThread;
    std::vector<std::string> onMain;
    callbacks.add("ScaleMyView", [&](const std::string& arg) {
        received = arg;
        callbackThread = std::this_thread::get_id();
        // Copies arg, since the task runs at the drain, when the string behind the reference may
        // be gone.
        queue.post([&onMain, arg] { onMain.push_back("scale " + arg); });
    });

    EXPECT_TRUE(callbacks.invoke("ScaleMyView", "89"));
    // These locals are read without a lock, which works only because invoke has waited for the
    // callback to end.
    EXPECT_EQ(received, "89");
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(onMain.empty());
    queue.drain();
    EXPECT_EQ(onMain, (std::vector<std::string>{"scale 89"}));
}

TEST(NativeCallbacks, UnknownOrRemovedNamesAreReportedAsMissing) {
    host::NativeCallbacks callbacks;
    int calls = 0;
    callbacks.add("saveShareCallback", [&](const std::string&) { ++calls; });
    EXPECT_TRUE(callbacks.has("saveShareCallback"));
    EXPECT_FALSE(callbacks.invoke("ScaleMyview"));
    EXPECT_EQ(callbacks.names(), (std::vector<std::string>{"saveShareCallback"}));
    callbacks.remove("saveShareCallback");
    EXPECT_FALSE(callbacks.invoke("saveShareCallback"));
    EXPECT_EQ(calls, 0);
}

}  // namespace
