/*
 * Sends one event of each kind through a trace writer, reads the file back while the writer is
 * still open, and compares each line as parsed JSON. The time set last stamps the events that
 * follow it. A second test covers a writer that has no file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/Trace.h"
#include "host/Bridge.h"

namespace {

// Parses line by line. A line cut short or an event spread over two lines makes parse throw, which
// fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(TraceWriter, WritesEveryEventAsOneStampedLineFlushedAtOnce) {
    const auto path = std::filesystem::temp_directory_path() / "pebble_trace_test.jsonl";
    desktop::TraceWriter trace;
    ASSERT_TRUE(trace.open(path.string()));

    // Holds for the next four events, until setTime is called again.
    trace.setTime(0.25);
    trace.scene("Mainscreen");
    trace.sound("Tap button.mp3", false, 3);
    trace.stop(3);
    trace.stopAll();
    // 1/60 is 0.01666..., and the lines below expect 0.017: times are rounded to thousandths.
    trace.setTime(1.0 / 60.0);
    trace.music("Background.mp3", true);
    trace.volume(0.0f, 1.0f);
    // The third field, the signature, does not appear in the expected line. Only class, method and
    // arguments are written.
    trace.host({"AppActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("19")}});
    // Mixed argument types must keep their JSON types: a number stays a number and false stays a
    // boolean. 0.5 is exact in binary, so float against double compares equal.
    trace.host({"X", "mixed", "", {1, 0.5f, false}});
    host::Call secret{
        "AnalyticsBridge", "setTrackerWithTrackingId", "(Ljava/lang/String;)V", {std::string("UA-9")}};
    // With this flag the arguments are replaced by one "<hidden>" entry, while class and method
    // stay readable.
    secret.secretArgs = true;
    trace.host(secret);
    // The quotes and the newline must be escaped, or the event would break its line. The byte 0xff
    // is not valid UTF-8 and comes back as the replacement character, EF BF BD.
    trace.log("main", "say \"hi\"\n\xff");
    trace.message("AdColony ad Available", "AdColony ad Available");
    trace.shot("out/1.png");

    // Read before the writer closes: every line must already be on disk.
    const auto lines = readLines(path);
    using nlohmann::json;
    // Lists of pairs that start with a string become JSON objects, and other lists become arrays.
    // Objects compare by content, so the order of keys in the file is not tested.
    const std::vector<json> expected = {
        {{"t", 0.25}, {"ev", "scene"}, {"name", "Mainscreen"}},
        {{"t", 0.25}, {"ev", "sound"}, {"file", "Tap button.mp3"}, {"loop", false}, {"id", 3}},
        {{"t", 0.25}, {"ev", "stop"}, {"id", 3}},
        {{"t", 0.25}, {"ev", "stopall"}},
        {{"t", 0.017}, {"ev", "music"}, {"file", "Background.mp3"}, {"loop", true}},
        {{"t", 0.017}, {"ev", "volume"}, {"music", 0.0}, {"effects", 1.0}},
        {{"t", 0.017},
         {"ev", "host"},
         {"class", "AppActivity"},
         {"method", "call_multilang"},
         {"args", {"19"}}},
        {{"t", 0.017}, {"ev", "host"}, {"class", "X"}, {"method", "mixed"}, {"args", {1, 0.5, false}}},
        {{"t", 0.017},
         {"ev", "host"},
         {"class", "AnalyticsBridge"},
         {"method", "setTrackerWithTrackingId"},
         {"args", {"<hidden>"}}},
        {{"t", 0.017}, {"ev", "log"}, {"tag", "main"}, {"text", "say \"hi\"\n\xef\xbf\xbd"}},
        {{"t", 0.017},
         {"ev", "message"},
         {"title", "AdColony ad Available"},
         {"text", "AdColony ad Available"}},
        {{"t", 0.017}, {"ev", "shot"}, {"file", "out/1.png"}},
    };
    // Stops here on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
    std::filesystem::remove(path);
}

TEST(TraceWriter, WithoutAFileEventsAreDroppedAndABadPathFails) {
    desktop::TraceWriter trace;
    EXPECT_FALSE(trace.isOpen());
    trace.scene("Nothing");  // no file: nothing to do, no crash
    // The folder does not exist, so open returns false and the writer stays closed, as it was
    // before.
    EXPECT_FALSE(trace.open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(trace.isOpen());
}

}  // namespace
