// The start of the morning played through the desktop program with scripts/morning-wake-up.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

TEST(MorningScript, TheAlarmWakesTheChildAndTheBedroomOffersTheArrow) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-wake-up.txt", "morning_wake_up");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    EXPECT_EQ(run.fields("scene", "name"),
              (std::vector<std::string>{"SplashActivity", "Mainscreen", "CharacterSelection", "Badview",
                                        "BadzoomView", "Badview"}));

    // The close-up's sounds in order, then the arrow's tap and the six footsteps of the walk out.
    std::vector<std::string> sounds;
    unsigned alarmId = 0;
    bool alarmLoops = false;
    bool afterCloseUp = false;
    for (const nlohmann::json& event : run.trace) {
        const std::string kind = event.value("ev", "");
        if (kind == "scene" && event.value("name", "") == "BadzoomView") {
            afterCloseUp = true;
        } else if (kind == "sound" && afterCloseUp) {
            sounds.push_back(event.value("file", ""));
            if (sounds.back() == "Alarm.mp3") {
                alarmId = event.value("id", 0u);
                alarmLoops = event.value("loop", false);
            }
        } else if (kind == "stop" && alarmId != 0 && event.value("id", 0u) == alarmId) {
            sounds.push_back("stop alarm");
        }
    }
    const std::vector<std::string> wakeUp{
        "Good Morning.mp3",      "Alarm.mp3",       "Tap button.mp3", "stop alarm",
        "It's Wake up Time.mp3", "Girl 1_Yawn.mp3", "Tap button.mp3"};
    ASSERT_GE(sounds.size(), wakeUp.size());
    EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + wakeUp.size()), wakeUp);
    EXPECT_TRUE(alarmLoops);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Boy 1_Walk_Step_2.mp3"), 6);

    const std::vector<std::string> lines = run.fields("log", "text");
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Badview: BathroomMainview is not built yet; the bedroom stays"),
              1);
}

}  // namespace

#endif
