#include "engine/services/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/services/FileUtils.h"

namespace engine {

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
    if (width > 0 && height > 0 && int64_t(width) * height <= maxPixels &&
        rgba.size() == size_t(width) * size_t(height) * 4) {
        m_width = width;
        m_height = height;
        m_rgba = std::move(rgba);
    }
}

std::optional<Image> Image::decodePng(std::string_view bytes, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* what) -> std::optional<Image> {
        if (error) {
            *error = (png.warning_or_error & PNG_IMAGE_ERROR) ? std::string(png.message) : std::string(what);
        }
        png_image_free(&png);
        return std::nullopt;
    };
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return fail("not a PNG");
    }
    if (png.width == 0 || png.height == 0 || int64_t(png.width) * png.height > maxPixels) {
        return fail("picture too large");
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        return fail("broken PNG data");
    }
    return Image(int(png.width), int(png.height), std::move(rgba));
}

std::optional<std::string> Image::encodePng(bool withAlpha) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    std::vector<uint8_t> rgb;
    const uint8_t* pixels = m_rgba.data();
    if (!withAlpha) {
        rgb.reserve(size_t(m_width) * m_height * 3);
        for (size_t i = 0; i < m_rgba.size(); i += 4) {
            rgb.insert(rgb.end(), m_rgba.begin() + i, m_rgba.begin() + i + 3);
        }
        pixels = rgb.data();
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(m_width);
    png.height = png_uint_32(m_height);
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

bool Image::saveToFile(const std::string& path, bool withAlpha, std::string* error) const {
    auto bytes = encodePng(withAlpha);
    if (!bytes) {
        if (error) {
            *error = isEmpty() ? "empty picture" : "PNG encoding failed";
        }
        return false;
    }
    return writeFileAtomically(path, *bytes, error);
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    const uint8_t* p = &m_rgba[(size_t(y) * m_width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Image::flipVertically() {
    const size_t row = size_t(m_width) * 4;
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_rgba.begin() + top * row, m_rgba.begin() + (top + 1) * row,
                         m_rgba.begin() + bottom * row);
    }
}

}  // namespace engine
