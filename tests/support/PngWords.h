#pragma once

// The asset generator's record of the words it drew on a picture: an international text chunk keyed
// "Words", one word or phrase per line.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace harness {

/// The words recorded in the PNG file, in drawing order; nothing when the file has no record.
inline std::optional<std::vector<std::string>> readPngWords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return std::nullopt;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(bytes[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size() || type == "IEND")
            break;
        const std::string data = bytes.substr(at + 8, length);
        at += 12 + length;
        const std::size_t keyEnd = data.find('\0');
        if (type != "iTXt" || keyEnd == std::string::npos || data.compare(0, keyEnd, "Words") != 0)
            continue;
        // Keyword NUL, compression flag, method, language tag NUL, translated keyword NUL, text.
        const std::size_t languageEnd = data.find('\0', keyEnd + 3);
        const std::size_t translatedEnd =
            languageEnd == std::string::npos ? std::string::npos : data.find('\0', languageEnd + 1);
        if (translatedEnd == std::string::npos)
            return std::nullopt;
        std::vector<std::string> words;
        std::istringstream text(data.substr(translatedEnd + 1));
        for (std::string line; std::getline(text, line);) words.push_back(line);
        return words;
    }
    return std::nullopt;
}

}  // namespace harness
