#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Writes one file from a thread of its own, so the caller never waits on the disk. Each write replaces
/// the file whole (`writeFileAtomically`: a synced temporary renamed over it); writes are made in the
/// order they were handed over, and one handed over before the last had started is skipped, as the
/// newer content replaces it anyway. The thread starts with the first write and ends with the writer,
/// which first finishes what was handed over.
class BackgroundFileWriter {
public:
    explicit BackgroundFileWriter(std::string path);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    /// Hands the file's new content over and returns at once.
    void write(std::string bytes);
    /// The reasons of the writes that failed since the last call, without waiting (empty when none did).
    std::vector<std::string> takeFailures();
    /// Waits until everything handed over is written; then as `takeFailures`.
    std::vector<std::string> finish();

private:
    void run();

    const std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::string> m_pending;  ///< the newest content not yet being written
    bool m_writing = false;
    bool m_stopping = false;
    std::vector<std::string> m_failures;
    std::thread m_thread;
};

}  // namespace engine
