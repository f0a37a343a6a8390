/*
 * Reads the command line into RunOptions and supplies the language and data folder that the
 * environment suggests. parseOptions() goes through the arguments once, left to right, and stops
 * at the first error, so the options are complete only when the result is ok. The environment is
 * not consulted there: an option not given keeps its default, and languageFromEnvironment() and
 * defaultDataDir() are separate calls for the caller to make.
 */
#include "desktop/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace desktop {

namespace {

// A variable that is set but empty counts as unset, so callers move on to their next choice.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool readWholeNumber(const std::string& text, unsigned& number) {
    // The whole text has to be used up: "12x" stops at the x and is refused, as are an empty text,
    // a sign, a leading space and a number too large for unsigned. `number` may already have been
    // written when this returns false, as with "12x".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

bool readSeconds(const std::string& text, double& seconds) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also accepts "inf" and "nan"; isfinite refuses the first, and nan already fails
    // the comparison with 0.
    return ec == std::errc() && end == text.data() + text.size() && seconds >= 0.0 && std::isfinite(seconds);
}

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    RunOptions& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            result.helpAsked = true;
            // Reading goes on after a request for help, so a later bad argument still sets the
            // error beside helpAsked.
            continue;
        }
        // The options that store text share one path through `target`. It stays null for the
        // numeric ones, which are told apart by the flags below, and for unknown ones.
        std::string* target = arg == "--script"     ? &options.scriptPath
                              : arg == "--trace"    ? &options.tracePath
                              : arg == "--stats"    ? &options.statsPath
                              : arg == "--data-dir" ? &options.dataDir
                              : arg == "--lang"     ? &options.lang
                                                    : nullptr;
        const bool isSeed = arg == "--seed";
        const bool isDrawEvery = arg == "--draw-every";
        const bool isDrawFrom = arg == "--draw-from";
        if (target == nullptr && !isSeed && !isDrawEvery && !isDrawFrom) {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
        // An option where the value should be means the value was forgotten; taking it would, say, write
        // the trace to a file named "--headless".
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
            result.error = arg + " needs a value";
            return result;
        }
        // Moves past the value so that the loop does not read it as an option. A single dash gets
        // this far, which lets "--script -" mean standard input; "--seed -5" gets here too and is
        // refused as a number. When an option is repeated, the last value wins.
        const std::string& value = args[++i];
        if (isSeed) {
            // Read into a local first, so that options.seed holds a value only when a good seed
            // was given.
            unsigned seed = 0;
            if (!readWholeNumber(value, seed)) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
                return result;
            }
            options.seed = seed;
        } else if (isDrawEvery) {
            if (!readWholeNumber(value, options.drawEvery) || options.drawEvery == 0) {
                result.error = "--draw-every needs a whole number of frames from 1, not \"" + value + "\"";
                return result;
            }
        } else if (isDrawFrom) {
            if (!readSeconds(value, options.drawFrom)) {
                result.error = "--draw-from needs game seconds from 0, not \"" + value + "\"";
                return result;
            }
        } else if (arg == "--lang" &&
                   (value.size() != 2 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
                    !std::isalpha(static_cast<unsigned char>(value[1])))) {
            result.error = "--lang needs a two-letter language code, not \"" + value + "\"";
            return result;
        } else {
            *target = value;
        }
    }
    if (!options.lang.empty()) {
        for (char& c : options.lang) {
            // "DE" becomes "de". The cast to unsigned char is needed because tolower is undefined
            // for negative char values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

std::string usageText() {
    return "usage: pebblewick [--headless] [--script FILE|-] [--trace FILE] [--data-dir DIR] [--lang CODE] "
           "[--seed N]\n"
           "                  [--draw-every N] [--draw-from S] [--stats FILE]\n"
           "  --headless       no window and no sound device; draw into memory\n"
           "  --script FILE    drive the game from a script ('-' for standard input); quit at its end\n"
           "  --trace FILE     write one JSON object per line for every event\n"
           "  --data-dir DIR   the writable folder (settings, screenshot)\n"
           "  --lang CODE      the device language's two-letter code\n"
           "  --seed N         seed of the random numbers\n"
           "  --draw-every N   headless, draw every Nth frame (by default only those a shot saves)\n"
           "  --draw-from S    with --draw-every, draw only from game second S on\n"
           "  --stats FILE     write frame counts and times as one JSON object at the end\n";
}

std::string languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = nonEmptyEnv(name);
        if (value == nullptr) {
            continue;
        }
        const std::string text = value;
        // Two letters count as a code only when no third letter follows: "de_DE.UTF-8" gives "de",
        // while "C.UTF-8" and "POSIX" are passed over and the next variable is tried.
        if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
            std::isalpha(static_cast<unsigned char>(text[1])) &&
            (text.size() == 2 || !std::isalpha(static_cast<unsigned char>(text[2])))) {
            return {static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))),
                    static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])))};
        }
    }
    return "en";
}

std::string defaultDataDir() {
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) {
        return std::string(xdg) + "/pebblewick";
    }
    if (const char* home = nonEmptyEnv("HOME")) {
        return std::string(home) + "/.local/share/pebblewick";
    }
    return "pebblewick-data";
}

}  // namespace desktop
