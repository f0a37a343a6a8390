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
    /// The whole file, or nothing when it is missing, unreadable or the name is refused.
    std::optional<std::string> getContents(const std::string& name) const;

    /// The writable folder, created on first use, ending with '/'.
    std::string getWritablePath() const;
    /// Sets the writable folder (scripted runs and tests give their own).
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

/// Reads a whole file by its path on disk; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);
/// Replaces the file at `path` with `bytes` through a synced temporary file ("path.tmp") and a rename,
/// so the path always holds either the old or the new whole file. On failure says why in `error`.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
