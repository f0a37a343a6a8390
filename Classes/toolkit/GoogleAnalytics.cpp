/*
 * Hands the tracking identifier and each screen name to static methods of the host's bridge class,
 * picked by method name, and answers a failed call only with a debug log line, so callers get no
 * result.
 */
#include "toolkit/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "host/Bridge.h"

namespace {

constexpr const char* bridgeClass = "AnalyticsBridge";
constexpr const char* logTag = "GoogleAnalyticsJni";
// JNI signature shared by both methods: one string in, nothing returned.
constexpr const char* textArgument = "(Ljava/lang/String;)V";

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    host::Call call{bridgeClass, "setTrackerWithTrackingId", textArgument, {id}};
    call.secretArgs = true;
    if (!host::Bridge::get().callStatic(call)) {
        engine::log(engine::LogLevel::Debug, logTag,
                    "Failed to find static method of setTrackerWithTrackingId");
    }
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    engine::log(engine::LogLevel::Debug, logTag, "called");
    if (!host::Bridge::get().call(bridgeClass, "sendScreen", textArgument, {name})) {
        engine::log(engine::LogLevel::Debug, logTag, "Failed to find static method of sendScreen");
    }
}
