#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace host {

/// Work handed from other threads to the engine's main thread. Any thread may post; the main thread
/// drains the queue at the start of each frame.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    /// Adds a task to run on the main thread at its next drain. Safe from any thread.
    void post(Task task);
    /// Runs, in the order posted, the tasks posted before this call; a task posted while draining waits
    /// for the next drain. Returns how many ran. Main thread only.
    std::size_t drain();
    /// Drops every pending task without running it.
    void clear();
    std::size_t pending() const;

    /// The queue the game's native callbacks post into and the program drains.
    static MainThreadQueue& shared();

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

}  // namespace host
