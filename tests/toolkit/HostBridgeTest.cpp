/*
 * Checks that the game's calls to the host platform reach the right class and method with the
 * right signature and arguments. A recording host stands in for the real one and a log sink
 * gathers what is printed, so each test makes a call and compares both records. Further tests take
 * methods away from the host and expect the game to carry on, silently for the promotion call and
 * with log lines for analytics.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/RecordingHost.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/demoClass.h"

namespace {

// Installs a recording host and collects the log for one test.
class HostBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // The bridge gets a pointer to a member of this fixture, so it must be taken out again
        // before the fixture is destroyed.
        host::Bridge::set(&m_host);
        // The sink captures this fixture as well. The previous sink is kept so that TearDown can
        // put it back; otherwise later log lines would be written into a dead object.
        m_previousSink = engine::setLogSink(
            [this](const engine::LogLine& line) { m_log.push_back(line.tag + ": " + line.text); });
    }
    void TearDown() override {
        host::Bridge::set(nullptr);
        engine::setLogSink(m_previousSink);
    }

    host::RecordingHost m_host;
    std::vector<std::string> m_log;
    engine::LogSink m_previousSink;
};

TEST_F(HostBridge, EachOperationCallsItsHostMethodWithItsArguments) {
    // Each row pairs a call with the exact record it must leave. Numbers cross the bridge as text,
    // so language 54 arrives as the string "54", and the popup flag picks one of two method names
    // instead of being passed on.
    const struct {
        const char* what;
        std::function<void()> call;
        host::Call expected;
    } cases[] = {
        {"show more",
         demoClass::Promotion_ShowMoreButton,
         {"AppActivity", "showMore", "()Lorg/pebblewick/app/AppActivity;", {}}},
        {"hide more",
         demoClass::Promotion_HideMoreButton,
         {"AppActivity", "hideMore", "()Lorg/pebblewick/app/AppActivity;", {}}},
        {"popup on",
         [] { demoClass::Promotion_ShowHomeScreenPopup(true); },
         {"AppActivity", "mainScreenTrue", "()Lorg/pebblewick/app/AppActivity;", {}}},
        {"popup off",
         [] { demoClass::Promotion_ShowHomeScreenPopup(false); },
         {"AppActivity", "mainScreenFalse", "()Lorg/pebblewick/app/AppActivity;", {}}},
        {"back key",
         demoClass::getInstance,
         {"AppActivity", "getInstance", "()Lorg/pebblewick/app/AppActivity;", {}}},
        {"language 54",
         [] { demoClass::My_LanguageCodeIs(54); },
         {"AppActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("54")}}},
        {"language 0",
         [] { demoClass::My_LanguageCodeIs(0); },
         {"AppActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("0")}}},
        {"share",
         demoClass::Open_Share_Sheet,
         {"AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {std::string("Image_Save.png")}}},
        {"tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1-2"); },
         {"AnalyticsBridge",
          "setTrackerWithTrackingId",
          "(Ljava/lang/String;)V",
          {std::string("UA-1-2")},
          true}},
        {"screen",
         [] { GoogleAnalytics::sendScreen("pebblewick : Badview"); },
         {"AnalyticsBridge", "sendScreen", "(Ljava/lang/String;)V", {std::string("pebblewick : Badview")}}},
    };
    for (const auto& c : cases) {
        // The record is emptied for each row, so comparing with a list of one also catches an
        // extra call.
        m_host.clear();
        c.call();
        EXPECT_EQ(m_host.calls(), std::vector<host::Call>{c.expected}) << c.what;
    }
}

// The list of missed calls is empty too, which shows that these two do not even try a method that
// the host lacks.
TEST_F(HostBridge, BannerAndPromotionLoadersCallNothing) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadPromotion();
    EXPECT_TRUE(m_host.calls().empty());
    EXPECT_TRUE(m_host.missed().empty());
}

// A lookup that fails counts as one miss, with no call and no log line. Once the method is back,
// the next call must find it, so a failed lookup may not be remembered.
TEST_F(HostBridge, MissingMethodsAreSkippedQuietlyAndLookedUpAnewEachTime) {
    m_host.setMissing("AppActivity", "showMore");
    demoClass::Promotion_ShowMoreButton();
    EXPECT_TRUE(m_host.calls().empty());
    EXPECT_EQ(m_host.missed().size(), 1u);
    EXPECT_TRUE(m_log.empty());

    m_host.setMissing("AppActivity", "showMore", false);
    demoClass::Promotion_ShowMoreButton();
    EXPECT_EQ(m_host.methods(), std::vector<std::string>{"showMore"});
}

TEST_F(HostBridge, AnalyticsWithoutItsBridgeLogsAndGoesOn) {
    // Naming just the class takes away both analytics methods used below.
    m_host.setMissing("AnalyticsBridge");
    GoogleAnalytics::setTrackerWithTrackingId("UA-secret-9");
    GoogleAnalytics::sendScreen("pebblewick : Mainscreen");
    EXPECT_TRUE(m_host.calls().empty());
    // The order matters: sendScreen logs "called" before its lookup fails, while the tracker call
    // logs nothing but the failure. The tracking id must not show up in these lines.
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "GoogleAnalyticsJni: Failed to find static method of setTrackerWithTrackingId",
                         "GoogleAnalyticsJni: called",
                         "GoogleAnalyticsJni: Failed to find static method of sendScreen",
                     }));
}

// When the bridge is there, setting the tracker logs nothing, so the single line comes from
// sendScreen.
TEST_F(HostBridge, ScreenViewsLogOnlyTheCallLine) {
    GoogleAnalytics::setTrackerWithTrackingId("UA-secret-9");
    GoogleAnalytics::sendScreen("pebblewick : Mainscreen");
    EXPECT_EQ(m_log, std::vector<std::string>{"GoogleAnalyticsJni: called"});
}

}  // namespace
