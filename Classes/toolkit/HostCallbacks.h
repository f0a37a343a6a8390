#pragma once

#include <optional>
#include <string>

namespace host {
class NativeCallbacks;
}

// The native callbacks the host calls on its own thread. Each one only takes its argument and posts the
// rest of its work to the main-thread queue, where the scene, the settings store and the message box live.

/// The host's banner needs room: `text` holds n, the scenes take n + 1 percent of their height.
void ScaleMyView(const std::string& text);
/// A video advertisement is available.
void isAdColonyAdAvailable();
/// A video advertisement has been shown.
void AdColonyVideoShown();
/// The share sheet is done.
void saveShareCallback();

/// Makes the four callbacks reachable by their names.
void registerHostCallbacks(host::NativeCallbacks& callbacks);

/// The leading decimal integer of `text` (after blanks, with an optional sign), or nothing when there is
/// none or it does not fit an int.
std::optional<int> leadingInteger(const std::string& text);
