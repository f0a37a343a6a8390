/*
 * Keeps a mutex-guarded map of callbacks and runs a chosen one on a fresh thread, outside the
 * lock.
 */
#include "host/NativeCallbacks.h"

#include <thread>
#include <utility>

namespace host {

void NativeCallbacks::add(const std::string& name, Callback callback) {
    const std::lock_guard lock(m_mutex);
    m_callbacks[name] = std::move(callback);
}

void NativeCallbacks::remove(const std::string& name) {
    const std::lock_guard lock(m_mutex);
    m_callbacks.erase(name);
}

bool NativeCallbacks::has(const std::string& name) const {
    const std::lock_guard lock(m_mutex);
    return m_callbacks.contains(name);
}

// The map is ordered, so the names come out sorted.
std::vector<std::string> NativeCallbacks::names() const {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [name, callback] : m_callbacks) {
        out.push_back(name);
    }
    return out;
}

bool NativeCallbacks::invoke(const std::string& name, const std::string& arg) const {
    Callback callback;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_callbacks.find(name);
        // A name registered with an empty function counts as absent.
        if (found == m_callbacks.end() || !found->second) {
            return false;
        }
        // The copy lets the callback add, remove or replace entries, even its own, while it runs.
        callback = found->second;
    }
    // The host calls from its own thread; doing the same here lets the thread sanitizer see any
    // callback that touches main-thread state directly.
    std::thread hostThread([&callback, &arg] { callback(arg); });
    // The thread refers to this call's locals, so it must end before they do. A callback that
    // waits for the calling thread would hang here.
    hostThread.join();
    return true;
}

NativeCallbacks& NativeCallbacks::shared() {
    static NativeCallbacks callbacks;
    return callbacks;
}

}  // namespace host
