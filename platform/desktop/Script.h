#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

/// A point in design units.
struct DesignPoint {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const DesignPoint&) const = default;
};

enum class ScriptVerb { Wait, Tap, Down, Move, Up, Drag, Back, Background, Foreground, Shot, Callback, Quit };

/// One line of a script. Only the fields its verb uses are set.
struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    float seconds = 0.0f;  ///< wait, drag: game seconds
    DesignPoint from;      ///< tap, down, move, up; drag's start
    DesignPoint to;        ///< drag's end
    std::string text;      ///< shot: the file; callback: the callback's name
    std::string argument;  ///< callback: its argument, empty when none
    std::size_t line = 0;  ///< 1-based line number in the script

    bool operator==(const ScriptCommand&) const = default;
};

/// What reading one line gave: a command, nothing (blank or comment), or an error.
struct ScriptLineResult {
    std::optional<ScriptCommand> command;
    std::string error;  ///< non-empty when the line could not be read

    bool ok() const { return error.empty(); }
};

/// A piece of a script as messages show it on a terminal: control bytes and broken UTF-8 escaped as
/// \xNN, and cut (then "...") so that it shows at most 200 characters, an escape counting four.
std::string shownScriptText(std::string_view text);

/// Reads one script line (without its newline).
ScriptLineResult parseScriptLine(std::string_view line, std::size_t lineNumber);

/// Reads a script line by line, so a script on standard input drives the game as it is typed. A UTF-8
/// byte-order mark before the first line is skipped.
/// The stream must outlive the reader.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& input);
    ScriptReader(std::istream&&) = delete;

    /// The next command; nullopt at the end of the script or at an error (see error()).
    std::optional<ScriptCommand> next();
    /// "line N: ..." once a line could not be read; empty otherwise.
    const std::string& error() const { return m_error; }

private:
    std::istream& m_input;
    std::size_t m_lineNumber = 0;
    std::string m_error;
};

}  // namespace desktop
