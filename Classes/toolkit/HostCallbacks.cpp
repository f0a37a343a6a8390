/*
 * Turns calls from the host into closures on the shared main-thread queue, which then scale the
 * scenes, show message boxes or store a setting. `registerHostCallbacks` binds the handlers to
 * names, and the handlers that need no argument drop the text there. Only the scale request parses
 * its text, which happens before posting, while its range is checked inside the task.
 */
#include "toolkit/HostCallbacks.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/UserDefault.h"
#include "host/MainThreadQueue.h"
#include "host/NativeCallbacks.h"
#include "shell/GameGlobals.h"
#include "toolkit/demoClass.h"

namespace {

void post(host::MainThreadQueue::Task task) {
    host::MainThreadQueue::shared().post(std::move(task));
}

// Shows the message as both arguments of the box, then stores the flag and flushes the store
// straight away.
void storeAdAvailable(const char* message, bool available) {
    engine::showMessageBox(message, message);
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey("isAdColonyAdAvailable", available);
    store->flush();
}

}  // namespace

void ScaleMyView(const std::string& text) {
    const std::optional<int> n = leadingInteger(text);
    // Both values are captured by copy, because the caller's string may be gone by the time the
    // task runs.
    post([n, text] {
        // NOTE: outside 0..99 the scenes would vanish or grow past the screen, so such a request is dropped.
        if (!n || *n < 0 || *n > 99) {
            engine::log("ScaleMyView: ignored \"%s\"", text.c_str());
            return;
        }
        // Shifts 0..99 to 1..100, so "12" gives 13 and the scale never becomes 0.
        // `demoClass::ScaleMyView_Global` takes no argument, so the value is stored before the
        // call.
        ScalePixels = static_cast<float>(*n + 1);
        demoClass::ScaleMyView_Global();
        engine::log("%d View Scale", *n);
    });
}

void isAdColonyAdAvailable() {
    post([] { storeAdAvailable("AdColony ad Available", true); });
}

void AdColonyVideoShown() {
    post([] { storeAdAvailable("AdColony Video Compelte", false); });
}

void saveShareCallback() {
    post([] { engine::log("Sharing Done"); });
}

void registerHostCallbacks(host::NativeCallbacks& callbacks) {
    callbacks.add("ScaleMyView", [](const std::string& text) { ScaleMyView(text); });
    callbacks.add("isAdColonyAdAvailable", [](const std::string&) { isAdColonyAdAvailable(); });
    callbacks.add("AdColonyVideoShown", [](const std::string&) { AdColonyVideoShown(); });
    callbacks.add("saveShareCallback", [](const std::string&) { saveShareCallback(); });
}

std::optional<int> leadingInteger(const std::string& text) {
    std::size_t start = 0;
    // `std::from_chars` skips neither blanks nor a plus sign, so both are stepped over by hand.
    // The cast is needed because `std::isspace` is undefined for negative char values.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
        // Without this test "+-5" would be read as -5, since `std::from_chars` accepts the minus
        // itself.
        if (start < text.size() && text[start] == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* begin = text.data() + start;
    // Text after the digits is ignored: " +12px" gives 12, while "abc" and "99999999999" give
    // nothing.
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc{} || end == begin) {
        return std::nullopt;
    }
    return value;
}
