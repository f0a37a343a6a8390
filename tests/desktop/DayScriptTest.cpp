// The whole day played through the desktop program with scripts/day.txt, headless and without drawing, as
// a tester's tooling would: the road it takes, the next day starting afresh, no loop left sounding, and
// the frame budgets from its own statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

using harness::SceneSpan;

// A frame that keeps 60 frames a second; a frame that builds a scene may take longer, up to its own limit.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kSceneFrameBudgetMs = 100.0;

// The flags character selection reads back after clearing them: "name value" pairs after the colon.
std::map<std::string, int> progressShown(const std::string& line) {
    std::map<std::string, int> flags;
    const std::string list = line.substr(line.find(": ", line.find("afresh")) + 2);
    const std::regex pair(R"((\w+) (-?\d+))");
    for (std::sregex_iterator it(list.begin(), list.end(), pair), end; it != end; ++it) {
        flags[(*it)[1]] = std::stoi((*it)[2]);
    }
    return flags;
}

TEST(DayScript, TheMainRoadFromTheLaunchToTheNextCharacterSelection) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/day.txt", "day", /*withStats=*/true);
    ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 4000);
    for (const char* report : {"Sanitizer", "runtime error"}) {
        EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors.substr(0, 4000);
    }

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
                  "BacktoHome",       "CharacterSelection"}));
    for (const std::string& text : run.fields("log", "text")) {
        EXPECT_EQ(text.find("not built yet"), std::string::npos) << text;
    }
    const std::vector<SceneSpan> day = run.spans();
    const auto span = [&day](const std::string& name) {
        const auto found =
            std::find_if(day.begin(), day.end(), [&name](const SceneSpan& s) { return s.name == name; });
        return found != day.end() ? *found : SceneSpan{};
    };
    // The one ride: boy 2 bounces twice. The ride home lasts its 57 s.
    const std::vector<std::string> jumps = span("JumpingView").sounds;
    EXPECT_EQ(std::count(jumps.begin(), jumps.end(), "Boy 2_Pg_Jump_Step_2.mp3"), 2);
    EXPECT_NEAR(day.back().start - span("BacktoHome").start, 57.0, 0.05);

    // Character selection came twice and read the day's twelve flags back each time: all cleared, though
    // the day had set them (the bedroom led on to the kitchen only once dressed and packed).
    std::vector<std::string> resets;
    for (const std::string& text : run.fields("log", "text")) {
        if (text.rfind("CharacterSelection: the day starts afresh", 0) == 0) {
            resets.push_back(text);
        }
    }
    ASSERT_EQ(resets.size(), 2u);
    const std::set<std::string> flagNames = {
        "IsEatOnce",  "Is_DishDone", "Is_canteenEatDone", "Which_foodSelect", "Isclothonce", "Istoiletonce",
        "Isbathonce", "IsWashonce",  "IsPushPop",         "Is_bathComplete",  "Is_bagonce",  "Is_alarm_stop"};
    const std::map<std::string, int> nextDay = progressShown(resets.back());
    std::set<std::string> shown;
    for (const auto& [name, value] : nextDay) {
        shown.insert(name);
        EXPECT_EQ(value, 0) << name;
    }
    EXPECT_EQ(shown, flagNames);

    // No loop sounds on at the end: each one started was stopped by its id or by a stop of all.
    std::set<unsigned> looping;
    int loopsStarted = 0;
    for (const nlohmann::json& event : run.trace) {
        const std::string kind = event.value("ev", "");
        if (kind == "sound" && event.value("loop", false)) {
            looping.insert(event.value("id", 0u));
            ++loopsStarted;
        } else if (kind == "stop") {
            looping.erase(event.value("id", 0u));
        } else if (kind == "stopall") {
            looping.clear();
        }
    }
    EXPECT_GE(loopsStarted, 5) << "the alarm, the water, the shower and the buses loop";
    EXPECT_TRUE(looping.empty()) << looping.size() << " loops still sound";

    // The frame budgets: the steady frames keep 60 a second; those that build a scene stay under 100 ms.
    const nlohmann::json& stats = run.stats;
    ASSERT_TRUE(stats.is_object()) << "no statistics";
    EXPECT_EQ(stats["drawnFrames"], 0);
    EXPECT_GE(stats["sceneFrames"].get<int>(), 20);
    EXPECT_LE(stats["steadyUpdateMs"]["max"].get<double>(), kFrameBudgetMs) << stats.dump();
    EXPECT_LT(stats["sceneUpdateMs"]["max"].get<double>(), kSceneFrameBudgetMs) << stats.dump();
    EXPECT_EQ(stats["frozenFrames"], 0) << stats.dump();
}

}  // namespace

#endif
