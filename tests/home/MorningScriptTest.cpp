// The morning played through the desktop program with the scripts in scripts/, as a tester would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

#if defined(PEBBLE_PROGRAM) && defined(PEBBLE_SCRIPTS)

namespace {

// The sounds of the run that are among `files`, in the order they played.
std::vector<std::string> soundsAmong(const harness::ScriptRun& run, const std::vector<std::string>& files) {
    // Repeats are kept, so comparing the result checks order and number of plays together. With
    // files {A, B}, a run that played A, C, B, A gives A, B, A.
    std::vector<std::string> heard;
    for (const std::string& file : run.fields("sound", "file")) {
        if (std::find(files.begin(), files.end(), file) != files.end()) {
            heard.push_back(file);
        }
    }
    return heard;
}

// True when the last play of `file` looped and was stopped later in the run.
bool loopedAndStopped(const harness::ScriptRun& run, const std::string& file) {
    // Zero stands for "no looping play seen yet", and the stop branch below ignores stops until an
    // id is known.
    unsigned id = 0;
    bool stopped = false;
    for (const nlohmann::json& event : run.trace) {
        const std::string kind = event.value("ev", "");
        // A new looping play takes over the id and clears the result, so an earlier stop does not
        // count for it. A play that does not loop changes nothing here.
        if (kind == "sound" && event.value("file", "") == file && event.value("loop", false)) {
            id = event.value("id", 0u);
            stopped = false;
        } else if (kind == "stop" && id != 0 && event.value("id", 0u) == id) {
            // Matched by id, not by file, since a stop event is told apart by the playback it
            // ends. A loop with id 7 that is stopped gives true; a second loop with id 9 turns
            // that back to false until 9 is stopped.
            stopped = true;
        }
    }
    return stopped;
}

// The tests that start in mid-morning use this to compare how a run ends, whatever scenes led up
// to it.
std::vector<std::string> lastScenes(const harness::ScriptRun& run, std::size_t count) {
    const std::vector<std::string> scenes = run.fields("scene", "name");
    // The smaller of the two numbers keeps the start inside the list. Of 7 scenes the last 5 begin
    // at index 2; a run with 3 scenes returns all 3, and the comparison then fails instead of
    // reading before the beginning.
    return {scenes.end() - static_cast<long>(std::min(count, scenes.size())), scenes.end()};
}

TEST(MorningScript, TheAlarmWakesTheChildAndTheBedroomOffersTheArrow) {
    // PEBBLE_SCRIPTS has to be a string literal, because the compiler joins it with the file name
    // that follows it.
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-wake-up.txt", "morning_wake_up");
    // Checked first and fatally: after a failed run the trace says little, and the program's own
    // errors are the useful message.
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The full list is compared, so one scene too many fails as well. Badview comes twice: before
    // the close view of the bed, and after it, when the arrow leads on.
    EXPECT_EQ(run.fields("scene", "name"),
              (std::vector<std::string>{"SplashActivity", "Mainscreen", "CharacterSelection", "Badview",
                                        "BadzoomView", "Badview", "BathroomMainview"}));
    const std::vector<std::string> wakeUp{"Good Morning.mp3", "Alarm.mp3", "It's Wake up Time.mp3",
                                          "Girl 1_Yawn.mp3"};
    // The filter list is also the expected result, which means that each clip sounds exactly once
    // and in this order.
    EXPECT_EQ(soundsAmong(run, wakeUp), wakeUp);
    EXPECT_TRUE(loopedAndStopped(run, "Alarm.mp3"));
    // The arrow's walk out: six footsteps.
    EXPECT_EQ(soundsAmong(run, {"Boy 1_Walk_Step_2.mp3"}).size(), 6u);
}

// In the sound order below, the call to flush comes between the opening and the closing of the
// dustbin for the second sheet: the voice starts at the throw, and the lid falls shut later.
TEST(MorningScript, TheToiletTaskIsDoneAsAChildWouldAndTheHubPointsOnToTheWashBasin) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-toilet.txt", "morning_toilet");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // Back in the hub the mirror is the next target: its walk leads on to the wash basin.
    EXPECT_EQ(lastScenes(run, 5), (std::vector<std::string>{"Badview", "BathroomMainview", "ToiletView",
                                                            "BathroomMainview", "WashBasin"}));
    // Three presses ask for the paper, two sheets go into the dustbin, then the flush.
    EXPECT_EQ(
        soundsAmong(run, {"Use the Toilet Paper.mp3", "Tissue Paper Tap.mp3", "dust bin open.mp3",
                          "dust bin close.mp3", "Flush It.mp3", "Flush.mp3", "FUll Partical.mp3"}),
        (std::vector<std::string>{"Use the Toilet Paper.mp3", "Tissue Paper Tap.mp3", "dust bin open.mp3",
                                  "dust bin close.mp3", "Tissue Paper Tap.mp3", "dust bin open.mp3",
                                  "Flush It.mp3", "dust bin close.mp3", "Flush.mp3", "FUll Partical.mp3"}));
}

TEST(MorningScript, TheWashBasinIsDoneStepByStepAndTheHubPointsOnToTheBath) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-wash-basin.txt", "morning_wash_basin");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // Back in the hub the bath is the next target: its walk leads on to the bath.
    EXPECT_EQ(lastScenes(run, 4),
              (std::vector<std::string>{"BathroomMainview", "WashBasin", "BathroomMainview", "Bathview"}));
    // The gargle clip carries the number of the child this script plays with, so another choice of
    // child in the script needs another name here.
    const std::vector<std::string> steps{"Water pour in sink.mp3", "It's Brushing Time.mp3",
                                         "Teeth brush.mp3",        "Ohh Gargle.mp3",
                                         "char2_Gargle.mp3",       "He looks so refreshed.mp3"};
    EXPECT_EQ(soundsAmong(run, steps), steps);
    // The order of sounds cannot show that the tap was closed; the stop of the looping water does.
    EXPECT_TRUE(loopedAndStopped(run, "Water pour in sink.mp3"));
}

TEST(MorningScript, TheWholeBathEndsTheBathroomAndTheBedroomOffersTheWardrobe) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning-bath.txt", "morning_bath");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The hub appears once more after the bath, but this time the run goes back through the
    // bedroom to the wardrobe.
    EXPECT_EQ(lastScenes(run, 5), (std::vector<std::string>{"BathroomMainview", "Bathview",
                                                            "BathroomMainview", "Badview", "CupboardView"}));
    const std::vector<std::string> steps{"Time To take the Bath.mp3", "Aww Shower.mp3", "shower.mp3",
                                         "Towel Rub.mp3"};
    EXPECT_EQ(soundsAmong(run, steps), steps);
    // The shower loops as the alarm and the tap water do, so it too needs a stop.
    EXPECT_TRUE(loopedAndStopped(run, "shower.mp3"));
}

TEST(MorningScript, TheWholeMorningFromTheAlarmToBreakfastEndsOnTheBusRide) {
    const harness::ScriptRun run =
        harness::runScript(PEBBLE_PROGRAM, PEBBLE_SCRIPTS "/morning.txt", "morning");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // Follows the entire route. Badview and BathroomMainview return between the tasks, so a task
    // that is skipped or entered twice shifts the list and fails.
    EXPECT_EQ(run.fields("scene", "name"),
              (std::vector<std::string>{"SplashActivity",   "Mainscreen", "CharacterSelection", "Badview",
                                        "BadzoomView",      "Badview",    "BathroomMainview",   "ToiletView",
                                        "BathroomMainview", "WashBasin",  "BathroomMainview",   "Bathview",
                                        "BathroomMainview", "Badview",    "CupboardView",       "Badview",
                                        "Bagview",          "Badview",    "Kitchenview",        "Kitchenzoom",
                                        "Kitchenview",      "Roadview"}));
    // Dressed, packed (five things in, then the bag closes once), three bites praised, breakfast over.
    const std::vector<std::string> praise{"Dilicious.mp3", "Hmmmm Yummy.mp3", "Tasty.mp3",
                                          "Yummy BreakFast.mp3"};
    // These are file names to be matched letter by letter, including the two spaces in the bag
    // clip.
    std::vector<std::string> ends{"He is Ready for the School.mp3", "Put Sound.mp3",
                                  "School Bag is Ready.mp3", "Bag  Close.mp3", "Breakfast is over.mp3"};
    // The praises join the filter so that they keep their place among the other sounds.
    ends.insert(ends.end(), praise.begin(), praise.end());
    std::vector<std::string> heard = soundsAmong(run, ends);
    // Which praise follows a bite is not fixed, so any of the four becomes the same word.
    // "Tasty.mp3" and "Hmmmm Yummy.mp3" both turn into "praise", and the check below still sees
    // their number and place.
    std::replace_if(
        heard.begin(), heard.end(),
        [&praise](const std::string& file) {
            return std::find(praise.begin(), praise.end(), file) != praise.end();
        },
        "praise");
    // Five things go in before the bag is called ready, and the three praises must lie between its
    // closing and the end of breakfast.
    EXPECT_EQ(heard, (std::vector<std::string>{"He is Ready for the School.mp3", "Put Sound.mp3",
                                               "Put Sound.mp3", "Put Sound.mp3", "Put Sound.mp3",
                                               "Put Sound.mp3", "School Bag is Ready.mp3", "Bag  Close.mp3",
                                               "praise", "praise", "praise", "Breakfast is over.mp3"}));
}

}  // namespace

#endif
