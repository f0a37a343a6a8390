/*
 * Checks that one GameHarness leaves nothing behind for the next: process globals, the random
 * source, the file search paths and the writable folder. Each test dirties that state inside an
 * inner block, lets the harness there end at the closing brace, and only then compares. The
 * globals test is driven by a table pairing a change with a check of the load value, so the same
 * list serves the pass that spoils and the pass that verifies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "shell/CharacterSelection.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "support/GameHarness.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/SkeletonDataCache.h"

namespace {

// Never dereferenced: it only has to differ from null.
int sentinel = 0;
template <class T>
T* stale() {
    return reinterpret_cast<T*>(&sentinel);
}

// `change` is called while a launched game is alive, `atLoadValue` after the next harness is
// built. `name` only labels a failed check.
struct Global {
    std::string name;
    std::function<void()> change;
    std::function<bool()> atLoadValue;
};

// Each global a test can reach, changed the way a scene or a careless test would change it.
std::vector<Global> globals() {
    std::vector<Global> all = {
        {"LanguageID", [] { LanguageID = 54; }, [] { return LanguageID == 13; }},
        {"towerPositions",
         [] {
             // The map already there is deleted first, or overwriting the pointer would leak it;
             // deleting null is harmless.
             delete towerPositions;
             towerPositions = new engine::ValueMap;
         },
         [] { return towerPositions == nullptr; }},
        {"isIphone6", [] { isIphone6 = true; }, [] { return !isIphone6; }},
        {"BtnScaleY", [] { BtnScaleY = 0.8f; }, [] { return BtnScaleY == 1.0f; }},
        {"music", [] { music = 0; }, [] { return music == 1; }},
        {"effects", [] { effects = 0; }, [] { return effects == 1; }},
        {"Which_character", [] { Which_character = 4; }, [] { return Which_character == 1; }},
        {"ScalePixels", [] { ScalePixels = 50.0f; }, [] { return ScalePixels == 100.0f; }},
        {"Is_bagonce", [] { Is_bagonce = 1; }, [] { return Is_bagonce == 0; }},
        {"IsPushPop", [] { IsPushPop = true; }, [] { return !IsPushPop; }},
        {"isMainScreen", [] { isMainScreen = true; }, [] { return !isMainScreen; }},
        {"Multi_Main", [] { Multi_Main = stale<LanguageSelection>(); }, [] { return Multi_Main == nullptr; }},
        {"Multi_Level", [] { Multi_Level = stale<LanguageSelection>(); },
         [] { return Multi_Level == nullptr; }},
        {"charLevel_name", [] { charLevel_name[3] = "Boy 1"; },
         [] { return charLevel_name[3] == "Girl 1" && charLevel_name[0].empty(); }},
        {"mydata",
         [] { createSkeletonAnimation(nullptr, "Front_Boy_1.json", "Front_Boy_1.atlas", 1.0f, {}, 0); },
         [] {
             // Entries may remain as long as they are null, and an empty container passes too. The
             // first entry that still holds something fails the check.
             for (const auto& entry : mydata) {
                 if (entry) {
                     return false;
                 }
             }
             return true;
         }},
    };
    // Addresses of the pointers, not their values, so that the lambdas below write to and read
    // from the globals themselves.
    ExitPopup** questions[] = {&exit_popup,   &exit_popup1,  &exit_popup2,  &exit_popup3,
                               &exit_popup4,  &exit_popup5,  &exit_popup6,  &exit_popup7,
                               &exit_popup8,  &exit_popup9,  &exit_popup10, &exit_popup11,
                               &exit_popup12, &exit_popup13, &exit_popup14, &exit_popup15};
    // The bound must match the number of addresses listed above.
    for (int i = 0; i < 16; ++i) {
        ExitPopup** question = questions[i];
        // The first pointer has no number in its name: 0 gives "exit_popup", 3 gives
        // "exit_popup3". The lambdas copy `question`, because the loop variable and the array are
        // gone by the time they are called.
        all.push_back({"exit_popup" + (i == 0 ? std::string() : std::to_string(i)),
                       [question] { *question = stale<ExitPopup>(); },
                       [question] { return *question == nullptr; }});
    }
    return all;
}

TEST(GameHarness, EveryGameGlobalIsBackAtItsLoadValueForTheNextGame) {
    {
        harness::GameHarness game;
        ASSERT_TRUE(game.launch());
        game.step();
        for (const Global& global : globals()) {
            global.change();
        }
    }
    // Not launched on purpose: the checks see the globals before any launch could write to them.
    harness::GameHarness next;
    for (const Global& global : globals()) {
        EXPECT_TRUE(global.atLoadValue()) << global.name;
    }
}

TEST(GameHarness, EveryGameDrawsTheSameRandomSequenceFromItsSeed) {
    std::vector<uint32_t> first;
    {
        harness::GameHarness game;
        // Both harnesses boot with the default seed, so their first three draws must agree. A
        // braced list is evaluated left to right, which keeps the draws in order.
        first = {arc4random(), arc4random(), arc4random()};
        // Replaced after the draws. If this source outlived its game, the next harness would draw
        // 7, 7, 7.
        engine::setRandomSource([] { return 7u; });
    }
    harness::GameHarness next;
    EXPECT_EQ((std::vector<uint32_t>{arc4random(), arc4random(), arc4random()}), first);
}

TEST(GameHarness, FilesAreLookedForAndWrittenWhereTheyWereBeforeTheGame) {
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> original = files->getSearchPaths();
    // A marker path distinguishes "put back as found" from "reset to some default".
    files->setSearchPaths({"before/"});
    const std::string writable = files->getWritablePath();
    {
        harness::GameHarness game;
        ASSERT_TRUE(game.launch());
        // Without a real change of folder during the game, the equality after it would prove
        // nothing.
        EXPECT_NE(files->getWritablePath(), writable);
    }
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{"before/"});
    EXPECT_EQ(files->getWritablePath(), writable);
    // The marker was this test's own change, so the test undoes it for those that run after it.
    files->setSearchPaths(original);
}

}  // namespace
