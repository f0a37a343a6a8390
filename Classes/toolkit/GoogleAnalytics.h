#pragma once

#include <string>

/// Forwards the tracker set-up and screen views to the host's analytics bridge, fire-and-forget.
class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    /// Starts the tracker with the app's tracking identifier.
    static void setTrackerWithTrackingId(const std::string& id);
    /// Records a screen view such as "pebblewick : Mainscreen".
    static void sendScreen(const std::string& name);
};
