/*
 * Turns files on disk into values the asset tests can compare: text, JSON, RGBA pixels and the
 * length of a sound in frames. The two decoders report a failure as an empty optional, after
 * giving back what their library allocated, so a test can assert on the result before using it.
 * The manifest is loaded on the first call and shared from then on, while the other readers go to
 * the disk on each call.
 */
#include "AssetFiles.h"

#include <mpg123.h>
#include <png.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace assettest {

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest loaded = assetgen::loadManifest(PEBBLE_MANIFEST_DIR);
    return loaded;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json readSkeleton(const std::string& name) {
    // An unreadable file arrives here as empty text, which is not valid JSON, so parse throws.
    return nlohmann::json::parse(readText(assetDir / (name + ".json")));
}

std::optional<Picture> decodePng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return std::nullopt;
    // The format must be set before the size is computed, as PNG_IMAGE_SIZE depends on it: 40 by
    // 30 pixels in RGBA take 4800 bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::optional<DecodedSound> decodeMp3(const std::filesystem::path& file) {
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
        return std::nullopt;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::optional<DecodedSound> result;
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && channels > 0) {
            const int bytesPerFrame = mpg123_encsize(encoding) * channels;
            std::vector<unsigned char> buffer(16384);
            long frames = 0;
            size_t done = 0;
            int status = MPG123_OK;
            while ((status = mpg123_read(handle, buffer.data(), buffer.size(), &done)) == MPG123_OK) {
                // The library reports bytes, not frames. For 16-bit stereo a frame is 4 bytes, so
                // a full buffer adds 4096.
                frames += long(done) / bytesPerFrame;
            }
            // The read that ends the loop can still have delivered bytes, so they are counted too.
            frames += long(done) / bytesPerFrame;
            // A read error or a change of format midway ends the loop with another status and
            // leaves the result empty.
            if (status == MPG123_DONE && frames > 0)
                result = DecodedSound{rate, frames};
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return result;
}

std::filesystem::path freshFolder(const std::string& name) {
    // The process id keeps test programs that run at the same time apart. Within one process a
    // repeated name wipes the earlier folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("pebble-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace assettest
