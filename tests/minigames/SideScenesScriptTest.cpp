// Every side scene of the day played through the desktop program with scripts/side-scenes.txt, as a
// tester would: the six learning minigames from both game pickers and the five rides of the playground.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

using harness::SceneSpan;

const std::vector<std::string> kPraise{"Amazing.mp3", "Good Job.mp3",  "Good One.mp3",  "Good Work.mp3",
                                       "Great.mp3",   "Marvelous.mp3", "Well Done.mp3", "Terrific.mp3"};
const std::vector<std::string> kCorrection{"AmmHmm,That's Wrong.mp3", "That's Incorrect.mp3"};
constexpr const char* kClose = "Other button.mp3";

bool among(const std::vector<std::string>& files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}
int count(const std::vector<std::string>& files, const std::string& file) {
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}
int countAmong(const std::vector<std::string>& files, const std::vector<std::string>& kinds) {
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [&kinds](const std::string& f) { return among(kinds, f); }));
}
std::vector<std::string> startingWith(const std::vector<std::string>& texts, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                 [&prefix](const std::string& text) { return text.rfind(prefix, 0) == 0; });
    return found;
}

// The first span of the scene of that name (empty when it never showed).
SceneSpan spanOf(const std::vector<SceneSpan>& spans, const std::string& name) {
    const auto found =
        std::find_if(spans.begin(), spans.end(), [&name](const SceneSpan& s) { return s.name == name; });
    return found != spans.end() ? *found : SceneSpan{};
}

// One pull of the addition machine: the sum it logged and what was heard until the next pull.
struct Turn {
    int sum = 0;
    std::vector<std::string> sounds;
};
std::vector<Turn> additionTurns(const harness::ScriptRun& run) {
    std::vector<Turn> turns;
    bool inMachine = false;
    for (const nlohmann::json& event : run.trace) {
        const std::string kind = event.value("ev", "");
        const std::string text = event.value("text", "");
        if (kind == "scene") {
            inMachine = event.value("name", "") == "Addition_Minigame";
        } else if (inMachine && kind == "log" && text.rfind("Answer=", 0) == 0) {
            turns.push_back({std::stoi(text.substr(7)), {}});
        } else if (inMachine && kind == "sound" && !turns.empty()) {
            turns.back().sounds.push_back(event.value("file", ""));
        }
    }
    return turns;
}

// A hold-to-ride: its first movement sounds climb `ladder` in order up to the fast one, the movement back
// to rest is the last one heard, and the close button ends the ride once.
void expectUpToFastAndBackToRest(const SceneSpan& ride, const std::vector<std::string>& ladder,
                                 const std::string& toRest) {
    SCOPED_TRACE(ride.name);
    const std::vector<std::string>& heard = ride.sounds;
    auto previous = heard.begin();
    for (const std::string& step : ladder) {
        const auto at = std::find(heard.begin(), heard.end(), step);
        ASSERT_NE(at, heard.end()) << step;
        EXPECT_GE(at, previous) << step;
        previous = at;
    }
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], toRest);
    EXPECT_EQ(count(heard, toRest), 1);
    EXPECT_EQ(heard.back(), kClose);
    EXPECT_EQ(count(heard, kClose), 1);
}

TEST(SideScenesScript, EveryMinigameAndEveryRideIsPlayedFromItsPlaceInTheDay) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/side-scenes.txt", "side_scenes");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // Each game opens from its side's picker and returns to a new one; the classroom-side picker pops back
    // to the classroom and the library-side one leads to a new library; every ride pops back to the hub.
    EXPECT_EQ(run.fields("scene", "name"), (std::vector<std::string>{"SplashActivity",
                                                                     "Mainscreen",
                                                                     "CharacterSelection",
                                                                     "Badview",
                                                                     "BadzoomView",
                                                                     "Badview",
                                                                     "BathroomMainview",
                                                                     "ToiletView",
                                                                     "BathroomMainview",
                                                                     "WashBasin",
                                                                     "BathroomMainview",
                                                                     "Bathview",
                                                                     "BathroomMainview",
                                                                     "Badview",
                                                                     "CupboardView",
                                                                     "Badview",
                                                                     "Bagview",
                                                                     "Badview",
                                                                     "Kitchenview",
                                                                     "Kitchenzoom",
                                                                     "Kitchenview",
                                                                     "Roadview",
                                                                     "Classview",
                                                                     "Minigame_levelscreen2",
                                                                     "ShapPuzzleMinigame",
                                                                     "Minigame_levelscreen2",
                                                                     "Multiplication_Mini",
                                                                     "Minigame_levelscreen2",
                                                                     "Addition_Minigame",
                                                                     "Minigame_levelscreen2",
                                                                     "Classview",
                                                                     "Libraryview",
                                                                     "Minigame_levelscreen",
                                                                     "PlayPuzzle",
                                                                     "Minigame_levelscreen",
                                                                     "Number_Minigame",
                                                                     "Minigame_levelscreen",
                                                                     "Playcolor_minigame",
                                                                     "Minigame_levelscreen",
                                                                     "Libraryview",
                                                                     "Canteenview",
                                                                     "CanteenCornerview",
                                                                     "Canteenview",
                                                                     "CanteenEatView",
                                                                     "Canteenview",
                                                                     "PlayGround_Main",
                                                                     "JumpingView",
                                                                     "PlayGround_Main",
                                                                     "Slideview",
                                                                     "PlayGround_Main",
                                                                     "Seasawview",
                                                                     "PlayGround_Main",
                                                                     "Swingview",
                                                                     "PlayGround_Main",
                                                                     "Hourseview",
                                                                     "PlayGround_Main"}));
    const std::vector<std::string> logs = run.fields("log", "text");
    for (const std::string& text : logs) {
        EXPECT_EQ(text.find("not built yet"), std::string::npos) << text;
    }
    const std::vector<SceneSpan> spans = run.spans();

    // The addition machine: three turns, each with a wrong answer or two corrected and then the sum
    // praised once, after which as many animals walk onto the number boxes as the sum counts.
    const std::vector<Turn> turns = additionTurns(run);
    ASSERT_EQ(turns.size(), 3u);
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.sum);
        std::vector<std::string> answers;
        std::copy_if(turn.sounds.begin(), turn.sounds.end(), std::back_inserter(answers),
                     [](const std::string& f) { return among(kPraise, f) || among(kCorrection, f); });
        ASSERT_GE(answers.size(), 2u);
        ASSERT_LE(answers.size(), 3u);
        EXPECT_TRUE(among(kPraise, answers.back()));
        EXPECT_EQ(countAmong(answers, kCorrection), static_cast<int>(answers.size()) - 1);
        EXPECT_EQ(count(turn.sounds, "Character Exit Go to Number Box.mp3"), turn.sum);
    }

    // The multiplication cards: two whole sets, every card locked on its own square and praised.
    EXPECT_EQ(startingWith(logs, "answer1=").size(), 2u);
    const SceneSpan cards = spanOf(spans, "Multiplication_Mini");
    EXPECT_EQ(count(cards.sounds, "Put Sound1.mp3"), 6);
    EXPECT_EQ(countAmong(cards.sounds, kPraise), 6);
    EXPECT_EQ(countAmong(cards.sounds, kCorrection), 0);

    // The shape and the shadow puzzle: one board each, six distinct objects whose six pieces are put in
    // place and praised, the sixth with the board's full burst.
    const std::vector<std::string> dealt = startingWith(logs, "selected_obj");
    ASSERT_EQ(dealt.size(), 12u);
    for (const std::string& puzzle : {std::string("ShapPuzzleMinigame"), std::string("PlayPuzzle")}) {
        SCOPED_TRACE(puzzle);
        const auto board = dealt.begin() + (puzzle == "PlayPuzzle" ? 6 : 0);
        std::set<std::string> objects;
        for (auto line = board; line != board + 6; ++line) {
            objects.insert(line->substr(line->find('=')));
        }
        EXPECT_EQ(objects.size(), 6u);
        const std::vector<std::string> heard = spanOf(spans, puzzle).sounds;
        EXPECT_EQ(count(heard, "Put Sound1.mp3"), 6);
        EXPECT_EQ(countAmong(heard, kPraise), 6);
        EXPECT_EQ(countAmong(heard, kCorrection), 0);
        // Heard once, after the sixth piece.
        const auto afterLastPiece = std::find(heard.rbegin(), heard.rend(), "Put Sound1.mp3").base();
        EXPECT_EQ(count(heard, "FUll Partical.mp3"), 1);
        EXPECT_EQ(std::count(afterLastPiece, heard.end(), "FUll Partical.mp3"), 1);
    }

    // The number cards: seven steps up and three down, the cards 8 and 5 spoken with two dice and one.
    const SceneSpan numbers = spanOf(spans, "Number_Minigame");
    EXPECT_EQ(startingWith(numbers.sounds, "number_vocal"),
              (std::vector<std::string>{"number_vocal8.mp3", "number_vocal5.mp3"}));
    EXPECT_EQ(count(numbers.sounds, "Dice Sound.mp3"), 3);
    EXPECT_EQ(count(numbers.sounds, kClose), 7 + 3 + 1);
    // The colours: each swatch tapped answers with its own colour.
    EXPECT_EQ(startingWith(spanOf(spans, "Playcolor_minigame").sounds, "color_vocal"),
              (std::vector<std::string>{"color_vocal1.mp3", "color_vocal6.mp3", "color_vocal4.mp3"}));

    // The rides. Boy 2 bounces twice and slides down once.
    const SceneSpan trampoline = spanOf(spans, "JumpingView");
    EXPECT_EQ(count(trampoline.sounds, "Boy 2_Pg_Jump_Step_2.mp3"), 2);
    const SceneSpan slide = spanOf(spans, "Slideview");
    EXPECT_EQ(count(slide.sounds, "Boy 2_Slide.mp3"), 1);
    // The seesaw rocks up to top speed and, once it stands still after the release, takes a press again.
    const SceneSpan seesaw = spanOf(spans, "Seasawview");
    EXPECT_EQ(count(seesaw.sounds, "Boy 1seasaw_Ride_Happy.mp3"), 1);
    EXPECT_GE(count(seesaw.sounds, "Boy 1seasaw_Ride_Fast.mp3"), 1);
    ASSERT_GE(seesaw.sounds.size(), 2u);
    EXPECT_EQ(seesaw.sounds[seesaw.sounds.size() - 2], "Tap button.mp3");
    for (const SceneSpan& ride : {trampoline, slide, seesaw}) {
        EXPECT_EQ(count(ride.sounds, kClose), 1) << ride.name;
        EXPECT_EQ(ride.sounds.back(), kClose) << ride.name;
    }
    // The swing and the horse climb from standing through slow and middle to fast and come back to rest.
    expectUpToFastAndBackToRest(spanOf(spans, "Swingview"),
                                {"PG_Idle_To_Slow.mp3", "PG_Slow.mp3", "PG_Mid.mp3", "PG_Fast.mp3"},
                                "PG_Slow_To_Idle.mp3");
    expectUpToFastAndBackToRest(spanOf(spans, "Hourseview"),
                                {"Playground_Horse_Idle_to_Slow.mp3", "Playground_Horse_Happy_Slow.mp3",
                                 "Playground_Horse_Happy_Mid.mp3", "Playground_Horse_Happy_Fast.mp3"},
                                "Playground_Horse_Slow_to_Idle.mp3");
}

}  // namespace

#endif
