#include "engine/services/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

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

namespace {

// Reads the header; null on success, else why the bytes cannot be a picture (the image is freed then).
const char* beginRead(png_image& png, std::string_view bytes) {
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return "not a PNG";
    }
    if (png.width == 0 || png.height == 0 || int64_t(png.width) * png.height > Image::maxPixels) {
        return "picture too large";
    }
    return nullptr;
}

// The reason libpng gave, else `what`; frees the image.
std::string failure(png_image& png, const char* what) {
    std::string reason =
        (png.warning_or_error & PNG_IMAGE_ERROR) ? std::string(png.message) : std::string(what);
    png_image_free(&png);
    return reason;
}

}  // namespace

std::optional<Image> Image::decodePng(std::string_view bytes, std::string* error) {
    png_image png;
    const char* problem = beginRead(png, bytes);
    std::vector<uint8_t> rgba;
    if (problem == nullptr) {
        png.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
            problem = "broken PNG data";
        }
    }
    if (problem != nullptr) {
        const std::string reason = failure(png, problem);
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    }
    return Image(int(png.width), int(png.height), std::move(rgba));
}

std::optional<Image::PngSize> Image::readPngSize(std::string_view bytes, std::string* error) {
    png_image png;
    if (const char* problem = beginRead(png, bytes)) {
        const std::string reason = failure(png, problem);
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    }
    const PngSize size{int(png.width), int(png.height)};
    png_image_free(&png);
    return size;
}

std::optional<std::string> Image::encodePng(bool withAlpha) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    std::vector<uint8_t> rgb;
    const uint8_t* pixels = m_rgba.data();
    if (!withAlpha) {
        rgb.resize(size_t(m_width) * m_height * 3);
        for (size_t from = 0, to = 0; from < m_rgba.size(); from += 4, to += 3) {
            std::copy_n(&m_rgba[from], 3, &rgb[to]);
        }
        pixels = rgb.data();
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(m_width);
    png.height = png_uint_32(m_height);
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Screenshots and shared pictures are written once and soon replaced: speed matters more than the
    // last tenth of their size (five times faster, a tenth larger).
    png.flags = PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer that no compression outcome can overflow, rather than a first pass only to
    // learn the size; a size the bound got wrong (it may wrap on 32-bit systems) is retried once.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
        const png_alloc_size_t room = size;
        if (buffer && png_image_write_to_memory(&png, buffer.get(), &size, 0, pixels, 0, nullptr)) {
            return std::string(buffer.get(), size);
        }
        if (!buffer || size <= room) {
            break;
        }
    }
    png_image_free(&png);
    return std::nullopt;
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

std::vector<uint8_t> Image::releaseData() {
    m_width = 0;
    m_height = 0;
    return std::exchange(m_rgba, {});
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
