/*
 * Writes a trace of events as JSON, one object to a line, to a file or standard output. Each event
 * method builds its own fields and passes them to write, which adds the time last set and puts the
 * line out under the mutex, so lines from several threads don't mix. After a failed write, further
 * events are dropped until a file is opened again.
 */
#include "desktop/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/Bridge.h"

namespace desktop {

namespace {

nlohmann::ordered_json makeLine(const char* event) {
    return nlohmann::ordered_json{{"ev", event}};
}

// The visit turns whichever type the argument holds into the matching JSON value, so numbers are
// not written as strings.
nlohmann::ordered_json argumentJson(const host::Arg& arg) {
    return std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, arg);
}

}  // namespace

TraceWriter::~TraceWriter() {
    if (m_ownsFile && m_file != nullptr) {
        std::fclose(m_file);
    }
}

// The path "-" means standard output, which is not owned and so never closed here. Any other path
// is emptied on opening. If opening fails, m_file is null and later events are dropped quietly.
bool TraceWriter::open(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    if (m_ownsFile && m_file != nullptr) {
        std::fclose(m_file);
    }
    m_ownsFile = path != "-";
    m_failure.clear();
    m_file = m_ownsFile ? std::fopen(path.c_str(), "w") : stdout;
    return m_file != nullptr;
}

bool TraceWriter::isOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_file != nullptr;
}

std::string TraceWriter::failure() const {
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

// The time stays in force for every line until it is set again.
void TraceWriter::setTime(double seconds) {
    const std::lock_guard lock(m_mutex);
    m_time = seconds;
}

double TraceWriter::time() const {
    const std::lock_guard lock(m_mutex);
    return m_time;
}

void TraceWriter::scene(const std::string& name) {
    nlohmann::ordered_json line = makeLine("scene");
    line["name"] = name;
    write(line);
}

void TraceWriter::sound(const std::string& file, bool loop, unsigned id) {
    nlohmann::ordered_json line = makeLine("sound");
    line["file"] = file;
    line["loop"] = loop;
    line["id"] = id;
    write(line);
}

void TraceWriter::stop(unsigned id) {
    nlohmann::ordered_json line = makeLine("stop");
    line["id"] = id;
    write(line);
}

void TraceWriter::stopAll() {
    write(makeLine("stopall"));
}

void TraceWriter::music(const std::string& file, bool loop) {
    nlohmann::ordered_json line = makeLine("music");
    line["file"] = file;
    line["loop"] = loop;
    write(line);
}

void TraceWriter::volume(float music, float effects) {
    nlohmann::ordered_json line = makeLine("volume");
    line["music"] = music;
    line["effects"] = effects;
    write(line);
}

void TraceWriter::host(const host::Call& call) {
    nlohmann::ordered_json line = makeLine("host");
    line["class"] = call.className;
    line["method"] = call.method;
    auto args = nlohmann::ordered_json::array();
    // The arguments are taken from shownArgs, not from the call itself, and keep the order it
    // gives.
    for (const host::Arg& arg : host::shownArgs(call)) {
        args.push_back(argumentJson(arg));
    }
    line["args"] = std::move(args);
    write(line);
}

void TraceWriter::log(const std::string& tag, const std::string& text) {
    nlohmann::ordered_json line = makeLine("log");
    line["tag"] = tag;
    line["text"] = text;
    write(line);
}

void TraceWriter::message(const std::string& title, const std::string& text) {
    nlohmann::ordered_json line = makeLine("message");
    line["title"] = title;
    line["text"] = text;
    write(line);
}

void TraceWriter::shot(const std::string& file) {
    nlohmann::ordered_json line = makeLine("shot");
    line["file"] = file;
    write(line);
}

void TraceWriter::write(const nlohmann::ordered_json& fields) {
    const std::lock_guard lock(m_mutex);
    if (m_file == nullptr || !m_failure.empty()) {
        return;
    }
    // Time comes first in the line, rounded to milliseconds: 1.23456 is written as 1.235.
    nlohmann::ordered_json out{{"t", std::round(m_time * 1000.0) / 1000.0}};
    out.update(fields);
    // Texts come from the game and its files: replace broken UTF-8 rather than throw.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Cleared first so that an error left by some earlier call is not reported as this write's.
    errno = 0;
    // Flushing each line hands it to the system at once, so it outlasts a crash of the program,
    // and brings a write error to light at the event that met it.
    if (std::fputs(text.c_str(), m_file) < 0 || std::fputc('\n', m_file) == EOF || std::fflush(m_file) != 0) {
        m_failure = errno != 0 ? std::strerror(errno) : "write error";
    }
}

}  // namespace desktop
