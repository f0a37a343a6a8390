#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace host {
struct Call;
}

namespace desktop {

/// Writes one JSON object per line for every event a tester looks at. Each line is flushed as it is
/// written, so a crash still leaves everything before it. Once a line cannot be written (a full disk,
/// a closed pipe) nothing more is written and `failure` says why. Safe to call from any thread.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Starts writing to `path` ("-" for standard output); false when it cannot be created.
    [[nodiscard]] bool open(const std::string& path);
    bool isOpen() const;
    /// Why a line could not be written (the system's reason); empty while every line was.
    std::string failure() const;

    /// Game seconds since launch, stamped on every event written from now on.
    void setTime(double seconds);
    double time() const;

    void scene(const std::string& name);
    void sound(const std::string& file, bool loop, unsigned id);
    void stop(unsigned id);
    void stopAll();
    void music(const std::string& file, bool loop);
    void volume(float music, float effects);
    void host(const host::Call& call);
    void log(const std::string& tag, const std::string& text);
    void message(const std::string& title, const std::string& text);
    void shot(const std::string& file);

private:
    void write(const nlohmann::ordered_json& fields);

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
    std::string m_failure;
    double m_time = 0.0;
};

}  // namespace desktop
