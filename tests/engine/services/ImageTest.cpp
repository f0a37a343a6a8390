#include "engine/services/Image.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(withAlpha->getData(), image.getData());

    auto opaque = Image::decodePng(image.encodePng(false).value());
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->getWidth(), 3);
    EXPECT_EQ(opaque->getHeight(), 2);
    EXPECT_EQ(opaque->pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(opaque->pixel(0, 1), 0xffffffffu) << "alpha is dropped, colour kept";
    EXPECT_EQ(opaque->pixel(2, 1), 0x000000ffu);
    EXPECT_EQ(opaque->pixel(3, 0), 0u);
}

TEST(Image, FlipPutsTheBottomRowOnTop) {
    Image image = sample();
    image.flipVertically();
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
    EXPECT_FALSE(sample().saveToFile(folder.path() + "missing/Image_Save.png", false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image().saveToFile(path, false, &error));
}

TEST(Image, BrokenPngsAreRefused) {
    const std::string good = sample().encodePng(true).value();
    std::string badData = good;
    badData[badData.size() - 20] ^= 0x55;
    for (const std::string& bytes : {std::string(), std::string("GIF89a"), good.substr(0, 40), badData}) {
        std::string error;
        EXPECT_FALSE(Image::decodePng(bytes, &error).has_value()) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(Image(2, 2, std::vector<uint8_t>(15)).isEmpty())
        << "a buffer of the wrong size makes no picture";
}

}  // namespace
