#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

/// How the program was asked to run.
struct RunOptions {
    bool headless = false;
    std::string scriptPath;  ///< empty: no script; "-": standard input
    std::string tracePath;   ///< empty: no trace
    std::string statsPath;   ///< empty: no frame statistics
    std::string dataDir;     ///< empty: the default under the user's data folder
    std::string lang;        ///< empty: from the environment
    std::optional<unsigned> seed;
    /// Headless, every Nth frame is drawn; 0 draws only the frames a shot looks at. A window draws all.
    unsigned drawEvery = 0;
    /// Headless, frames are drawn every Nth only from this game second on (a run that plays its way to a
    /// scene and looks at it from there).
    double drawFrom = 0.0;
};

/// What reading the command line gave: options, or an error to print with the usage.
struct OptionsResult {
    RunOptions options;
    std::string error;
    bool helpAsked = false;

    bool ok() const { return error.empty(); }
};

/// Reads the arguments after the program name.
OptionsResult parseOptions(const std::vector<std::string>& args);

/// One line per option, for --help and for errors.
std::string usageText();

/// The device language's two-letter code from LANGUAGE, LC_ALL, LC_MESSAGES or LANG ("en" when none says).
std::string languageFromEnvironment();

/// The default writable folder: $XDG_DATA_HOME/pebblewick, else ~/.local/share/pebblewick, else
/// ./pebblewick-data.
std::string defaultDataDir();

}  // namespace desktop
