/*
 * Puts a recording sink in place of the engine's log sink, so tests can count and read what was
 * logged. Captures may nest if the newest is destroyed first.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

// Collects every log line while it lives, then restores the sink it replaced.
class LogCapture {
public:
    LogCapture() {
        m_previous = engine::setLogSink([this](const engine::LogLine& line) { m_lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(m_previous); }
    // The sink holds a pointer to this object, and a copy would restore the old sink a second
    // time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogLine>& lines() const { return m_lines; }
    std::vector<std::string> texts() const {
        std::vector<std::string> texts;
        for (const auto& line : m_lines) {
            texts.push_back(line.text);
        }
        return texts;
    }
    void clear() { m_lines.clear(); }

private:
    engine::LogSink m_previous;
    std::vector<engine::LogLine> m_lines;
};
