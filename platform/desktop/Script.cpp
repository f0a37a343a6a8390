/*
 * Turns script text into commands, one line at a time. ScriptReader::next pulls lines from its
 * stream and hands each to parseScriptLine, which strips the comment, looks the verb up in a table
 * and checks the arguments against it. A line yields a command, an error naming its line number,
 * or neither when it is blank. The first error ends the reading for good, and text quoted in
 * errors is escaped before it reaches a terminal.
 */
#include "desktop/Script.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace desktop {

namespace {

// The carriage return is included so that lines ending in CR LF read the same; the line feed is
// already removed by getline.
constexpr std::string_view whitespace = " \t\r\v\f";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// How much of a bad line an error shows: enough to find it, never a flood.
constexpr std::size_t shownLimit = 200;

// Length of the well-formed UTF-8 character at the start of `text`, 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
    // The text must not be empty, as its first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The leading bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A continuation
    // byte such as 0x85 fits no case and gives 0.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) >> 6) != 2) {
            return 0;
        }
    }
    return length;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(whitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(whitespace);
    return text.substr(first, last - first + 1);
}

// The words are views into the given text and hold only as long as it does.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(whitespace, pos);
        if (pos == std::string_view::npos) {
            return words;
        }
        const auto end = text.find_first_of(whitespace, pos);
        words.push_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) {
            return words;
        }
        pos = end;
    }
}

std::optional<float> parseNumber(std::string_view word) {
    float value = 0.0f;
    const char* const end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be a finite number: "1.5x" stops short of the end, and "inf" parses but
    // is refused.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

struct VerbForm {
    std::string_view name;
    ScriptVerb verb;
    std::string_view arguments;  // for the error text; empty when the verb takes none
    std::size_t numbers;         // how many numeric arguments
};

// Verbs with a count of 0 take no numbers; shot and callback are among them because their text is
// parsed separately. The largest count, 5, is the size of the array in parseScriptLine.
constexpr VerbForm verbForms[] = {
    {"wait", ScriptVerb::Wait, "S", 1},
    {"tap", ScriptVerb::Tap, "X Y", 2},
    {"down", ScriptVerb::Down, "X Y", 2},
    {"move", ScriptVerb::Move, "X Y", 2},
    {"up", ScriptVerb::Up, "X Y", 2},
    {"drag", ScriptVerb::Drag, "X1 Y1 X2 Y2 S", 5},
    {"back", ScriptVerb::Back, "", 0},
    {"background", ScriptVerb::Background, "", 0},
    {"foreground", ScriptVerb::Foreground, "", 0},
    {"shot", ScriptVerb::Shot, "FILE.png", 0},
    {"callback", ScriptVerb::Callback, "NAME [ARG]", 0},
    {"quit", ScriptVerb::Quit, "", 0},
};

ScriptLineResult failure(std::size_t lineNumber, const std::string& what) {
    return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + what};
}

}  // namespace

std::string shownScriptText(std::string_view text) {
    std::string out;
    std::size_t characters = 0;  // as the terminal shows them: an escape is four
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text.substr(i));
        // C1 controls (U+0080..U+009F) act on a terminal as the C0 ones do.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        const bool escaped = length == 0 || byte < 0x20 || byte == 0x7F || c1;
        // Tested before adding, so the text never passes the limit: 50 escapes fill it exactly,
        // and the next character becomes the dots.
        if (characters + (escaped ? 4 : 1) > shownLimit) {
            out += "...";
            break;
        }
        if (escaped) {
            static constexpr char hex[] = "0123456789abcdef";
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            characters += 4;
            // Only one byte is consumed, so a C1 control comes out as two escapes: its second
            // byte, alone, is not well-formed and is escaped in turn.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        characters += 1;
        i += length;
    }
    return out;
}

ScriptLineResult parseScriptLine(std::string_view line, std::size_t lineNumber) {
    // A hash starts a comment anywhere in the line, so file names and callback arguments cannot
    // contain one.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    line = trim(line);
    if (line.empty()) {
        return {};
    }
    const auto verbEnd = line.find_first_of(whitespace);
    const std::string_view verbName = line.substr(0, verbEnd);
    const std::string_view rest =
        verbEnd == std::string_view::npos ? std::string_view{} : trim(line.substr(verbEnd));

    const VerbForm* form = nullptr;
    for (const VerbForm& candidate : verbForms) {
        if (candidate.name == verbName) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return failure(lineNumber, "unknown command \"" + shownScriptText(verbName) + "\"");
    }
    const std::string usage =
        std::string(form->name) + (form->arguments.empty() ? "" : " ") + std::string(form->arguments);

    ScriptCommand command;
    command.verb = form->verb;
    command.line = lineNumber;

    if (form->verb == ScriptVerb::Shot) {
        // A bare ".png" is refused, as a name must come before the ending. The rest of the line is
        // one name, spaces included.
        if (rest.size() <= 4 || rest.substr(rest.size() - 4) != ".png") {
            return failure(lineNumber, "expected " + usage);
        }
        command.text = rest;
        return {command, {}};
    }
    if (form->verb == ScriptVerb::Callback) {
        const auto words = splitWords(rest);
        if (words.empty()) {
            return failure(lineNumber, "expected " + usage);
        }
        command.text = words[0];
        // Everything after the name is one argument with its inner spacing kept: "buy two  coins"
        // gives the name "buy" and the argument "two  coins". The cut by length works because the
        // text was already trimmed.
        command.argument = trim(rest.substr(words[0].size()));
        return {command, {}};
    }

    const auto words = splitWords(rest);
    // An exact match is needed, which also keeps the loop below within the array.
    if (words.size() != form->numbers) {
        return failure(lineNumber, "expected " + usage);
    }
    float numbers[5] = {};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto number = parseNumber(words[i]);
        if (!number) {
            return failure(lineNumber,
                           "\"" + shownScriptText(words[i]) + "\" is not a number (expected " + usage + ")");
        }
        numbers[i] = *number;
    }
    switch (form->verb) {
        case ScriptVerb::Wait:
            command.seconds = numbers[0];
            break;
        case ScriptVerb::Drag:
            command.from = {numbers[0], numbers[1]};
            command.to = {numbers[2], numbers[3]};
            command.seconds = numbers[4];
            break;
        case ScriptVerb::Tap:
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
            command.from = {numbers[0], numbers[1]};
            break;
        default:
            break;
    }
    if ((form->verb == ScriptVerb::Wait || form->verb == ScriptVerb::Drag) && command.seconds < 0.0f) {
        return failure(lineNumber, "a time cannot be negative (expected " + usage + ")");
    }
    return {command, {}};
}

ScriptReader::ScriptReader(std::istream& input) : m_input(input) {}

// Returns nothing both at the end and on an error, so the caller must look at the error to tell
// which. After an error it reads no further.
std::optional<ScriptCommand> ScriptReader::next() {
    if (!m_error.empty()) {
        return std::nullopt;
    }
    std::string line;
    while (std::getline(m_input, line)) {
        ++m_lineNumber;
        // Editors that save UTF-8 with a byte-order mark put it before the first line.
        if (m_lineNumber == 1 && line.starts_with(byteOrderMark)) {
            line.erase(0, byteOrderMark.size());
        }
        ScriptLineResult result = parseScriptLine(line, m_lineNumber);
        if (!result.ok()) {
            m_error = std::move(result.error);
            return std::nullopt;
        }
        // Blank and comment lines carry neither command nor error, and the loop moves on to the
        // next line.
        if (result.command) {
            return result.command;
        }
    }
    // A failing read must not pass for the end of the script.
    if (m_input.bad()) {
        // The line that failed was never counted, hence the one added.
        m_error = "line " + std::to_string(m_lineNumber + 1) + ": the script cannot be read";
    }
    return std::nullopt;
}

}  // namespace desktop
