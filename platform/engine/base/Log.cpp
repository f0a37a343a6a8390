/*
 * Turns printf-style calls into log lines and hands them to one replaceable sink. Both log
 * functions format the text first; emit then builds the line and calls the sink, which by default
 * prints it to standard error.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {

void writeToStandardError(const LogLine& line) {
    std::fprintf(stderr, "%s\n", formatLogLine(line).c_str());
}

LogSink& currentSink() {
    static LogSink sink = writeToStandardError;
    return sink;
}

// Measures first, then writes: the first vsnprintf only returns the length and uses up its
// argument list, so it runs on a copy. An empty text or a formatting error (negative length) gives
// an empty string.
std::string formatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return {};
    }
    // One extra byte for the terminating zero that vsnprintf writes; the returned string leaves it
    // out.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void emit(LogLevel level, const char* tag, std::string text) {
    LogLine line{level, tag ? tag : "", std::move(text)};
    currentSink()(line);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    emit(LogLevel::Debug, "", std::move(text));
}

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    emit(level, tag, std::move(text));
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    // emit calls the sink unchecked, so an empty function must never be stored.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStandardError);
    return previous;
}

std::string formatLogLine(const LogLine& line) {
    if (line.tag.empty()) {
        return line.text;
    }
    return "[" + line.tag + "] " + line.text;
}

}  // namespace engine
