#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A picture in memory: 8-bit RGBA pixels, rows from the top.
class Image {
public:
    Image() = default;
    /// `rgba` must hold width × height × 4 bytes; otherwise the image stays empty.
    Image(int width, int height, std::vector<uint8_t> rgba);

    /// Decodes a PNG of any colour type into RGBA; nothing (and the reason in `error`) when it is broken
    /// or larger than `maxPixels`.
    static std::optional<Image> decodePng(std::string_view bytes, std::string* error = nullptr);
    struct PngSize {
        int width = 0;
        int height = 0;
    };
    /// The size a PNG's header gives, without decoding its pixels; nothing (and the reason in `error`)
    /// when the header is broken or the picture larger than `maxPixels`.
    static std::optional<PngSize> readPngSize(std::string_view bytes, std::string* error = nullptr);
    /// The PNG file's bytes; without alpha the pixels are written as RGB.
    std::optional<std::string> encodePng(bool withAlpha) const;
    /// Writes the PNG through a temporary file renamed over `path`; false (reason in `error`) on failure.
    bool saveToFile(const std::string& path, bool withAlpha, std::string* error = nullptr) const;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    const std::vector<uint8_t>& getData() const { return m_rgba; }
    /// Moves the pixels out (a decoded picture handed to its texture without a copy); the image is empty
    /// afterwards.
    std::vector<uint8_t> releaseData();
    /// The RGBA bytes of one pixel packed as 0xRRGGBBAA; 0 outside the picture.
    uint32_t pixel(int x, int y) const;
    void flipVertically();

    /// Pictures beyond this many pixels are refused rather than allocated.
    static constexpr int64_t maxPixels = int64_t(8192) * 8192;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};

}  // namespace engine
