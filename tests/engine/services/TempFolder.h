/*
 * Gives a test a private folder to write files into, tied to the lifetime of one object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X characters in this string with a unique suffix; if it fails, the
        // path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "pebble-services-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TempFolder() {
        std::error_code error;
        // The overload with an error code does not throw for file system errors, which matters in
        // a destructor.
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return m_path; }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string full = m_path + name;
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string m_path;
};
