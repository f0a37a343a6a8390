#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Finds asset files by the names the game passes and knows the writable folder.
///
/// Names are used exactly as given, spaces and case included. A name that is empty, absolute or has a
/// ".." part is refused, so no name can climb out of the folder it is searched in.
class FileUtils {
public:
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    /// The process-wide instance: no search paths, writable folder under the user's data folder.
    static FileUtils* getInstance();

    /// Folders searched in order, first match wins. Each is kept with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds a folder at the front or the back of the search order.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    /// True for a name the game may use: not empty, not absolute, no ".." part, no NUL byte.
    static bool isSafeName(const std::string& name);
    /// Full path of the first regular file of that name in the search paths; empty when none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// The whole file, or nothing when it is missing, unreadable or the name is refused; then `error`
    /// holds why a file that is there could not be read, and is empty when there is no such file.
    std::optional<std::string> getContents(const std::string& name, std::string* error = nullptr) const;

    /// The writable folder, created on first use, ending with '/'.
    std::string getWritablePath() const;
    /// Sets the writable folder (scripted runs and tests give their own).
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

/// Reads a whole file by its path on disk; nothing when it cannot be opened or read (a folder, an I/O
/// error), and then `error` holds the system's reason. Never throws.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error = nullptr);
/// Replaces the file at `path` with `bytes` through a synced temporary file of this write's own
/// ("path.tmp.PID.N") and a rename, so the path always holds either the old or the new whole file, and
/// of two writers the last to finish wins. On failure says why in `error`.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// Removes the temporary files that writes of `path` by processes no longer running left behind.
void removeStaleTemporaries(const std::string& path);

}  // namespace engine
