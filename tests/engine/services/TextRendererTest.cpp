#include "engine/services/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    int first = text.width, last = -1;
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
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
    EXPECT_EQ(chinese.width, 8 * 28);
    EXPECT_EQ(chinese.height, TextRenderer::getInstance().render("Yes", systemFont(28)).height)
        << "the line height follows the size, not the script";
    EXPECT_LT(chinese.height, english.height);

    const RenderedText twoLines = TextRenderer::getInstance().render("Yes\nNo", systemFont(32));
    EXPECT_EQ(twoLines.lineCount, 2);
    EXPECT_EQ(twoLines.height, 2 * english.height);
    EXPECT_EQ(twoLines.width, english.width);

    const RenderedText empty = TextRenderer::getInstance().render("", systemFont(32));
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(TextRenderer::getInstance().render("\xff\xfe", systemFont(32)).lineCount, 1)
        << "broken UTF-8 becomes replacement characters, not a crash";
}

TEST(TextRenderer, TrueTypeFilesComeFromTheSearchPathsWithFallbacks) {
    TempFolder fonts;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               fonts.path() + "Cookies.ttf");
    auto* files = engine::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    files->setSearchPaths({fonts.path()});

    TextStyle cookies;
    cookies.fontFile = "Cookies.ttf";
    cookies.fontSize = 32;
    EXPECT_EQ(TextRenderer::getInstance().fontChain(cookies).front(), fonts.path() + "Cookies.ttf");
    const RenderedText mono = TextRenderer::getInstance().render("iiii", cookies);
    const RenderedText wide = TextRenderer::getInstance().render("WWWW", cookies);
    EXPECT_EQ(mono.width, wide.width) << "the file's own (monospaced) face is used";
    EXPECT_EQ(TextRenderer::getInstance().render("你好", cookies).missingGlyphs, 0);

    files->setSearchPaths(saved);
}

TEST(TextRenderer, LinesAlignInsideAFixedBox) {
    TextStyle style = systemFont(20);
    style.width = 200;
    style.height = 60;
    const std::pair<TextHAlignment, std::pair<int, int>> expected[] = {{TextHAlignment::LEFT, {0, 60}},
                                                                       {TextHAlignment::CENTER, {60, 140}},
                                                                       {TextHAlignment::RIGHT, {140, 200}}};
    for (const auto& [alignment, range] : expected) {
        style.hAlignment = alignment;
        const RenderedText text = TextRenderer::getInstance().render("No", style);
        EXPECT_EQ(text.width, 200);
        EXPECT_EQ(text.height, 60);
        const auto [first, last] = inkColumns(text);
        EXPECT_GE(first, range.first) << int(alignment);
        EXPECT_LT(last, range.second) << int(alignment);
    }
}

}  // namespace
