// The morning played through the desktop program with the scripts in scripts/, as a tester would.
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
                                        "BadzoomView", "Badview", "BathroomMainview"}));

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
}

TEST(MorningScript, TheToiletTaskIsDoneAsAChildWouldAndTheHubPointsOnToTheWashBasin) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-toilet.txt", "morning_toilet");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> scenes = run.fields("scene", "name");
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 5, scenes.end() - 1),
              (std::vector<std::string>{"Badview", "BathroomMainview", "ToiletView", "BathroomMainview"}));

    // The task's own sounds: three presses ask for the paper, two sheets go into the dustbin, the flush.
    const std::vector<std::string> task{
        "Use the Toilet Paper.mp3", "Tissue Paper Tap.mp3", "dust bin open.mp3",
        "dust bin close.mp3",       "Flush It.mp3",         "Flush.mp3",
        "FUll Partical.mp3"};
    std::vector<std::string> heard;
    for (const std::string& file : run.fields("sound", "file")) {
        if (std::find(task.begin(), task.end(), file) != task.end()) {
            heard.push_back(file);
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Use the Toilet Paper.mp3", "Tissue Paper Tap.mp3",
                                               "dust bin open.mp3", "dust bin close.mp3",
                                               "Tissue Paper Tap.mp3", "dust bin open.mp3", "Flush It.mp3",
                                               "dust bin close.mp3", "Flush.mp3", "FUll Partical.mp3"}));

    // Back in the hub the mirror is the next target: its walk leads on to the wash basin.
    EXPECT_EQ(scenes.back(), "WashBasin");
}

TEST(MorningScript, TheWashBasinIsDoneStepByStepAndTheHubPointsOnToTheBath) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-wash-basin.txt", "morning_wash_basin");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<std::string> scenes = run.fields("scene", "name");
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 3, scenes.end()),
              (std::vector<std::string>{"BathroomMainview", "WashBasin", "BathroomMainview"}));

    // The steps' own sounds in order; the water's loop is stopped when the tap closes.
    const std::vector<std::string> steps{
        "Apply the Soap.mp3", "soap rub.mp3",   "Water pour in sink.mp3", "It's Brushing Time.mp3",
        "Teeth brush.mp3",    "Ohh Gargle.mp3", "char2_Gargle.mp3",       "He looks so refreshed.mp3"};
    std::vector<std::string> heard;
    unsigned water = 0;
    bool waterStopped = false;
    for (const nlohmann::json& event : run.trace) {
        const std::string kind = event.value("ev", "");
        const std::string file = event.value("file", "");
        if (kind == "sound" && std::find(steps.begin(), steps.end(), file) != steps.end()) {
            heard.push_back(file);
            if (file == "Water pour in sink.mp3") {
                water = event.value("id", 0u);
                EXPECT_TRUE(event.value("loop", false));
            }
        } else if (kind == "stop" && water != 0 && event.value("id", 0u) == water) {
            waterStopped = true;
        }
    }
    EXPECT_EQ(heard, steps);
    EXPECT_TRUE(waterStopped);

    // Back in the hub the bath is the next target: its walk leads on to the bath.
    const std::vector<std::string> lines = run.fields("log", "text");
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "BathroomMainview: Bathview is not built yet; the bathroom stays"),
              1);
}

}  // namespace

#endif
