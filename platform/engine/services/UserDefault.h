#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// The settings store: bool, int, float and text values by key, kept in one file of the writable folder.
///
/// An absent key (or one written with another type) reads as the default: false, 0, 0.0 or the empty text.
/// Keys and text values may hold any bytes. `flush` writes the whole store to a temporary file, syncs it
/// and renames it over the old one, so a crash at any moment leaves either the old or the new store.
/// A store file that was read but does not decode is kept aside as "UserDefault.dat.broken" (or
/// ".broken.N"), logged, and the store starts empty. One that cannot be read at all (permissions, an I/O
/// error) is left as it is: the store runs on defaults, logs that once and does not save over it.
class UserDefault {
public:
    using Value = std::variant<bool, int, float, std::string>;
    using Entries = std::map<std::string, Value>;

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    /// The process-wide store, read from the writable folder on first use.
    static UserDefault* getInstance();
    /// Drops the process-wide store unflushed; the next `getInstance` reads the file again (a restart).
    static void destroyInstance();
    /// Where the store lives: the writable folder followed by "UserDefault.dat".
    static std::string getFilePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the whole store; false (and a log line) when the file could not be replaced, and false
    /// without writing when the file there could not be read at launch.
    bool flush();
    /// Told the entries of every flush that replaced the file, in order (tests follow the writes with it).
    void setFlushObserver(std::function<void(const Entries&)> observer) {
        m_flushObserver = std::move(observer);
    }

    const Entries& entries() const { return m_entries; }

    /// The file's bytes for these entries.
    static std::string encode(const Entries& entries);
    /// The entries of a store file, or nothing when the bytes are not a whole, well-formed store.
    static std::optional<Entries> decode(std::string_view bytes);

private:
    explicit UserDefault(std::string path);
    void load();

    template <typename T>
    T get(const std::string& key, T defaultValue) const;

    std::string m_path;
    Entries m_entries;
    bool m_unreadable = false;  ///< the file there could not be read; it is left untouched
    std::function<void(const Entries&)> m_flushObserver;
};

}  // namespace engine
