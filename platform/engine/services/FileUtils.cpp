/*
 * Finds files by name in an ordered list of folders, and reads or replaces whole files.
 * getContents goes through fullPathForFilename, which checks the name and takes the first match,
 * and then readWholeFile. Writing bypasses the search paths: writeFileAtomically takes a full
 * path, and removeStaleTemporaries clears what interrupted writes left beside it. Failures come
 * back as return values with an optional reason text.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Lets callers append a name directly. An empty path stays empty, since adding a slash would turn
// it into the root folder.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

std::string defaultWritablePath() {
    std::string base;
    // Only an absolute XDG_DATA_HOME is taken; a relative or empty one falls through to HOME, and
    // then to the system's temporary folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = std::filesystem::temp_directory_path().string();
    }
    return withTrailingSlash(base) + "pebblewick/";
}

// A single write may take fewer bytes than offered: if 4 of 10 go through, the next round offers
// the remaining 6 from offset 4. A signal interruption is retried, and a result of 0 counts as
// failure so the loop cannot spin forever.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += size_t(written);
    }
    return true;
}

// Shared by writeFileAtomically and removeStaleTemporaries; the clean-up finds leftovers only
// while both build names the same way.
constexpr const char* temporarySuffix = ".tmp.";

// Makes the rename itself durable, as syncing a file does not cover its folder entry. This is best
// effort: a folder that cannot be opened is skipped. A bare file name has no parent path, so the
// current folder is used.
void syncFolderOf(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils::FileUtils() : m_writablePath(defaultWritablePath()) {}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& path : paths) {
        addSearchPath(path);
    }
}

// Earlier folders win in a lookup, so front makes this folder override those already listed.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    auto folder = withTrailingSlash(path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), std::move(folder));
    } else {
        m_searchPaths.push_back(std::move(folder));
    }
}

// Accepts relative names without a ".." component, so a name cannot climb out of a search folder
// by its spelling. Whole components are compared: "a/../b" is refused, while "a..b" passes. An
// embedded null is refused because system calls would cut the name there.
bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeName(name)) {
        return {};
    }
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + name;
        std::error_code error;
        // The error_code form does not throw, so a folder that is missing or unreadable counts as
        // no match and the search goes on. Directories are passed over too.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// An empty error tells the caller that the name was not found; a filled one means the file was
// found but could not be read.
std::optional<std::string> FileUtils::getContents(const std::string& name, std::string* error) const {
    const auto path = fullPathForFilename(name);
    if (path.empty()) {
        if (error) {
            error->clear();
        }
        return std::nullopt;
    }
    return readWholeFile(path, error);
}

// Creates the folder on each call, so it exists even if it was removed meanwhile. A failure to
// create it is not reported here; it shows up when the caller writes.
std::string FileUtils::getWritablePath() const {
    std::error_code error;
    std::filesystem::create_directories(m_writablePath, error);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = withTrailingSlash(path);
}

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
    // NOTE: plain reads rather than a stream: a stream's read error (a folder, an I/O error) arrives as an
    // exception from deep inside its buffer, past every check of ours.
    auto failure = [error](int code) -> std::optional<std::string> {
        if (error) {
            *error = std::strerror(code);
        }
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno);
    }
    struct stat info {};
    // Opening a folder for reading can succeed, so folders are turned away here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // The code is saved before close, which may change errno. For a folder fstat succeeded and
        // set no errno, hence the explicit EISDIR.
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return failure(code);
    }
    std::string contents;
    char buffer[65536];
    while (true) {
        // Reads until the end is reported instead of relying on the size from fstat, so a file
        // that grows meanwhile is still read to its end.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return failure(code);
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, size_t(got));
    }
    ::close(fd);
    return contents;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // NOTE: the temporary file is synced before the rename and the folder after it, so the name
    // always points at a whole file, old or new, whenever the process or the machine stops. Each
    // write has a temporary of its own (process id and a count), so two programs saving into one
    // folder never write into or rename away each other's half-written file: the last rename wins.
    static std::atomic<unsigned long> writes{0};
    // The third write of process 412 to "a/save.dat" uses "a/save.dat.tmp.412.3". It sits in the
    // target's folder because rename cannot cross file systems.
    const std::string temporary =
        path + temporarySuffix + std::to_string(::getpid()) + "." + std::to_string(++writes);
    auto failure = [&](const std::string& what, int code) {
        if (error) {
            *error = what + " \"" + temporary + "\": " + std::strerror(code);
        }
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failure("cannot create", errno);
    }
    // Syncing is skipped when the write failed, which leaves errno describing the write.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    // close comes first in the condition so that it runs even after a failed write. Its own errno
    // is reported only when the write had succeeded.
    if (::close(fd) != 0 || !written) {
        return failure("cannot write", written ? errno : writeErrno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return failure("cannot rename over \"" + path + "\"", errno);
    }
    syncFolderOf(path);
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + temporarySuffix;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             target.has_parent_path() ? target.parent_path() : std::filesystem::path("."), error)) {
        const std::string name = entry.path().filename().string();
        // For "save.dat" the prefix is "save.dat.tmp.", and the digits after it are the writer's
        // process id.
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // Only a writer that no longer runs left it; a live one is still about to rename it.
        const long writer = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH means it is
        // gone; a permission error means it runs under another user, so its file stays. Names
        // without a number parse as 0 and are skipped, which also matters because kill treats 0
        // and negative ids as groups.
        if (writer > 0 && writer != ::getpid() && ::kill(pid_t(writer), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace engine
