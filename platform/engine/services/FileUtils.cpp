#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

std::string defaultWritablePath() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = std::filesystem::temp_directory_path().string();
    }
    return withTrailingSlash(base) + "pebblewick/";
}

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

void FileUtils::addSearchPath(const std::string& path, bool front) {
    auto folder = withTrailingSlash(path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), std::move(folder));
    } else {
        m_searchPaths.push_back(std::move(folder));
    }
}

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
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    const auto path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    return readWholeFile(path);
}

std::string FileUtils::getWritablePath() const {
    std::error_code error;
    std::filesystem::create_directories(m_writablePath, error);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = withTrailingSlash(path);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // NOTE: the temporary file is synced before the rename and the folder after it, so the name
    // always points at a whole file, old or new, whenever the process or the machine stops.
    const std::string temporary = path + ".tmp";
    auto failure = [&](const std::string& what, int code) {
        if (error) {
            *error = what + " \"" + temporary + "\": " + std::strerror(code);
        }
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failure("cannot create", errno);
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        return failure("cannot write", written ? errno : writeErrno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return failure("cannot rename over \"" + path + "\"", errno);
    }
    syncFolderOf(path);
    return true;
}

}  // namespace engine
