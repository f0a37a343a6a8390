/*
 * Holds Image's PNG encoder and decoder against libpng, which acts as an independent writer and
 * reader. A generated pixel pattern is written by libpng in many formats, decoded by Image and
 * compared byte for byte with libpng's own decoding; Image's encoder is checked the other way
 * round, by letting libpng read its output. A tiny hand-made picture serves where exact pixel
 * values matter: flipping, saving and damaged input. Pixel buffers are 8-bit RGBA throughout, row
 * after row from the top.
 */
#include "engine/services/Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <zlib.h>
#include <csetjmp>
#include <cstring>

#include "TempFolder.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::Image;

// 3 × 2: red, green, blue over half-transparent white, black, clear.
Image sample() {
    return Image(3, 2, {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                        255, 255, 255, 128, 0, 0,   0, 255, 0, 0, 0,   0});
}

TEST(Image, RoundTripsThroughPngWithAndWithoutAlpha) {
    const Image image = sample();
    auto withAlpha = Image::decodePng(image.encodePng(true).value());
    ASSERT_TRUE(withAlpha.has_value());
    // Equal bytes also mean that colour is not multiplied by alpha: the half-transparent white
    // must come back as 255, 255, 255, 128.
    EXPECT_EQ(withAlpha->getData(), image.getData());

    auto opaque = Image::decodePng(image.encodePng(false).value());
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->getWidth(), 3);
    EXPECT_EQ(opaque->getHeight(), 2);
    // A pixel is packed with red in the highest byte and alpha in the lowest, so opaque red reads
    // 0xff0000ff.
    EXPECT_EQ(opaque->pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(opaque->pixel(0, 1), 0xffffffffu) << "alpha is dropped, colour kept";
    EXPECT_EQ(opaque->pixel(2, 1), 0x000000ffu);
    // Column 3 is one past the right edge. The answer must be 0, not the white pixel that follows
    // in the buffer as the start of the next row.
    EXPECT_EQ(opaque->pixel(3, 0), 0u);
}

// A picture with flat runs, gradients and noise, so every filter and long and short repeats occur.
std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // A fixed start value gives the same picture on every run, and unsigned overflow wraps
            // by definition. The top byte is used below because the low bits of such a generator
            // repeat after short periods.
            noise = noise * 1103515245u + 12345u;
            // Picks 8 by 8 blocks along diagonals: x = 16, y = 8 gives 2 + 1 = 3, which is flat,
            // while x = 8, y = 8 gives 2, which is not.
            const bool flat = (x / 8 + y / 8) % 3 == 0;
            // The casts wrap on purpose, so gradients start again: x = 37, y = 0 gives 259, stored
            // as 3.
            p[0] = flat ? 40 : uint8_t(x * 7 + y);
            p[1] = flat ? 200 : uint8_t(noise >> 24);
            p[2] = uint8_t(y * 3);
            p[3] = flat ? 255 : uint8_t(x * 5);
        }
    }
    return rgba;
}

// What libpng's own reader makes of a PNG: the reference every decode is held to.
std::vector<uint8_t> referenceRgba(const std::string& bytes) {
    png_image png;
    // libpng expects this struct zeroed and its version set before reading begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // A failed read returns an empty vector, which cannot equal the pixels of a real picture, so
    // the comparison in the caller fails.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return {};
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds to 8-bit
    // RGBA. It must precede PNG_IMAGE_SIZE, which works out the buffer size from the format.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        return {};
    }
    return rgba;
}

// One way of writing a PNG. The filter is a mask of the row filters libpng may choose from, and
// the last two flags add a gAMA or tRNS chunk.
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
    int filter;
    bool interlaced;
    bool gamma;
    bool transparentColour;
};

// Written with libpng's full interface, in small IDATs, so the decoder meets what other tools write.
std::string writePng(const PngKind& kind, int width, int height) {
    const std::vector<uint8_t> rgba = pattern(width, height);
    // Palette pictures fall through to one channel, the index into the palette.
    const int channels = kind.colourType == PNG_COLOR_TYPE_RGBA         ? 4
                         : kind.colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    const int sampleBytes = kind.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(size_t(height),
                                           std::vector<uint8_t>(size_t(width) * channels * sampleBytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            uint8_t samples[4] = {p[0], p[1], p[2], p[3]};
            // The second sample of grey with alpha is the alpha value, not green. A palette row
            // writes just the first sample, so the change does not reach it.
            if (channels <= 2) {
                samples[1] = p[3];
            }
            if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
                // Keeps the index inside the 16 palette entries: 40 becomes 8.
                samples[0] = uint8_t(p[0] % 16);
            }
            for (int c = 0; c < channels; ++c) {
                for (int b = 0; b < sampleBytes; ++b) {
                    // A 16-bit sample gets the same value in both bytes, so 40 becomes 0x2828, or
                    // 40 × 257. That is the exact 16-bit equivalent, and byte order does not
                    // matter.
                    rows[size_t(y)][(size_t(x) * channels + c) * sampleBytes + b] = samples[c];
                }
            }
        }
    }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be in place before the calls below.
    // The empty string it then returns is caught by the caller's assertion.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)};
    }
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 16);
    }
    if (kind.gamma) {
        // A gamma of 1.0 marks the samples as linear, so libpng's reader converts them and the
        // decoded values differ from those written.
        png_set_gAMA(png, info, 1.0);
    }
    if (kind.transparentColour) {
        // Blue stays 0, so the colour matches flat blocks where the blue gradient is 0. In the 37
        // × 29 picture that is the top row, columns 0 to 7 and 24 to 31; in the 1 × 1 picture it
        // is the sole pixel.
        png_color_16 colour{};
        colour.red = 40;
        colour.green = 200;
        colour.gray = 40;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filter);
    // Limits the compressed data in one IDAT chunk to 512 bytes, so the decoder has to join
    // chunks.
    png_set_compression_buffer_size(png, 512);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    // Takes one pointer per row, so the row buffers must stay put until writing ends. It also runs
    // the interlacing passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(Image, DecodesEveryKindOfPngAsLibpngDoes) {
    const PngKind kinds[] = {
        {"RGBA, no filter", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, false, false, false},
        {"RGBA, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB, false, false, false},
        {"RGBA, up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP, false, false, false},
        {"RGBA, average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG, false, false, false},
        {"RGBA, paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, false, false, false},
        {"RGBA, mixed filters", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, false, false},
        {"RGB, average", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG, false, false, false},
        {"RGB, paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH, false, false, false},
        {"RGB, mixed filters", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, false, false},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, false, true},
        {"RGBA with a gamma", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, true, false},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, true, false, false},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGBA, 16, PNG_ALL_FILTERS, false, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_ALL_FILTERS, false, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, false, false, false},
    };
    for (const PngKind& kind : kinds) {
        // A single pixel leaves all but the first interlacing pass empty, and 37 × 29 is no
        // multiple of the 8 × 8 interlacing grid.
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 29}}) {
            const std::string bytes = writePng(kind, width, height);
            ASSERT_FALSE(bytes.empty()) << kind.name;
            const auto image = Image::decodePng(bytes);
            ASSERT_TRUE(image.has_value()) << kind.name;
            EXPECT_EQ(image->getWidth(), width);
            // The reference is libpng's decoding and not the pattern, because palette, gamma and
            // transparent colour all change the values on the way.
            EXPECT_EQ(image->getData(), referenceRgba(bytes)) << kind.name << " " << width << "x" << height;
        }
    }
}

TEST(Image, EncodesLargePicturesLosslessly) {
    // Tall pictures are deflated in bands that must join into one stream.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{5, 129}, std::pair{301, 700}}) {
        const Image image(width, height, pattern(width, height));
        for (const bool withAlpha : {true, false}) {
            const std::string bytes = image.encodePng(withAlpha).value();
            std::vector<uint8_t> expected = image.getData();
            // Runs just when alpha is dropped. Index 3 is the first alpha byte, and a reader fills
            // in 255 where the file has no alpha.
            for (size_t i = 3; !withAlpha && i < expected.size(); i += 4) {
                expected[i] = 255;
            }
            // Reading with libpng keeps an encoder mistake from being cancelled by the same
            // mistake in decodePng.
            EXPECT_EQ(referenceRgba(bytes), expected) << width << "x" << height << " alpha " << withAlpha;
        }
    }
}

TEST(Image, FlipPutsTheBottomRowOnTop) {
    Image image = sample();
    image.flipVertically();
    // 0x80 is the alpha of 128 from the start of the old bottom row.
    EXPECT_EQ(image.pixel(0, 0), 0xffffff80u);
    EXPECT_EQ(image.pixel(2, 1), 0x0000ffffu);
}

TEST(Image, SavingReplacesTheFileWholeAndReportsFailure) {
    TempFolder folder;
    const std::string path = folder.path() + "Image_Save.png";
    folder.write("Image_Save.png", "an older screenshot");
    ASSERT_TRUE(sample().saveToFile(path, false));
    auto saved = Image::decodePng(engine::readWholeFile(path).value());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->getWidth(), 3);

    std::string error;
    // The folder in this path does not exist, and saving must report that and not create it.
    EXPECT_FALSE(sample().saveToFile(folder.path() + "missing/Image_Save.png", false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image().saveToFile(path, false, &error));
}

TEST(Image, BrokenPngsAreRefused) {
    const std::string good = sample().encodePng(true).value();
    std::string badData = good;
    // The file ends with the 12 bytes of IEND, preceded by the 4-byte checksum of the chunk before
    // it. Twenty bytes from the end therefore lies in that chunk's data, which no longer fits its
    // checksum.
    badData[badData.size() - 20] ^= 0x55;
    // Broken inside the deflated rows, with the chunk's checksum made to match.
    std::string badRows = good;
    const size_t idat = badRows.find("IDAT");
    // The four bytes before the chunk type hold the data length, highest byte first: 0, 0, 1, 4
    // means 260. The casts to uint8_t keep a byte of 128 or more from being sign-extended.
    const uint32_t length = uint32_t(uint8_t(badRows[idat - 4])) << 24 |
                            uint32_t(uint8_t(badRows[idat - 3])) << 16 |
                            uint32_t(uint8_t(badRows[idat - 2])) << 8 | uint8_t(badRows[idat - 1]);
    badRows[idat + 4 + length / 2] ^= 0x55;
    // A PNG checksum covers the type and the data but not the length field, hence the start at the
    // type and the 4 extra bytes.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(badRows.data() + idat), uInt(length + 4));
    for (int i = 0; i < 4; ++i) {
        badRows[idat + 4 + length + i] = char(crc >> (24 - 8 * i));
    }
    // The signature and IHDR take 8 + 25 = 33 bytes, so cutting at 40 ends the file inside the
    // header of the next chunk.
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), good.substr(0, 40), badData, badRows}) {
        std::string error;
        EXPECT_FALSE(Image::decodePng(bytes, &error).has_value()) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    // A 2 × 2 picture needs 16 bytes, so 15 is one short.
    EXPECT_TRUE(Image(2, 2, std::vector<uint8_t>(15)).isEmpty())
        << "a buffer of the wrong size makes no picture";
}

}  // namespace
