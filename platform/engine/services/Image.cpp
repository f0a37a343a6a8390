#include "engine/services/Image.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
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

constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void appendBigEndian32(std::string& out, uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

bool isChunk(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Chunks that do not change the pixels an RGBA decode gives (bKGD only matters when compositing).
bool leavesPixelsAlone(const unsigned char* type) {
    for (const char* name : {"tEXt", "zTXt", "iTXt", "bKGD", "pHYs", "tIME"}) {
        if (isChunk(type, name)) {
            return true;
        }
    }
    return false;
}

uint8_t paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int nearer = toUp <= toUpLeft ? up : upLeft;
    return uint8_t(toLeft <= toUp && toLeft <= toUpLeft ? left : nearer);
}

// Undoes one row's filter into `row`; false for an unknown filter. The pixel size is a constant, so
// the bytes of one pixel are worked on side by side.
template <size_t bpp>
bool unfilterRow(int filter, const uint8_t* in, const uint8_t* previous, uint8_t* row, size_t length) {
    switch (filter) {
        case 0:
            std::memcpy(row, in, length);
            return true;
        case 1:
            std::memcpy(row, in, bpp);
            if constexpr (bpp == 4) {
                // Each pixel depends on the one before: its four bytes are added at once, carries kept
                // out of the neighbouring byte.
                uint32_t left = 0;
                std::memcpy(&left, in, 4);
                for (size_t i = 4; i < length; i += 4) {
                    uint32_t here = 0;
                    std::memcpy(&here, in + i, 4);
                    left = ((here & 0x7f7f7f7fu) + (left & 0x7f7f7f7fu)) ^ ((here ^ left) & 0x80808080u);
                    std::memcpy(row + i, &left, 4);
                }
                return true;
            }
            for (size_t i = bpp; i < length; i += bpp) {
                for (size_t c = 0; c < bpp; ++c) {
                    row[i + c] = uint8_t(in[i + c] + row[i + c - bpp]);
                }
            }
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i) {
                row[i] = uint8_t(in[i] + previous[i]);
            }
            return true;
        case 3:
            for (size_t c = 0; c < bpp; ++c) {
                row[c] = uint8_t(in[c] + previous[c] / 2);
            }
            for (size_t i = bpp; i < length; i += bpp) {
                for (size_t c = 0; c < bpp; ++c) {
                    row[i + c] = uint8_t(in[i + c] + (row[i + c - bpp] + previous[i + c]) / 2);
                }
            }
            return true;
        case 4:
            for (size_t c = 0; c < bpp; ++c) {
                row[c] = uint8_t(in[c] + previous[c]);
            }
            for (size_t i = bpp; i < length; i += bpp) {
                for (size_t c = 0; c < bpp; ++c) {
                    row[i + c] =
                        uint8_t(in[i + c] + paeth(row[i + c - bpp], previous[i + c], previous[i + c - bpp]));
                }
            }
            return true;
        default:
            return false;
    }
}

// The game's pictures are all 8-bit RGB or RGBA without interlacing or colour chunks: those decode with
// one whole-buffer inflate (zlib's inflate is slow on long runs of short repeats, which pictures are full
// of). Anything else, broken or not, is left to libpng, which then gives the reason.
std::optional<Image> decodePlainPng(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 + 25 || std::memcmp(data, pngSignature, 8) != 0) {
        return std::nullopt;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    size_t bpp = 0;
    // The stream, joined when it comes in more than one IDAT (which must follow one another).
    std::string joined;
    const unsigned char* stream = nullptr;
    size_t streamSize = 0;
    int streamChunks = 0;
    bool streamOver = false;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        if (size - at < 12) {
            return std::nullopt;
        }
        const uint32_t length = bigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        if (length > size - at - 12) {
            return std::nullopt;
        }
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(body + length)) {
            return std::nullopt;
        }
        const bool first = at == 8;
        at += 12 + size_t(length);
        const bool isStream = isChunk(type, "IDAT");
        if (first) {
            if (!isChunk(type, "IHDR") || length != 13) {
                return std::nullopt;
            }
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            const bool plain = body[8] == 8 && (body[9] == 2 || body[9] == 6) && body[10] == 0 &&
                               body[11] == 0 && body[12] == 0;
            if (!plain || width == 0 || height == 0 || int64_t(width) * height > Image::maxPixels) {
                return std::nullopt;
            }
            bpp = body[9] == 6 ? 4 : 3;
        } else if (isStream) {
            if (streamOver) {
                return std::nullopt;
            }
            if (++streamChunks == 1) {
                stream = body;
                streamSize = length;
            } else {
                if (streamChunks == 2) {
                    joined.assign(reinterpret_cast<const char*>(stream), streamSize);
                }
                joined.append(reinterpret_cast<const char*>(body), length);
            }
        } else if (isChunk(type, "IEND")) {
            ended = true;
        } else if (!leavesPixelsAlone(type)) {
            return std::nullopt;
        }
        streamOver = streamChunks > 0 && !isStream;
    }
    if (streamChunks == 0) {
        return std::nullopt;
    }
    if (streamChunks > 1) {
        stream = reinterpret_cast<const unsigned char*>(joined.data());
        streamSize = joined.size();
    }
    // The filtered rows are inflated into the end of the pixel buffer and unfiltered from the front, a
    // row at a time through two rows of scratch; a written RGBA row never reaches a row not yet read.
    const size_t rowBytes = width * bpp;
    const size_t filteredSize = (rowBytes + 1) * height;
    const size_t pixelsSize = size_t(width) * height * 4;
    std::vector<uint8_t> rgba(std::max(filteredSize, pixelsSize));
    const size_t filteredAt = rgba.size() - filteredSize;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr) {
        return std::nullopt;
    }
    const libdeflate_result inflated = libdeflate_zlib_decompress(
        inflater, stream, streamSize, rgba.data() + filteredAt, filteredSize, nullptr);
    libdeflate_free_decompressor(inflater);
    if (inflated != LIBDEFLATE_SUCCESS) {
        return std::nullopt;
    }
    std::vector<uint8_t> rows(rowBytes * 2);
    uint8_t* previous = rows.data();
    uint8_t* row = rows.data() + rowBytes;
    std::fill_n(previous, rowBytes, uint8_t(0));
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* in = rgba.data() + filteredAt + y * (rowBytes + 1);
        const bool known = bpp == 4 ? unfilterRow<4>(in[0], in + 1, previous, row, rowBytes)
                                    : unfilterRow<3>(in[0], in + 1, previous, row, rowBytes);
        if (!known) {
            return std::nullopt;
        }
        uint8_t* out = rgba.data() + y * width * 4;
        if (bpp == 4) {
            std::memcpy(out, row, rowBytes);
        } else {
            for (size_t x = 0; x < width; ++x) {
                out[x * 4] = row[x * 3];
                out[x * 4 + 1] = row[x * 3 + 1];
                out[x * 4 + 2] = row[x * 3 + 2];
                out[x * 4 + 3] = 255;
            }
        }
        std::swap(previous, row);
    }
    rgba.resize(pixelsSize);
    return Image(int(width), int(height), std::move(rgba));
}

void appendChunk(std::string& png, const char* type, const char* body, size_t length) {
    appendBigEndian32(png, uint32_t(length));
    const size_t typeAt = png.size();
    png.append(type, 4);
    png.append(body, length);
    const auto* crcFrom = reinterpret_cast<const unsigned char*>(png.data() + typeAt);
    appendBigEndian32(png, uint32_t(crc32(0, crcFrom, uInt(length + 4))));
}

// One band of rows, unfiltered (screenshots compress best that way at the fastest level) and deflated
// on its own; every band but the last ends on a byte boundary, so the bands join into one stream.
struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::string deflated;
    uLong adler = 0;
    size_t rawSize = 0;
    bool ok = false;
};

// Row by row through one row of scratch, so a screenshot costs little more memory than its PNG.
void deflateBand(Band& band, const uint8_t* rgba, int width, bool withAlpha) {
    const size_t bpp = withAlpha ? 4 : 3;
    const size_t rowBytes = size_t(width) * bpp;
    std::vector<uint8_t> row(rowBytes + 1);
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return;
    }
    band.adler = adler32(0, nullptr, 0);
    size_t used = 0;
    int status = Z_OK;
    for (int y = band.firstRow; y < band.endRow && status == Z_OK; ++y) {
        const uint8_t* in = rgba + size_t(y) * size_t(width) * 4;
        if (withAlpha) {
            std::memcpy(&row[1], in, rowBytes);
        } else {
            for (size_t x = 0, out = 1; x < size_t(width); ++x, in += 4, out += 3) {
                row[out] = in[0];
                row[out + 1] = in[1];
                row[out + 2] = in[2];
            }
        }
        band.adler = adler32(band.adler, row.data(), uInt(row.size()));
        band.rawSize += row.size();
        const int flush = y + 1 < band.endRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        do {
            if (band.deflated.size() - used < 1024) {
                band.deflated.resize(std::max<size_t>(band.deflated.size() * 2, 64 * 1024));
            }
            z.next_out = reinterpret_cast<Bytef*>(band.deflated.data() + used);
            z.avail_out = uInt(band.deflated.size() - used);
            status = deflate(&z, flush);
            used = band.deflated.size() - z.avail_out;
        } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    }
    band.ok = band.last ? status == Z_STREAM_END : status == Z_OK;
    band.deflated.resize(used);
    deflateEnd(&z);
}

// Rows per band below which another thread costs more than it saves.
constexpr int leastBandRows = 64;
constexpr unsigned mostBands = 8;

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
    if (auto plain = decodePlainPng(bytes)) {
        return plain;
    }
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
    // Screenshots are written while the game waits: the rows are deflated in bands on several threads.
    const unsigned wanted = std::max(1u, std::min({std::thread::hardware_concurrency(), mostBands,
                                                   unsigned(std::max(1, m_height / leastBandRows))}));
    std::vector<Band> bands(wanted);
    for (unsigned i = 0; i < wanted; ++i) {
        bands[i].firstRow = int(int64_t(m_height) * i / wanted);
        bands[i].endRow = int(int64_t(m_height) * (i + 1) / wanted);
        bands[i].last = i + 1 == wanted;
    }
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i) {
        helpers.emplace_back(deflateBand, std::ref(bands[i]), m_rgba.data(), m_width, withAlpha);
    }
    deflateBand(bands[0], m_rgba.data(), m_width, withAlpha);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // zlib's header for the fastest level, the bands, then the checksum of all the rows.
    std::string stream("\x78\x01", 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        if (!band.ok) {
            return std::nullopt;
        }
        stream += band.deflated;
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawSize));
    }
    appendBigEndian32(stream, uint32_t(adler));

    std::string png(reinterpret_cast<const char*>(pngSignature), 8);
    std::string header;
    appendBigEndian32(header, uint32_t(m_width));
    appendBigEndian32(header, uint32_t(m_height));
    header += {char(8), char(withAlpha ? 6 : 2), 0, 0, 0};
    appendChunk(png, "IHDR", header.data(), header.size());
    appendChunk(png, "IDAT", stream.data(), stream.size());
    appendChunk(png, "IEND", "", 0);
    return png;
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
