/*
 * Plays short scripts against a recorder and compares the result with exact expectations, without
 * opening a window. Script text goes through a ScriptReader into a ScriptPlayer, which performs
 * each command on RecordingControls. The test loops call beforeFrame() once ahead of each
 * simulated frame and raise the frame counter only when it returns true. An event's stamp is
 * therefore the number of frames already run, and a script's length is the final count.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "desktop/ScriptPlayer.h"

namespace {

// Records what the script did, stamped with the frame it happened before.
class RecordingControls final : public desktop::GameControls {
public:
    // Advanced by the test loop, not by the player, so several events before one frame share a
    // stamp.
    int frame = 0;
    std::vector<std::string> events;
    bool shotsSucceed = true;

    void touchDown(desktop::DesignPoint p) override { add("down", p); }
    void touchMove(desktop::DesignPoint p) override { add("move", p); }
    void touchUp(desktop::DesignPoint p) override { add("up", p); }
    void backKey() override { add("back"); }
    void enterBackground() override { add("background"); }
    void enterForeground() override { add("foreground"); }
    bool shot(const std::string& file) override {
        // Recorded before the result is returned, so a failed shot still leaves an event.
        add("shot " + file);
        return shotsSucceed;
    }
    void callback(const std::string& name, const std::string& arg) override {
        add("callback " + name + "(" + arg + ")");
    }

private:
    void add(const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
    void add(const std::string& what, desktop::DesignPoint p) {
        std::ostringstream text;
        text << what << " " << p.x << "," << p.y;
        add(text.str());
    }
};

struct Played {
    std::vector<std::string> events;
    int frames = 0;
    std::string error;
};

// Runs a script to its end or its first error. The two look alike to the loop, since beforeFrame()
// returns false for both; only the error text tells them apart.
Played play(const std::string& script, bool shotsSucceed = true) {
    std::istringstream input(script);
    desktop::ScriptReader reader(input);
    RecordingControls controls;
    controls.shotsSucceed = shotsSucceed;
    desktop::ScriptPlayer player(reader, controls);
    while (player.beforeFrame()) {
        ++controls.frame;  // the frame runs
        // At sixty frames a second this allows about 166 seconds of script; a longer one needs its
        // own loop, as in the long wait test.
        if (controls.frame > 10000) {
            ADD_FAILURE() << "script never ended";
            break;
        }
    }
    EXPECT_FALSE(player.beforeFrame()) << "an ended script stays ended";
    return {controls.events, controls.frame, player.error()};
}

TEST(ScriptPlayer, TimesEveryCommandInFramesOfASixtiethOfASecond) {
    struct Case {
        const char* script;
        std::vector<std::string> events;
        int frames;
    };
    // A drag of 0.05 s is 3 frames, so 0,0 to 30,60 moves by 10,20 a frame and lifts at the last
    // move's stamp. A wait of 0.01 s is 0.6 frames and takes 1. A zero wait takes none, but a tap
    // and a zero drag each keep the finger down for one frame.
    const Case cases[] = {
        {"", {}, 0},
        {"wait 1\n", {}, 60},
        {"wait 0.01\nback\n", {"1 back"}, 1},
        {"wait 0\nback\n", {"0 back"}, 0},
        {"back\nwait 0.5\nback\n", {"0 back", "30 back"}, 30},
        {"tap 10 20\nback\n", {"0 down 10,20", "1 up 10,20", "1 back"}, 1},
        {"down 1 2\nmove 3 4\nup 5 6\n", {"0 down 1,2", "0 move 3,4", "0 up 5,6"}, 0},
        {"drag 0 0 30 60 0.05\nback\n",
         {"0 down 0,0", "1 move 10,20", "2 move 20,40", "3 move 30,60", "3 up 30,60", "3 back"},
         3},
        {"drag 0 0 8 8 0\n", {"0 down 0,0", "1 move 8,8", "1 up 8,8"}, 1},
        {"background\nwait 0.1\nforeground\n", {"0 background", "6 foreground"}, 6},
        {"callback ScaleMyView 89\ncallback saveShareCallback\n",
         {"0 callback ScaleMyView(89)", "0 callback saveShareCallback()"},
         0},
        {"wait 0.05\nshot out/a.png\nquit\nback\n", {"3 shot out/a.png"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Played played = play(c.script);
        EXPECT_EQ(played.events, c.events);
        EXPECT_EQ(played.frames, c.frames);
        EXPECT_EQ(played.error, "");
    }
}

TEST(ScriptPlayer, AVeryLongWaitOrDragStillTakesItsTime) {
    // 1e10 seconds is 6e11 frames, more than a 32-bit count holds. Only the first 1000 are run,
    // enough to show that the player neither ends nor reaches the next command early.
    for (const char* script : {"wait 1e10\nback\n", "drag 0 0 1 1 1e10\nback\n"}) {
        SCOPED_TRACE(script);
        std::istringstream input(script);
        desktop::ScriptReader reader(input);
        RecordingControls controls;
        desktop::ScriptPlayer player(reader, controls);
        for (; controls.frame < 1000; ++controls.frame) {
            ASSERT_TRUE(player.beforeFrame()) << "the script ended at frame " << controls.frame;
        }
        for (const std::string& event : controls.events) {
            EXPECT_EQ(event.find("back"), std::string::npos) << event;
        }
    }
}

TEST(ScriptPlayer, AnUnreadableLineOrAFailedShotStopsTheRunWithItsLine) {
    Played played = play("tap 1 1\nwait 0.05\ntpa 1 1\nback\n");
    EXPECT_EQ(played.error, "line 3: unknown command \"tpa\"");
    EXPECT_EQ(played.events, (std::vector<std::string>{"0 down 1,1", "1 up 1,1"}));

    played = play("back\nshot /no/such/folder/x.png\nback\n", false);
    EXPECT_EQ(played.error, "line 2: cannot write /no/such/folder/x.png");
    // The first back and the failed shot; the back after it must not be performed.
    EXPECT_EQ(played.events.size(), 2u);
}

}  // namespace
