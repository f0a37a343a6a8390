/*
 * Holds the settings in a map in memory and turns that map to and from one checksummed byte
 * string. The first getInstance builds the store and loads its file; after that, getters and
 * setters touch the map alone, while flush encodes the whole map and passes the bytes to the
 * writer. load ends in one of three ways: a filled map, an empty one, or a store marked
 * unreadable, for which flush refuses to write. encode and decode mirror each other, so a change
 * to the layout has to be made in both.
 */
#include "engine/services/UserDefault.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

constexpr std::string_view fileName = "UserDefault.dat";
// Part of the format: decode compares these first bytes before anything else, so changing them
// makes load set existing files aside.
constexpr std::string_view magic = "PWSTORE1";
// Two 32-bit words, the low one first.
constexpr size_t checksumSize = 8;

// The static inside the function is built on first use, so the slot works however early another
// file's initialiser asks for the store.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// The text goes in as an argument to "%s", so a percent sign in a path is not taken for a format.
void logLine(const std::string& text) {
    log(LogLevel::Error, "UserDefault", "%s", text.c_str());
}

// The writer's thread only collects its failures; they are logged here, on the game's thread.
bool logFailures(const std::vector<std::string>& failures) {
    for (const std::string& failure : failures) {
        logLine(failure);
    }
    return failures.empty();
}

// Unsigned arithmetic wraps, which the hash relies on, and reading each byte as unsigned char
// keeps values above 127 from being sign-extended. Both constants belong to the file format,
// because decode recomputes the same hash.
uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// Shifts give the same byte order on every machine: 0x0102 becomes 02 01 00 00.
void putU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(char((value >> shift) & 0xff));
    }
}

// The length prefix lets keys and texts contain zero bytes: "ab" takes six bytes, 02 00 00 00 and
// then the two letters.
void putBytes(std::string& out, std::string_view bytes) {
    putU32(out, uint32_t(bytes.size()));
    out.append(bytes);
}

// Reads little-endian fields and length-prefixed bytes, failing on anything past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    // The reads below check this before moving m_at, so m_at stays within the size and the
    // subtraction cannot wrap.
    size_t remaining() const { return m_bytes.size() - m_at; }
    bool u8(uint8_t& value) {
        if (remaining() < 1) {
            return false;
        }
        value = uint8_t(m_bytes[m_at++]);
        return true;
    }
    bool u32(uint32_t& value) {
        if (remaining() < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= uint32_t(uint8_t(m_bytes[m_at++])) << (8 * i);
        }
        return true;
    }
    // Comparing the size with what remains, rather than adding it to the position, cannot overflow
    // on a huge prefix. A failure here may already have consumed the prefix, so the caller must
    // give up, not retry.
    bool bytes(std::string& value) {
        uint32_t size = 0;
        if (!u32(size) || remaining() < size) {
            return false;
        }
        value.assign(m_bytes.substr(m_at, size));
        m_at += size;
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};

}  // namespace

// The writer is built from m_path because the parameter has been moved from by then; this needs
// m_path declared before m_writer.
UserDefault::UserDefault(std::string path) : m_path(std::move(path)), m_writer(m_path) {}

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(getFilePath()));
        slot->load();
    }
    return slot.get();
}

// Waiting comes before the reset so that write failures are still collected and logged. Without an
// instance nothing happens.
void UserDefault::destroyInstance() {
    if (auto& slot = instanceSlot()) {
        slot->waitForWrites();
        slot.reset();
    }
}

// Plain concatenation, so the writable path has to end with its separator.
std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + std::string(fileName);
}

// get_if yields null for any other alternative, so nothing is converted: 5 stored as an int and
// asked for as a float gives the caller's default, not 5.0.
template <typename T>
T UserDefault::get(const std::string& key, T defaultValue) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return defaultValue;
    }
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    return get(key, defaultValue);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return get(key, defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return get(key, defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    return get(key, defaultValue);
}

// Like the other setters, this changes the map alone until the next flush. Assigning replaces the
// stored type too: a key set as an int and then as a bool no longer answers getIntegerForKey.
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    m_entries[key] = value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    m_entries[key] = value;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    m_entries[key] = value;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    m_entries[key] = value;
}

bool UserDefault::flush() {
    if (m_unreadable) {
        // Said once at launch: the store that could not be read stays as it is.
        return false;
    }
    // These are failures of earlier writes; they are logged but do not change this call's result,
    // which says that the bytes were handed over, not that they reached the disk.
    logFailures(m_writer.takeFailures());
    m_writer.write(encode(m_entries));
    if (m_flushObserver) {
        m_flushObserver(m_entries);
    }
    return true;
}

bool UserDefault::waitForWrites() {
    return logFailures(m_writer.finish());
}

void UserDefault::load() {
    std::error_code error;
    // Done before the existence check, so it also happens when there is no store yet.
    removeStaleTemporaries(m_path);
    if (!std::filesystem::exists(m_path, error)) {
        return;
    }
    std::string readError;
    const auto bytes = readWholeFile(m_path, &readError);
    if (!bytes) {
        // Not corrupt, only out of reach (permissions, an I/O error): keep it whole for a later run.
        m_unreadable = true;
        logLine("\"" + m_path + "\" cannot be read (" + readError +
                "); running on defaults, and this run does not save over it");
        return;
    }
    if (auto entries = decode(*bytes)) {
        m_entries = std::move(*entries);
        return;
    }
    // Keep the evidence under a name no earlier broken store uses.
    std::string aside = m_path + ".broken";
    // With ".broken" and ".broken.1" taken, the loop stops at ".broken.2".
    for (int n = 1; std::filesystem::exists(aside, error); ++n) {
        aside = m_path + ".broken." + std::to_string(n);
    }
    if (::rename(m_path.c_str(), aside.c_str()) == 0) {
        logLine("\"" + m_path + "\" is not a valid store; kept as \"" + aside + "\", starting empty");
    } else {
        logLine("\"" + m_path + "\" is not a valid store and cannot be moved aside (" + std::strerror(errno) +
                "); starting empty, the next flush replaces it");
    }
}

// Layout: magic, entry count, then for each entry a type letter, the key and the value, and last
// the checksum. The map is sorted, so equal entries give equal bytes. An empty store takes 8 + 4 +
// 8 = 20 bytes.
std::string UserDefault::encode(const Entries& entries) {
    std::string out(magic);
    putU32(out, uint32_t(entries.size()));
    for (const auto& [key, value] : entries) {
        // The letters follow the order of the alternatives in Value: index 2, a float, gives 'f'.
        // Reordering the variant would mislabel the values.
        const char type = "bifs"[value.index()];
        out.push_back(type);
        putBytes(out, key);
        if (const bool* flag = std::get_if<bool>(&value)) {
            out.push_back(*flag ? 1 : 0);
        } else if (const int* number = std::get_if<int>(&value)) {
            putU32(out, uint32_t(*number));
        } else if (const float* real = std::get_if<float>(&value)) {
            uint32_t bits = 0;
            // The bit pattern is stored, so a float comes back exactly, with no rounding through
            // text.
            std::memcpy(&bits, real, sizeof bits);
            putU32(out, bits);
        } else {
            putBytes(out, std::get<std::string>(value));
        }
    }
    // Taken before its own bytes are appended; it covers the magic, the count and the entries.
    const uint64_t checksum = fnv1a(out);
    putU32(out, uint32_t(checksum));
    putU32(out, uint32_t(checksum >> 32));
    return out;
}

std::optional<UserDefault::Entries> UserDefault::decode(std::string_view bytes) {
    // The minimum size also keeps the subtraction below from wrapping.
    if (bytes.size() < magic.size() + 4 + checksumSize || bytes.substr(0, magic.size()) != magic) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - checksumSize);
    Reader tail(bytes.substr(body.size()));
    uint32_t low = 0, high = 0;
    // The tail is exactly eight bytes long, so neither read can fail.
    tail.u32(low);
    tail.u32(high);
    if ((uint64_t(high) << 32 | low) != fnv1a(body)) {
        return std::nullopt;
    }
    Reader in(body.substr(magic.size()));
    uint32_t count = 0;
    if (!in.u32(count)) {
        return std::nullopt;
    }
    Entries entries;
    // Nothing is reserved from the count, so an overlarge one just fails at the first entry that
    // is not there.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        std::string key;
        // encode writes from a map, so a repeated key means the bytes did not come from it.
        if (!in.u8(type) || !in.bytes(key) || entries.contains(key)) {
            return std::nullopt;
        }
        uint8_t flag = 0;
        uint32_t word = 0;
        std::string text;
        switch (type) {
            case 'b':
                if (!in.u8(flag) || flag > 1) {
                    return std::nullopt;
                }
                entries.emplace(std::move(key), flag == 1);
                break;
            case 'i':
                if (!in.u32(word)) {
                    return std::nullopt;
                }
                entries.emplace(std::move(key), int(word));
                break;
            case 'f': {
                if (!in.u32(word)) {
                    return std::nullopt;
                }
                float real = 0.0f;
                std::memcpy(&real, &word, sizeof real);
                entries.emplace(std::move(key), real);
                break;
            }
            case 's':
                if (!in.bytes(text)) {
                    return std::nullopt;
                }
                entries.emplace(std::move(key), std::move(text));
                break;
            // The length of an unknown type's value cannot be told, so the entry cannot be
            // skipped.
            default:
                return std::nullopt;
        }
    }
    // Bytes left after the last entry mean that the count and the content disagree.
    if (in.remaining() != 0) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace engine
