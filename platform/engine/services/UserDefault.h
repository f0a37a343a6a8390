#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/BackgroundFileWriter.h"

namespace engine {

/// The settings store: bool, int, float and text values by key, kept in one file of the writable folder.
///
/// An absent key (or one written with another type) reads as the default: false, 0, 0.0 or the empty text.
/// Keys and text values may hold any bytes. `flush` hands the whole store to a writer thread, which writes
/// it to a temporary file, syncs it and renames it over the old one: the game never waits on the disk, and
/// a crash at any moment leaves a whole store, the one of some flush or the one that was there.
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
    /// Drops the process-wide store once its flushes are written (what was not flushed is lost); the next
    /// `getInstance` reads the file again (a restart).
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

    /// Hands the whole store to the writer and returns at once; false without writing when the file there
    /// could not be read at launch. A write that fails is logged, with the next flush or wait.
    bool flush();
    /// Waits until every flush so far is on disk; false (and a log line each) when a write failed.
    bool waitForWrites();
    /// Told the entries of every flush as it is handed over, in order (tests follow the writes with it).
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
    BackgroundFileWriter m_writer;
};

}  // namespace engine
