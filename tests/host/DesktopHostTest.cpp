/*
 * Checks a host that answers calls by logging them, passing them to an observer and returning
 * true, and that treats one method as a file share. For a share it notes the file name and invokes
 * the game's saveShareCallback, whose work here goes through a MainThreadQueue and so waits for a
 * drain. The fixture collects the formatted log lines, and its callbacks must outlive the host
 * built on them.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "host/DesktopHost.h"
#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"

namespace {

struct DesktopHostTest : ::testing::Test {
    void SetUp() override {
        engine::setLogSink(
            [this](const engine::LogLine& line) { logged.push_back(engine::formatLogLine(line)); });
    }
    // The sink holds this, so it must be removed before the fixture is destroyed, or a later log
    // line would write into a dead vector.
    void TearDown() override { engine::setLogSink({}); }

    std::vector<std::string> logged;
    host::NativeCallbacks callbacks;
    host::MainThreadQueue queue;
};

TEST_F(DesktopHostTest, LogsAndReportsEveryCallAndHasEveryMethod) {
    host::DesktopHost desktopHost(callbacks);
    std::vector<host::Call> observed;
    desktopHost.setObserver([&](const host::Call& call) { observed.push_back(call); });

    const host::Call multilang{
        "org/app/AppActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("19")}};
    EXPECT_TRUE(desktopHost.callStatic(multilang));
    EXPECT_TRUE(desktopHost.call("AnyClass", "anyMethod", "()V"));

    EXPECT_EQ(logged, (std::vector<std::string>{
                          R"([host] org/app/AppActivity.call_multilang(Ljava/lang/String;)V ["19"])",
                          "[host] AnyClass.anyMethod()V []"}));
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[0], multilang);
    EXPECT_TRUE(desktopHost.sharedFiles().empty());
}

TEST_F(DesktopHostTest, AShareNotesTheFileAndTheGameHearsShareDoneOnTheMainThread) {
    int doneOnMain = 0;
    callbacks.add("saveShareCallback", [&](const std::string&) { queue.post([&] { ++doneOnMain; }); });
    host::DesktopHost desktopHost(callbacks);

    EXPECT_TRUE(desktopHost.call("org/app/AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                                 {"Image_Save.png"}));
    EXPECT_EQ(desktopHost.sharedFiles(), (std::vector<std::string>{"Image_Save.png"}));
    // The callback has only posted its work by now, so the count goes from 0 to 1 at the drain.
    EXPECT_EQ(doneOnMain, 0);
    queue.drain();
    EXPECT_EQ(doneOnMain, 1);

    // Same method name on another class is no share.
    desktopHost.call("AppActivity", "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {"x.png"});
    EXPECT_EQ(desktopHost.sharedFiles().size(), 1u);
}

TEST_F(DesktopHostTest, AShareWithoutTheGamesCallbackIsLoggedAndStillAnswered) {
    host::DesktopHost desktopHost(callbacks);
    // Here the class has no org/app/ prefix and is still taken as a share, and call returns true
    // even with no callback registered.
    EXPECT_TRUE(
        desktopHost.call("AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {"Image_Save.png"}));
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "[host] the game has no saveShareCallback");
}

}  // namespace
