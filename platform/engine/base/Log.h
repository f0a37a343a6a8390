#pragma once

#include <functional>
#include <string>

namespace engine {

/// Priority of a log line.
enum class LogLevel { Verbose, Debug, Info, Warning, Error };

/// One line written to the log: the developer log has an empty tag, host-style lines carry theirs.
struct LogLine {
    LogLevel level = LogLevel::Debug;
    std::string tag;
    std::string text;
};

/// Receives every line; the default sink writes to standard error.
using LogSink = std::function<void(const LogLine&)>;

/// The developer log: a printf-style line at debug priority with no tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A tagged line at the given priority, as the host's log writes them.
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
/// Replaces the sink; an empty function restores the default one. Returns the previous sink.
LogSink setLogSink(LogSink sink);
/// The line as the default sink prints it: "text" or "[tag] text".
std::string formatLogLine(const LogLine& line);

}  // namespace engine
