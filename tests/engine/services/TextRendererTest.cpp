/*
 * Checks rendered text by its measurements and ink, not against stored pictures: sizes, line
 * counts, missing glyphs and the columns that hold visible pixels. System fonts cover the scripts
 * of the game, while font files are placed in a temporary folder that becomes the sole search
 * path. The remaining tests feed the renderer a font with damaged metrics and boxes of extreme or
 * fixed size.
 */
#include "engine/services/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "TempFolder.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::RenderedText;
using engine::TextHAlignment;
using engine::TextRenderer;
using engine::TextStyle;

TextStyle systemFont(float size) {
    TextStyle style;
    style.systemFontName = "Arial Rounded MT Bold";
    style.fontSize = size;
    return style;
}

// Columns that hold any ink.
std::pair<int, int> inkColumns(const RenderedText& text) {
    // The start values lie outside the picture on both sides, so a picture without ink returns its
    // width and -1. Callers test for that -1.
    int first = text.width, last = -1;
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            // Offset 3 is the alpha byte, so a pixel counts as ink whatever its colour.
            if (text.rgba[(size_t(y) * text.width + x) * 4 + 3] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(TextRenderer, EveryLanguageOfTheGameFindsItsGlyphs) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"English", "Are You Sure You want To Exit?"},
        {"Arabic", "هل أنت متأكد أنك تريد الخروج؟"},
        {"Hindi", "क्या आप वाकई बाहर निकलना चाहते हैं?"},
        {"Japanese", "本当に終了しますか？"},
        {"Korean", "정말 종료하시겠습니까?"},
        {"Chinese", "你确定要退出吗？"},
        {"Russian", "Вы уверены, что хотите выйти?"},
        {"German", "Möchtest du wirklich beenden?"},
        {"Thai", "คุณแน่ใจหรือไม่ว่าต้องการออก"},
    };
    for (const auto& [language, text] : cases) {
        const RenderedText rendered = TextRenderer::getInstance().render(text, systemFont(28));
        EXPECT_EQ(rendered.missingGlyphs, 0) << language;
        // The sample must be wider than three times the font size, 84 pixels, which a collapsed or
        // mostly dropped text would miss.
        EXPECT_GT(rendered.width, 28 * 3) << language;
        EXPECT_EQ(rendered.lineCount, 1) << language;
        EXPECT_NE(inkColumns(rendered).second, -1) << language << " draws ink";
    }
}

TEST(TextRenderer, SizesAreExactAndRepeatable) {
    const RenderedText english = TextRenderer::getInstance().render("Yes", systemFont(32));
    const RenderedText again = TextRenderer::getInstance().render("Yes", systemFont(32));
    EXPECT_EQ(english.rgba, again.rgba);
    EXPECT_EQ(english.width, again.width);

    // Full-width CJK characters advance one em each.
    const RenderedText chinese = TextRenderer::getInstance().render("你确定要退出吗？", systemFont(28));
    // The text has eight full-width characters, so 8 × 28 = 224 pixels.
    EXPECT_EQ(chinese.width, 8 * 28);
    EXPECT_EQ(chinese.height, TextRenderer::getInstance().render("Yes", systemFont(28)).height)
        << "the line height follows the size, not the script";
    // The Chinese text was set at 28 and the English one at 32.
    EXPECT_LT(chinese.height, english.height);

    const RenderedText twoLines = TextRenderer::getInstance().render("Yes\nNo", systemFont(32));
    EXPECT_EQ(twoLines.lineCount, 2);
    EXPECT_EQ(twoLines.height, 2 * english.height);
    // The picture is as wide as its widest line, which is "Yes".
    EXPECT_EQ(twoLines.width, english.width);

    const RenderedText empty = TextRenderer::getInstance().render("", systemFont(32));
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    // The bytes 0xff and 0xfe never occur in valid UTF-8.
    EXPECT_EQ(TextRenderer::getInstance().render("\xff\xfe", systemFont(32)).lineCount, 1)
        << "broken UTF-8 becomes replacement characters, not a crash";
}

// A font folder that is the only search path while it lives.
struct FontFolder : TempFolder {
    // The base class has already made the folder, and the member below has already read the old
    // paths, by the time this body runs.
    FontFolder() { engine::FileUtils::getInstance()->setSearchPaths({path()}); }
    // The body runs before the base destructor, so the paths are put back before the folder is
    // removed.
    ~FontFolder() { engine::FileUtils::getInstance()->setSearchPaths(saved); }
    std::vector<std::string> saved = engine::FileUtils::getInstance()->getSearchPaths();
};

TEST(TextRenderer, TrueTypeFilesComeFromTheSearchPathsWithFallbacks) {
    FontFolder fonts;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               fonts.path() + "Cookies.ttf");

    TextStyle cookies;
    cookies.fontFile = "Cookies.ttf";
    cookies.fontSize = 32;
    EXPECT_EQ(TextRenderer::getInstance().fontChain(cookies).front(), fonts.path() + "Cookies.ttf");
    const RenderedText mono = TextRenderer::getInstance().render("iiii", cookies);
    const RenderedText wide = TextRenderer::getInstance().render("WWWW", cookies);
    // Four narrow and four wide letters have equal width just in a monospaced face, so a fallback
    // to a proportional font would show.
    EXPECT_EQ(mono.width, wide.width) << "the file's own (monospaced) face is used";
    // The copied font has no Chinese glyphs, so they must come from further down the chain.
    EXPECT_EQ(TextRenderer::getInstance().render("你好", cookies).missingGlyphs, 0);
}

TEST(TextRenderer, AFontReplacedOnDiskIsOpenedAgainOnceForgotten) {
    FontFolder fonts;
    const std::string path = fonts.path() + "Swapped.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", path);
    TextStyle style;
    style.fontFile = "Swapped.ttf";
    style.fontSize = 32;
    auto& text = TextRenderer::getInstance();
    // These first renders also make the renderer open the file, so that there is a face to forget
    // later.
    EXPECT_EQ(text.render("iiii", style).width, text.render("WWWW", style).width) << "monospaced";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path,
                               std::filesystem::copy_options::overwrite_existing);
    // The file has changed under the same name, so the name cannot reveal the swap. The face is
    // forgotten by the name used in the style, not by its full path.
    text.forgetFace("Swapped.ttf");
    EXPECT_LT(text.render("iiii", style).width, text.render("WWWW", style).width)
        << "the new, proportional face";
}

// A copy of a real font whose line metrics say the ascender lies below the descender.
std::string fontWithUpsideDownMetrics() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Font files store numbers with the highest byte first: bytes 1 and 2 give 258. The casts keep
    // bytes from 128 up from turning negative.
    auto u16 = [&](size_t at) { return unsigned(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    // Stores a signed value in two bytes, so -1500 becomes 0xfa24.
    auto putS16 = [&](size_t at, int value) {
        font[at] = char((value >> 8) & 0xff);
        font[at + 1] = char(value & 0xff);
    };
    // The table count is at byte 4. The directory starts at byte 12 with 16 bytes per record: tag,
    // checksum, offset and length, 4 bytes each. The offset is therefore at record + 8.
    const unsigned tables = u16(4);
    for (unsigned i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        if (font.compare(record, 4, "hhea") == 0) {
            const size_t hhea = u32(record + 8);
            putS16(hhea + 4, -1500);  // ascender
            putS16(hhea + 6, 1500);   // descender
        }
    }
    return font;
}

TEST(TextRenderer, AFontWhoseMetricsMakeNoSenseTakesItsLineFromTheGlyphs) {
    FontFolder fonts;
    fonts.write("Upside Down.ttf", fontWithUpsideDownMetrics());

    TextStyle style;
    style.fontFile = "Upside Down.ttf";
    style.fontSize = 32;
    // One line, two lines and spaces alone; the last has no ink from which a height could be
    // taken.
    for (const char* text : {"Hello", "Two\nlines", "   "}) {
        const RenderedText rendered = TextRenderer::getInstance().render(text, style);
        EXPECT_GT(rendered.height, 0) << text;
        // Allows twice the font size per line, so 64 pixels for "Hello" and 128 for two lines. The
        // maximum keeps the bound above zero should no line be counted.
        EXPECT_LE(rendered.height, 2 * 32 * std::max(rendered.lineCount, 1)) << text;
        EXPECT_EQ(rendered.rgba.size(), size_t(rendered.width) * size_t(rendered.height) * 4) << text;
    }
    const RenderedText hello = TextRenderer::getInstance().render("Hello", style);
    EXPECT_NE(inkColumns(hello).second, -1) << "the glyphs still draw";
}

TEST(TextRenderer, ABoxTooLargeForAnyScreenGivesABoundedPicture) {
    TextStyle style = systemFont(20);
    // Neither value can be converted to an int with a defined result, so the renderer has to bound
    // the sides first. Comparisons with NaN are false, so it needs a check of its own.
    style.width = 1e30f;
    style.height = std::numeric_limits<float>::quiet_NaN();
    const RenderedText text = TextRenderer::getInstance().render("No", style);
    EXPECT_GT(text.width, 0);
    EXPECT_LE(text.width, 4096);
    EXPECT_GT(text.height, 0) << "a box side that is no number fits the text";
    // The buffer must fit the bounded size, not the one asked for.
    EXPECT_EQ(text.rgba.size(), size_t(text.width) * size_t(text.height) * 4);
}

TEST(TextRenderer, LinesAlignInsideAFixedBox) {
    TextStyle style = systemFont(20);
    style.width = 200;
    style.height = 60;
    // The ranges are half-open columns of the 200 pixel box. Ink of the centred text must stay
    // within 60 to 139, that is within 40 pixels of the middle; the outer two ranges are the first
    // and last 60 columns.
    const std::pair<TextHAlignment, std::pair<int, int>> expected[] = {{TextHAlignment::LEFT, {0, 60}},
                                                                       {TextHAlignment::CENTER, {60, 140}},
                                                                       {TextHAlignment::RIGHT, {140, 200}}};
    for (const auto& [alignment, range] : expected) {
        style.hAlignment = alignment;
        const RenderedText text = TextRenderer::getInstance().render("No", style);
        // The picture takes the size of the box, not of the text, so the columns can be compared
        // between alignments.
        EXPECT_EQ(text.width, 200);
        EXPECT_EQ(text.height, 60);
        const auto [first, last] = inkColumns(text);
        EXPECT_GE(first, range.first) << int(alignment);
        EXPECT_LT(last, range.second) << int(alignment);
    }
}

}  // namespace
