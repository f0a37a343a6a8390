/*
 * Collects tasks under a mutex and runs them in batches on the thread that drains.
 */
#include "host/MainThreadQueue.h"

#include <utility>

namespace host {

void MainThreadQueue::post(Task task) {
    // Calling an empty std::function throws, so it is dropped here rather than failing later in
    // drain.
    if (!task) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    std::vector<Task> batch;
    {
        const std::lock_guard lock(m_mutex);
        // The swap takes the whole batch and leaves an empty list for tasks posted meanwhile.
        batch.swap(m_tasks);
    }
    // NOTE: run outside the lock, so a task may post again without deadlocking.
    for (Task& task : batch) {
        task();
    }
    return batch.size();
}

void MainThreadQueue::clear() {
    const std::lock_guard lock(m_mutex);
    m_tasks.clear();
}

std::size_t MainThreadQueue::pending() const {
    const std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace host
