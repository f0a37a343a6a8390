/*
 * Checks how calls from the game reach a host and how they are printed. Bridge hands a call to the
 * one host pointer set for the process, RecordingHost keeps the calls it answers apart from those
 * it was told to miss, and describe turns a call into a line of text. The three calls at the top
 * serve several tests. A test that sets a host must unset it again, because that pointer outlives
 * the test body.
 */
#include <gtest/gtest.h>

#include "host/Bridge.h"
#include "host/RecordingHost.h"

namespace {

const host::Call showMore{"AppActivity", "showMore", "()Lorg/app/AppActivity;", {}};
const host::Call multilang{"AppActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("54")}};
const host::Call sendScreen{"AnalyticsBridge", "sendScreen", "(Ljava/lang/String;)V", {std::string("x")}};

struct ProcessHost : ::testing::Test {
    // Runs even when an ASSERT ends the test early, so no later test reaches a RecordingHost that
    // lived on the stack of an earlier one.
    void TearDown() override { host::Bridge::set(nullptr); }
};

TEST_F(ProcessHost, WithoutAHostEveryMethodIsMissing) {
    EXPECT_FALSE(host::Bridge::get().callStatic(showMore));
}

TEST_F(ProcessHost, TheHostSetIsTheOneTheGameReaches) {
    host::RecordingHost recording;
    host::Bridge::set(&recording);
    // The bare literal must arrive as a string argument: the record is compared below with
    // multilang, which holds a std::string.
    EXPECT_TRUE(host::Bridge::get().call("AppActivity", "call_multilang", "(Ljava/lang/String;)V", {"54"}));
    ASSERT_EQ(recording.calls().size(), 1u);
    EXPECT_EQ(recording.calls()[0], multilang);

    host::Bridge::set(nullptr);
    EXPECT_FALSE(host::Bridge::get().callStatic(showMore));
    EXPECT_EQ(recording.calls().size(), 1u);
}

TEST(RecordingHost, RecordsCallsInOrderAndMissesWhatItWasToldIsMissing) {
    struct Case {
        const char* name;
        // A method of "-" means setMissing is not called, while an empty method marks the whole
        // class as missing.
        std::string missingClass, missingMethod;
        std::vector<std::string> reached;
        std::size_t missed;
    };
    const Case cases[] = {
        {"nothing missing", "", "-", {"showMore", "call_multilang", "sendScreen"}, 0},
        {"one method", "AppActivity", "showMore", {"call_multilang", "sendScreen"}, 1},
        {"a whole class", "AnalyticsBridge", "", {"showMore", "call_multilang"}, 1},
        {"same name, other class", "Other", "showMore", {"showMore", "call_multilang", "sendScreen"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::RecordingHost recording;
        if (c.missingMethod != "-") {
            recording.setMissing(c.missingClass, c.missingMethod);
        }
        const bool found[] = {recording.callStatic(showMore), recording.callStatic(multilang),
                              recording.callStatic(sendScreen)};
        EXPECT_EQ(recording.methods(), c.reached);
        EXPECT_EQ(recording.missed().size(), c.missed);
        // A missed call also returns false: with one method missing, found is false, true, true,
        // which gives a count of 1.
        EXPECT_EQ(std::count(std::begin(found), std::end(found), false), static_cast<long>(c.missed));
    }
}

TEST(RecordingHost, AMethodMarkedPresentAgainIsReachedAndClearForgetsCalls) {
    host::RecordingHost recording;
    recording.setMissing("AppActivity", "showMore");
    EXPECT_FALSE(recording.callStatic(showMore));
    recording.setMissing("AppActivity", "showMore", false);
    EXPECT_TRUE(recording.callStatic(showMore));
    recording.clear();
    EXPECT_TRUE(recording.calls().empty());
    EXPECT_TRUE(recording.missed().empty());
}

TEST(BridgeDescribe, ShowsClassMethodSignatureAndEveryKindOfArgument) {
    const host::Call call{
        "AndroidJNI", "Mixed", "(ILjava/lang/String;FZ)V", {7, std::string("say \"hi\""), 0.5f, true}};
    // Strings are quoted with their inner quotes escaped, while numbers and the boolean stay bare,
    // so 7 and "7" print differently.
    EXPECT_EQ(host::describe(call),
              R"(AndroidJNI.Mixed(ILjava/lang/String;FZ)V [7, "say \"hi\"", 0.5, true])");
    EXPECT_EQ(host::describe(showMore), "AppActivity.showMore()Lorg/app/AppActivity; []");
}

TEST(BridgeDescribe, SecretArgumentsNeverShow) {
    host::Call call{
        "AnalyticsBridge", "setTrackerWithTrackingId", "(Ljava/lang/String;)V", {std::string("UA-9")}};
    // The flag affects both describe and shownArgs, which put a placeholder string where the
    // argument was.
    call.secretArgs = true;
    EXPECT_EQ(host::describe(call),
              "AnalyticsBridge.setTrackerWithTrackingId(Ljava/lang/String;)V [\"<hidden>\"]");
    EXPECT_EQ(host::shownArgs(call), std::vector<host::Arg>{std::string("<hidden>")});
}

}  // namespace
