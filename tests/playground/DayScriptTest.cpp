// A whole day played through the desktop program with scripts/day.txt, as a tester would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

using harness::SceneSpan;

// Matches whole file names, so a numbered variant of a sound is not counted along with it.
int count(const std::vector<std::string>& files, const std::string& file) {
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

// The program plays the script to its end first; the checks then read the scenes, logs and sounds
// it recorded.
TEST(DayScript, TheWholeDayRunsFromTheLaunchToTheNextCharacterSelection) {
    // The script's path is joined by the compiler, so PEBBLE_SCRIPTS has to be a string literal.
    const harness::ScriptRun run = harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/day.txt", "day");
    // Checked first, since after a failed run the comparisons below would only bury the program's
    // own error output.
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The whole list is compared, so an extra, missing or swapped scene fails. The hub stands
    // before and after each of the five rides, hence six times.
    EXPECT_EQ(run.fields("scene", "name"),
              (std::vector<std::string>{
                  "SplashActivity",   "Mainscreen",        "CharacterSelection", "Badview",
                  "BadzoomView",      "Badview",           "BathroomMainview",   "ToiletView",
                  "BathroomMainview", "WashBasin",         "BathroomMainview",   "Bathview",
                  "BathroomMainview", "Badview",           "CupboardView",       "Badview",
                  "Bagview",          "Badview",           "Kitchenview",        "Kitchenzoom",
                  "Kitchenview",      "Roadview",          "Classview",          "Libraryview",
                  "Canteenview",      "CanteenCornerview", "Canteenview",        "CanteenEatView",
                  "Canteenview",      "PlayGround_Main",   "JumpingView",        "PlayGround_Main",
                  "Slideview",        "PlayGround_Main",   "Seasawview",         "PlayGround_Main",
                  "Swingview",        "PlayGround_Main",   "Hourseview",         "PlayGround_Main",
                  "BacktoHome",       "CharacterSelection"}));
    for (const std::string& text : run.fields("log", "text")) {
        EXPECT_EQ(text.find("not built yet"), std::string::npos) << text;
    }

    const std::vector<SceneSpan> day = run.spans();
    // Takes the first span of that name, which is enough because the rides asked for below occur
    // once in the day. A scene that never showed gives a default span instead of an invalid
    // iterator.
    const auto ride = [&day](const std::string& name) {
        const auto found =
            std::find_if(day.begin(), day.end(), [&name](const SceneSpan& s) { return s.name == name; });
        return found != day.end() ? *found : SceneSpan{};
    };
    // Boy 2 bounces twice, slides once and rocks the seesaw up to top speed.
    EXPECT_EQ(count(ride("JumpingView").sounds, "Boy 2_Pg_Jump_Step_2.mp3"), 2);
    EXPECT_EQ(count(ride("Slideview").sounds, "Boy 2_Slide.mp3"), 1);
    EXPECT_EQ(count(ride("Seasawview").sounds, "Boy 1seasaw_Ride_Happy.mp3"), 1);
    // A lower bound, because the fast sound may repeat for as long as top speed is held.
    EXPECT_GE(count(ride("Seasawview").sounds, "Boy 1seasaw_Ride_Fast.mp3"), 1);
    // The swing and the horse reach fast speed and come back to rest.
    const std::vector<std::string> swing = ride("Swingview").sounds;
    // Fast speed has two sounds on the swing, and either of them proves it was reached.
    EXPECT_GE(count(swing, "PG_Fast.mp3") + count(swing, "PG_Fast2.mp3"), 1);
    ASSERT_FALSE(swing.empty());
    // The close button comes last, right after the movement back to rest, so the swing had settled
    // before it was left.
    EXPECT_EQ(swing.back(), "Other button.mp3");
    EXPECT_EQ(swing[swing.size() - 2], "PG_Slow_To_Idle.mp3");
    const std::vector<std::string> horse = ride("Hourseview").sounds;
    EXPECT_GE(count(horse, "Playground_Horse_Happy_Fast.mp3"), 1);
    // The size is unsigned, so with fewer than two sounds the index below would wrap round to a
    // huge number.
    ASSERT_GE(horse.size(), 2u);
    EXPECT_EQ(horse[horse.size() - 2], "Playground_Horse_Slow_to_Idle.mp3");
    // The ride home: 57 s from its round fade to the next one.
    const SceneSpan home = ride("BacktoHome");
    EXPECT_EQ(count(home.sounds, "We Reached Home.mp3"), 1);
    EXPECT_EQ(count(home.sounds, "FUll Partical.mp3"), 1);
    // The last span of the day is the next character selection, so the difference of the two
    // starts is the length of the ride.
    EXPECT_NEAR(day.back().start - home.start, 57.0, 0.05);
}

}  // namespace

#endif
