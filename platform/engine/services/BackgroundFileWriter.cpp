/*
 * Passes the newest content from the caller to one worker thread through m_pending, guarded by
 * m_mutex. The worker takes it, writes with the lock released, and records a failure for
 * takeFailures or finish to collect. One condition variable serves both directions: it wakes the
 * worker for new content or stopping, and finish when a write is done.
 */
#include "engine/services/BackgroundFileWriter.h"

#include <utility>

#include "engine/services/FileUtils.h"

namespace engine {

BackgroundFileWriter::BackgroundFileWriter(std::string path) : m_path(std::move(path)) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BackgroundFileWriter::write(std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = std::move(bytes);
        // Started under the lock, so the new thread cannot look at m_pending until this call lets
        // go of the mutex.
        if (!m_thread.joinable()) {
            m_thread = std::thread(&BackgroundFileWriter::run, this);
        }
    }
    m_changed.notify_all();
}

std::vector<std::string> BackgroundFileWriter::takeFailures() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_failures, {});
}

std::vector<std::string> BackgroundFileWriter::finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Both conditions are needed: during a write m_pending is already empty, but the file is not
    // yet done. Without any write this returns at once.
    m_changed.wait(lock, [this] { return !m_pending && !m_writing; });
    return std::exchange(m_failures, {});
}

void BackgroundFileWriter::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending || m_stopping; });
        // Stopping ends the loop only when nothing is pending, so content handed over just before
        // destruction is still written.
        if (!m_pending) {
            return;
        }
        const std::string bytes = std::move(*m_pending);
        m_pending.reset();
        m_writing = true;
        lock.unlock();
        std::string error;
        const bool written = writeFileAtomically(m_path, bytes, &error);
        lock.lock();
        m_writing = false;
        if (!written) {
            m_failures.push_back(std::move(error));
        }
        m_changed.notify_all();
    }
}

}  // namespace engine
