// The school day played through the desktop program with scripts/school-day.txt, as a tester would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

TEST(SchoolDayScript, FromTheKitchenByBusThroughTheSchoolToThePlayground) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/school-day.txt", "school_day");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<std::string> scenes = run.fields("scene", "name");
    const std::vector<std::string> school{"Kitchenview", "Roadview",          "Classview",   "Libraryview",
                                          "Canteenview", "CanteenCornerview", "Canteenview", "CanteenEatView",
                                          "Canteenview", "PlayGround_Main"};
    ASSERT_GE(scenes.size(), school.size());
    EXPECT_EQ(std::vector<std::string>(scenes.end() - static_cast<long>(school.size()), scenes.end()),
              school);

    // The ride's steps, the greetings of each room, the snack stamped and praised, in that order.
    const std::vector<std::string> steps{"Aww Ready School Bus.mp3",
                                         "Awww Bus Arrived.mp3",
                                         "Good Morning Medam.mp3",
                                         "Aww It's Study time.mp3",
                                         "It's time for Snacks.mp3",
                                         "Choose your favorite snacks.mp3",
                                         "stamp.mp3"};
    std::vector<std::string> heard;
    int praised = 0;
    for (const std::string& file : run.fields("sound", "file")) {
        if (std::find(steps.begin(), steps.end(), file) != steps.end()) {
            heard.push_back(file);
        }
        praised += file == "Ammm,Yummy.mp3" || file == "Delicious.mp3";
    }
    EXPECT_EQ(heard, steps);
    EXPECT_EQ(praised, 1);

    // The school was hit where the road had scrolled it, and the touch logged in the road's space.
    const std::vector<std::string> logs = run.fields("log", "text");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Vec2(POSX*3638,POSY*537)"), logs.end());
}

}  // namespace

#endif
