#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/Bridge.h"

namespace host {

class NativeCallbacks;

/// The host of the desktop program: has every method, logs each call (tag "host") and answers a share
/// request by noting the picture and calling the game's share-done callback.
class DesktopHost final : public Bridge {
public:
    /// The callbacks must outlive the host.
    explicit DesktopHost(const NativeCallbacks& callbacks);
    DesktopHost(NativeCallbacks&&) = delete;

    bool callStatic(const Call& call) override;

    /// Hears every call after it was logged (the program's trace).
    void setObserver(std::function<void(const Call&)> observer) { m_observer = std::move(observer); }
    /// The pictures the game asked to share, oldest first.
    std::vector<std::string> sharedFiles() const;

private:
    const NativeCallbacks& m_callbacks;
    std::function<void(const Call&)> m_observer;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_sharedFiles;
};

}  // namespace host
