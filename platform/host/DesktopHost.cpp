/*
 * Logs each call, passes it to the observer, and then handles one method specially: an image save
 * is noted in the shared list and answered by invoking the game's callback. Other calls end after
 * the logging and still report success.
 */
#include "host/DesktopHost.h"

#include <string_view>

#include "engine/base/Log.h"
#include "host/NativeCallbacks.h"

namespace host {

namespace {

constexpr const char* shareCallback = "saveShareCallback";

// Host classes may be named with their package ("org/app/AndroidJNI"); only the last part says which.
bool isClass(const std::string& className, std::string_view name) {
    // "org/app/AndroidJNI" compares as "AndroidJNI"; a name without a separator compares whole.
    const auto slash = className.find_last_of("/.$");
    const std::string_view last = slash == std::string::npos ? std::string_view(className)
                                                             : std::string_view(className).substr(slash + 1);
    return last == name;
}

}  // namespace

DesktopHost::DesktopHost(const NativeCallbacks& callbacks) : m_callbacks(callbacks) {}

bool DesktopHost::callStatic(const Call& call) {
    engine::log(engine::LogLevel::Info, "host", "%s", describe(call).c_str());
    if (m_observer) {
        m_observer(call);
    }
    if (isClass(call.className, "AndroidJNI") && call.method == "SaveImageAndroidJNI") {
        // Null when there is no argument or the first is not text; an empty name is then noted.
        const std::string* file = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
        {
            // The lock ends before the callback runs: invoke waits for another thread, which would
            // deadlock if it called sharedFiles.
            const std::lock_guard lock(m_mutex);
            m_sharedFiles.push_back(file != nullptr ? *file : std::string());
        }
        engine::log(engine::LogLevel::Info, "host", "shared %s",
                    file != nullptr ? file->c_str() : "(no file)");
        if (!m_callbacks.invoke(shareCallback)) {
            engine::log(engine::LogLevel::Warning, "host", "the game has no %s", shareCallback);
        }
    }
    return true;
}

std::vector<std::string> DesktopHost::sharedFiles() const {
    const std::lock_guard lock(m_mutex);
    return m_sharedFiles;
}

}  // namespace host
