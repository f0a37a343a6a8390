#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace host {

/// The game's native callbacks ("ScaleMyView", "saveShareCallback", ...) by name, as the host reaches them.
/// A callback runs on the host's thread: it takes its argument and posts the rest of its work to the
/// main thread through MainThreadQueue.
class NativeCallbacks {
public:
    /// The argument text (empty for callbacks without one).
    using Callback = std::function<void(const std::string& arg)>;

    /// Registers (or replaces) the callback of that name.
    void add(const std::string& name, Callback callback);
    void remove(const std::string& name);
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

    /// Calls the named callback the way the host does: on a thread of its own, returning once it has
    /// finished. False when the game exports no callback of that name.
    bool invoke(const std::string& name, const std::string& arg = {}) const;

    /// The callbacks the game registers at its native entry.
    static NativeCallbacks& shared();

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Callback> m_callbacks;
};

}  // namespace host
