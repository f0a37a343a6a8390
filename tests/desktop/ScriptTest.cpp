/*
 * Checks how script text becomes commands, first one line at a time through parseScriptLine and
 * then over whole streams through ScriptReader. A parsed line has three outcomes: a command,
 * nothing for a blank or comment, or an error carrying the line number and the expected form. The
 * reader passes over the empty outcome but still counts the line. It returns no value both at the
 * end and on an error, so callers must look at error() to tell which happened.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "desktop/Script.h"

namespace {

using desktop::ScriptCommand;
using desktop::ScriptVerb;

// Fields other than the verb and line keep their defaults, so a comparison with a parsed command
// also shows that the parser left them alone.
ScriptCommand command(ScriptVerb verb, std::size_t line) {
    ScriptCommand c;
    c.verb = verb;
    c.line = line;
    return c;
}

TEST(ScriptLine, ReadsEveryLineForm) {
    struct Case {
        const char* text;
        ScriptCommand expected;
    };
    // For the verbs with a single point. The 7 must match the line number passed to
    // parseScriptLine below.
    auto at = [](ScriptVerb verb, float x, float y) {
        ScriptCommand c = command(verb, 7);
        c.from = {x, y};
        return c;
    };
    ScriptCommand wait = command(ScriptVerb::Wait, 7);
    // This and the other fractions used here are exact in binary, so comparing with == needs no
    // tolerance.
    wait.seconds = 1.5f;
    ScriptCommand drag = command(ScriptVerb::Drag, 7);
    drag.from = {10, 20};
    drag.to = {300.5f, -4};
    drag.seconds = 0.25f;
    ScriptCommand shot = command(ScriptVerb::Shot, 7);
    // A file name runs to the end of the line, so its spaces are kept.
    shot.text = "out/first screen.png";
    ScriptCommand scale = command(ScriptVerb::Callback, 7);
    scale.text = "ScaleMyView";
    scale.argument = "89";
    ScriptCommand share = command(ScriptVerb::Callback, 7);
    share.text = "saveShareCallback";

    // The second case covers leading blanks, a tab as separator and a trailing comment. The last
    // one expects an untouched Wait command, so the default time has to equal zero.
    const Case cases[] = {
        {"wait 1.5", wait},
        {"  wait\t1.5   # settle", wait},
        {"tap 512 384", at(ScriptVerb::Tap, 512, 384)},
        {"down 1 2", at(ScriptVerb::Down, 1, 2)},
        {"move -3 4.25", at(ScriptVerb::Move, -3, 4.25f)},
        {"up 0 768", at(ScriptVerb::Up, 0, 768)},
        {"drag 10 20 300.5 -4 0.25", drag},
        {"back", command(ScriptVerb::Back, 7)},
        {"background", command(ScriptVerb::Background, 7)},
        {"foreground", command(ScriptVerb::Foreground, 7)},
        {"shot out/first screen.png", shot},
        {"callback ScaleMyView 89", scale},
        {"callback saveShareCallback", share},
        {"quit", command(ScriptVerb::Quit, 7)},
        {"wait 0", command(ScriptVerb::Wait, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = desktop::parseScriptLine(c.text, 7);
        ASSERT_TRUE(result.ok()) << result.error;
        // Being ok is not enough to dereference: a blank line is ok too and holds no command.
        ASSERT_TRUE(result.command.has_value());
        EXPECT_EQ(*result.command, c.expected);
    }
}

TEST(ScriptLine, BlankLinesAndCommentsAreNoCommand) {
    // A lone carriage return is what an empty line with Windows line endings leaves after
    // splitting at the newline.
    for (const char* text : {"", "   \t", "# a comment", "   # indented comment", "\r"}) {
        SCOPED_TRACE(text);
        const auto result = desktop::parseScriptLine(text, 1);
        EXPECT_TRUE(result.ok());
        EXPECT_FALSE(result.command.has_value());
    }
}

TEST(ScriptLine, EveryErrorNamesItsLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Verbs are case-sensitive. A wrong number of arguments gives just the expected form, while a
    // bad value is quoted as well. The words nan and inf are refused although common number
    // parsers accept them, and ".png" is refused because nothing precedes the extension.
    const Case cases[] = {
        {"jump 1 2", "line 12: unknown command \"jump\""},
        {"Tap 1 2", "line 12: unknown command \"Tap\""},
        {"wait", "line 12: expected wait S"},
        {"wait 1 2", "line 12: expected wait S"},
        {"wait soon", "line 12: \"soon\" is not a number (expected wait S)"},
        {"wait -1", "line 12: a time cannot be negative (expected wait S)"},
        {"wait nan", "line 12: \"nan\" is not a number (expected wait S)"},
        {"wait inf", "line 12: \"inf\" is not a number (expected wait S)"},
        {"tap 1", "line 12: expected tap X Y"},
        {"tap 1 2 3", "line 12: expected tap X Y"},
        {"down 1x 2", "line 12: \"1x\" is not a number (expected down X Y)"},
        {"move 1", "line 12: expected move X Y"},
        {"up", "line 12: expected up X Y"},
        {"drag 1 2 3 4", "line 12: expected drag X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 -0.5", "line 12: a time cannot be negative (expected drag X1 Y1 X2 Y2 S)"},
        {"back now", "line 12: expected back"},
        {"background 1", "line 12: expected background"},
        {"foreground x", "line 12: expected foreground"},
        {"quit 0", "line 12: expected quit"},
        {"shot", "line 12: expected shot FILE.png"},
        {"shot picture.jpg", "line 12: expected shot FILE.png"},
        {"shot .png", "line 12: expected shot FILE.png"},
        {"callback", "line 12: expected callback NAME [ARG]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = desktop::parseScriptLine(c.text, 12);
        EXPECT_FALSE(result.command.has_value());
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(ScriptLine, AnErrorShowsAtMost200CharactersOfTheLineWithControlBytesEscaped) {
    const std::string huge(1'000'000, 'x');
    struct Case {
        std::string text;
        std::string error;
    };
    // The limit of 200 applies to the text as shown, and the dots come on top of it. In the case
    // with 199 x, the first two-byte character is the 200th and stays whole, while the second is
    // cut. The bytes c2 9b are valid UTF-8 but encode a control character, so both are escaped.
    // The literal is split before its "1" because a hex escape would otherwise take that digit in.
    const Case cases[] = {
        {huge, "line 3: unknown command \"" + huge.substr(0, 200) + "...\""},
        {"wait " + huge, "line 3: \"" + huge.substr(0, 200) + "...\" is not a number (expected wait S)"},
        {"\x1b[2J\x07 1", "line 3: unknown command \"\\x1b[2J\\x07\""},
        {"tap 1 \x7f\xc2\x9b"
         "1",
         "line 3: \"\\x7f\\xc2\\x9b1\" is not a number (expected tap X Y)"},
        // Characters count whole; broken UTF-8 is shown byte by byte.
        {std::string(199, 'x') + "\xc3\xa9\xc3\xa9",
         "line 3: unknown command \"" + std::string(199, 'x') + "\xc3\xa9...\""},
        {"w\xe9it 1", "line 3: unknown command \"w\\xe9it\""},
        // An escape shows as four characters.
        {std::string(1000, '\x01'),
         [] {
             std::string shown;
             // 50 escapes of four characters fill the 200 exactly.
             for (int i = 0; i < 50; ++i) {
                 shown += "\\x01";
             }
             return "line 3: unknown command \"" + shown + "...\"";
         }()},
    };
    for (const Case& c : cases) {
        const auto result = desktop::parseScriptLine(c.text, 3);
        // Shortened because an input can be a million characters long, which would flood a failure
        // message.
        EXPECT_EQ(result.error, c.error) << c.text.substr(0, 40);
    }
}

TEST(ScriptReader, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The literals are split before "back" because b, a and c are hex digits and would be read as
    // part of the escape.
    std::istringstream input(
        "\xEF\xBB\xBFwait 1\n\xEF\xBB\xBF"
        "back\n");
    desktop::ScriptReader reader(input);
    EXPECT_EQ(reader.next()->verb, ScriptVerb::Wait);
    EXPECT_FALSE(reader.next().has_value()) << "only the file's start may carry the mark";
    EXPECT_EQ(reader.error(),
              "line 2: unknown command \"\xEF\xBB\xBF"
              "back\"");
}

TEST(ScriptReader, CountsEveryLineAndStopsAtTheFirstBadOne) {
    std::istringstream input("# demo\nwait 1\n\ntap 10 20\nwiat 2\nquit\n");
    desktop::ScriptReader reader(input);
    std::vector<std::pair<ScriptVerb, std::size_t>> read;
    while (const auto next = reader.next()) {
        read.emplace_back(next->verb, next->line);
    }
    EXPECT_EQ(read,
              (std::vector<std::pair<ScriptVerb, std::size_t>>{{ScriptVerb::Wait, 2}, {ScriptVerb::Tap, 4}}));
    EXPECT_EQ(reader.error(), "line 5: unknown command \"wiat\"");
    EXPECT_FALSE(reader.next().has_value());
}

TEST(ScriptReader, ALastLineWithoutNewlineOrWithCarriageReturnsIsRead) {
    std::istringstream input("back\r\nshot a.png\r\nwait 2");
    desktop::ScriptReader reader(input);
    EXPECT_EQ(reader.next()->verb, ScriptVerb::Back);
    EXPECT_EQ(reader.next()->text, "a.png");
    EXPECT_EQ(reader.next()->seconds, 2.0f);
    EXPECT_FALSE(reader.next().has_value());
    // An empty error is what marks the real end of the script.
    EXPECT_TRUE(reader.error().empty());
}

// Serves its text, then fails as a disk or a pipe can.
class FailingAfter final : public std::streambuf {
public:
    explicit FailingAfter(std::string text) : m_text(std::move(text)) {
        // The read area points into this object's own string, so the string must stay unchanged
        // while the stream reads.
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

protected:
    // Called only once the text is used up. std::getline catches the exception and sets the
    // stream's bad bit, which is how a failure differs from the end of the input.
    int_type underflow() override { throw std::runtime_error("input/output error"); }

private:
    std::string m_text;
};

TEST(ScriptReader, AReadErrorIsAnErrorNotTheEndOfTheScript) {
    FailingAfter failing("wait 1\n");
    std::istream input(&failing);
    desktop::ScriptReader reader(input);
    EXPECT_EQ(reader.next()->verb, ScriptVerb::Wait);
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_EQ(reader.error(), "line 2: the script cannot be read");
}

}  // namespace
