/*
 * Turns a text and a style into a picture whose alpha holds the glyph shapes. `render` opens the
 * faces of the font chain, splits the text into lines and each line into runs of one face, shapes
 * the runs with HarfBuzz, and draws the glyphs with FreeType in a second pass once the picture's
 * size is known. Positions stay in 26.6 fixed point, 64 units to a pixel, until layout and drawing
 * round them. Open faces are shared between calls and resized by each one, so two renders must not
 * overlap.
 */
#include "engine/services/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

constexpr const char* fontFolder = "/usr/share/fonts/truetype/";

// Faces tried after the style's own, in order; each is "folder/Name" and gets "-Bold.ttf" or "-Regular.ttf"
// (DejaVu: "-Bold.ttf" or ".ttf").
constexpr const char* scriptFallbacks[] = {
    "noto/NotoSansArabic",    "noto/NotoSansDevanagari", "noto/NotoSansBengali", "noto/NotoSansGurmukhi",
    "noto/NotoSansGujarati",  "noto/NotoSansTamil",      "noto/NotoSansTelugu",  "noto/NotoSansKannada",
    "noto/NotoSansMalayalam", "noto/NotoSansThai",       "noto/NotoSansHebrew",  "noto/NotoSansGeorgian",
    "noto/NotoSansArmenian",  "noto/NotoSans",
};
constexpr const char* cjkFallback = "droid/DroidSansFallbackFull.ttf";
// Hangul, which the CJK face lacks.
constexpr const char* hangulFallback = "nanum/NanumGothic";

// Decodes without ever failing: a byte that starts no valid sequence becomes U+FFFD and decoding
// resumes at the very next byte. For example, C3 A9 has a two-byte lead, so the value starts as 3
// and becomes 3 * 64 + 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = uint8_t(text[i]);
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        char32_t cp = length == 1   ? byte
                      : length == 2 ? byte & 0x1f
                      : length == 3 ? byte & 0x0f
                                    : byte & 0x07;
        // Checked before the loop, so a sequence cut off by the end of the text is not read past
        // it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(text[i + k]);
            valid = (next >> 6) == 2;
            cp = (cp << 6) | (next & 0x3f);
        }
        // The smallest code point each length may carry, which refuses overlong forms: C0 80
        // decodes to 0, below the 0x80 needed for two bytes. Entry 0 only keeps the index aligned,
        // as length 0 is already invalid.
        constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < minimum[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return out;
}

// Tests by block, not by character property: Hebrew, Arabic and their neighbours, then the two
// ranges of presentation forms.
bool isRightToLeft(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08ff) || (cp >= 0xfb1d && cp <= 0xfdff) || (cp >= 0xfe70 && cp <= 0xfeff);
}

// Only letters settle a line's direction. Digits, spaces and punctuation are passed over, so a
// number in front of a Hebrew word does not make the line run left to right.
bool isStrong(char32_t cp) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
    return category == HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER ||
           category == HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER ||
           category == HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER ||
           category == HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER;
}

// Marks, joiners and variation selectors belong to the character before them.
bool staysWithPrevious(char32_t cp) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cp == 0x200c || cp == 0x200d ||
           (cp >= 0xfe00 && cp <= 0xfe0f);
}

// The face is borrowed from the renderer's cache, so a glyph is good only while that face stays
// open.
struct Glyph {
    FT_Face face;
    unsigned index;
    long x;  // pen position in 26.6 units from the line's start
    long y;
};

struct Line {
    std::vector<Glyph> glyphs;
    long advance = 0;  // 26.6
};

// Rounds 26.6 units up to whole pixels: 64 gives 1 and 65 gives 2. Rounding the top up and the
// bottom down keeps partly covered rows inside the line.
long ceilPixels(long units) {
    return (units + 63) >> 6;
}

long floorPixels(long units) {
    return units >> 6;
}

// No label comes near this; a font or a box that asks for more is refused the memory, not given it.
constexpr long maxSide = 4096;
// One line taller than this many font sizes is a font whose metrics make no sense.
constexpr long maxLineInSizes = 8;

// A picture side: the fixed box's when one is given, else the text's own, never negative or huge.
int pictureSide(float fixed, long own) {
    const double side = fixed > 0.0f ? std::ceil(double(fixed)) : double(own);
    return int(std::clamp(side, 0.0, double(maxSide)));
}

// Highest and lowest pixel rows the glyphs reach above and below the baseline (y up), from their
// own outlines: what a line needs when the font's metrics cannot be trusted.
std::pair<long, long> glyphExtent(const std::vector<Line>& lines, long fallbackAscender) {
    // Start the wrong way round, so if no glyph loads, top is still below bottom and the fallback
    // is taken. Blank glyphs such as spaces end with both at 0 and take it too.
    long top = LONG_MIN;
    long bottom = LONG_MAX;
    for (const auto& line : lines) {
        for (const auto& glyph : line.glyphs) {
            if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT) != 0) {
                continue;
            }
            const FT_Glyph_Metrics& metrics = glyph.face->glyph->metrics;
            // Clamped while still in 26.6 units, so one absurd outline cannot push the extent past
            // the largest picture side.
            top = std::max(
                top, ceilPixels(std::clamp(metrics.horiBearingY + glyph.y, -maxSide * 64, maxSide * 64)));
            bottom = std::min(bottom, floorPixels(std::clamp(metrics.horiBearingY - metrics.height + glyph.y,
                                                             -maxSide * 64, maxSide * 64)));
        }
    }
    if (top <= bottom) {
        return {fallbackAscender, 0};
    }
    return {top, bottom};
}

}  // namespace

// Owns one FreeType face and closes it. It may also hold null, which records a file that could not
// be opened.
struct TextRenderer::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

TextRenderer::TextRenderer() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log(LogLevel::Error, "Label", "FreeType could not start; labels stay empty");
        library = nullptr;
    }
    m_library = library;
}

TextRenderer::~TextRenderer() {
    // The faces must go first: closing the library frees the faces that belong to it, and closing
    // them afterwards would touch freed memory.
    m_faces.clear();
    if (m_library) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

TextRenderer& TextRenderer::getInstance() {
    static TextRenderer instance;
    return instance;
}

// Opens a font file on first use and keeps the outcome under its path. Failures are cached as
// well, so a bad file is tried once and then gives null until its entry is dropped.
TextRenderer::Face* TextRenderer::face(const std::string& path) {
    auto it = m_faces.find(path);
    if (it == m_faces.end()) {
        auto loaded = std::make_unique<Face>();
        if (!m_library ||
            FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &loaded->face) != 0) {
            loaded->face = nullptr;
        }
        it = m_faces.emplace(path, std::move(loaded)).first;
    }
    return it->second->face ? it->second.get() : nullptr;
}

// Resolves the name just as `fontChain` does, so the key matches the one `render` opened the face
// under. This drops a cached failure too, and closes the face, so it must not run while a render
// is using it.
void TextRenderer::forgetFace(const std::string& fontFile) {
    m_faces.erase(FileUtils::getInstance()->fullPathForFilename(fontFile));
}

// Builds the candidate paths in order of preference: the style's asset, DejaVu, the script fonts,
// then the CJK and Hangul faces. The ones not on disk are removed at the end, so the result may be
// empty.
std::vector<std::string> TextRenderer::fontChain(const TextStyle& style) {
    std::vector<std::string> chain;
    if (!style.fontFile.empty()) {
        const auto path = FileUtils::getInstance()->fullPathForFilename(style.fontFile);
        if (!path.empty()) {
            // The index operator adds a false entry on the first miss, so each missing font file
            // is logged once.
            chain.push_back(path);
        } else if (!m_reportedMissing[style.fontFile]) {
            m_reportedMissing[style.fontFile] = true;
            log(LogLevel::Warning, "Label", "[%s] not found; the system font stands in",
                style.fontFile.c_str());
        }
    }
    // The weight is read from the name in use, so the fallbacks of a bold asset are bold too where
    // the face has a bold file.
    const std::string& name = style.fontFile.empty() ? style.systemFontName : style.fontFile;
    const bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
    chain.push_back(std::string(fontFolder) +
                    (bold ? "dejavu/DejaVuSans-Bold.ttf" : "dejavu/DejaVuSans.ttf"));
    for (const char* fallback : scriptFallbacks) {
        chain.push_back(std::string(fontFolder) + fallback + (bold ? "-Bold.ttf" : "-Regular.ttf"));
    }
    chain.push_back(std::string(fontFolder) + cjkFallback);
    chain.push_back(std::string(fontFolder) + hangulFallback + (bold ? "Bold.ttf" : ".ttf"));
    std::erase_if(chain, [](const std::string& path) {
        std::error_code error;
        return !std::filesystem::is_regular_file(path, error);
    });
    return chain;
}

RenderedText TextRenderer::render(const std::string& utf8, const TextStyle& style) {
    RenderedText result;
    std::vector<FT_Face> faces;
    for (const auto& path : fontChain(style)) {
        if (Face* loaded = face(path)) {
            faces.push_back(loaded->face);
        }
    }
    // Font size in 26.6 units, raised to at least 1: size 12 gives 768. At 72 dots per inch a
    // point is one pixel, so sizes are pixel sizes. The faces are shared, so this has to be set
    // again for each render.
    const auto size26 = FT_F26Dot6(std::lround(std::max(style.fontSize, 1.0f) * 64.0f));
    for (FT_Face f : faces) {
        FT_Set_Char_Size(f, 0, size26, 72, 72);
    }
    if (faces.empty()) {
        if (!m_reportedMissing["<fonts>"]) {
            m_reportedMissing["<fonts>"] = true;
            log(LogLevel::Error, "Label", "no font could be opened; labels stay empty");
        }
        // A fixed box keeps its size even without a font, filled with transparent pixels; a side
        // left at 0 stays 0.
        result.width = pictureSide(style.width, 0);
        result.height = pictureSide(style.height, 0);
        result.rgba.assign(size_t(result.width) * result.height * 4, 0);
        return result;
    }
    const FT_Face primary = faces.front();
    long ascender = ceilPixels(primary->size->metrics.ascender);
    long lineHeight = ascender - floorPixels(primary->size->metrics.descender);

    const std::u32string text = decodeUtf8(utf8);
    std::vector<Line> lines;
    size_t start = 0;
    // An empty text has no lines, while a trailing line break adds an empty one: "a\n" gives start
    // = 2, equal to the size, so the loop runs once more and yields a second line.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        std::u32string lineText = text.substr(start, end - start);
        std::erase(lineText, U'\r');

        // Runs of one face each: a face keeps going while it has the characters, so spaces and
        // punctuation stay with the script around them.
        struct Run {
            FT_Face face;
            std::u32string text;
        };
        std::vector<Run> runs;
        for (char32_t cp : lineText) {
            // A mark stays in the run even when the face lacks it, because shaping can only join
            // it to its base within one run.
            if (!runs.empty() && (staysWithPrevious(cp) || FT_Get_Char_Index(runs.back().face, cp) != 0)) {
                runs.back().text.push_back(cp);
                continue;
            }
            FT_Face chosen = primary;
            // The first face in chain order wins. If none has the character, the primary face is
            // kept and its glyph 0 is drawn.
            for (FT_Face candidate : faces) {
                if (FT_Get_Char_Index(candidate, cp) != 0) {
                    chosen = candidate;
                    break;
                }
            }
            // Here the run's face lacks the character, so the two match only when no font has it
            // and the run already uses the primary face.
            if (!runs.empty() && runs.back().face == chosen) {
                runs.back().text.push_back(cp);
            } else {
                runs.push_back({chosen, std::u32string(1, cp)});
            }
        }
        // In a right-to-left line the first run belongs at the right end, so the runs are laid out
        // in reverse. The order inside a run is left to HarfBuzz, which returns glyphs from left
        // to right.
        const auto firstStrong = std::find_if(lineText.begin(), lineText.end(), isStrong);
        if (firstStrong != lineText.end() && isRightToLeft(*firstStrong)) {
            std::reverse(runs.begin(), runs.end());
        }

        Line line;
        for (const auto& run : runs) {
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.text.data()),
                                int(run.text.size()), 0, int(run.text.size()));
            hb_buffer_guess_segment_properties(buffer);
            // Takes its scale from the size set on the face above, so the positions come back in
            // 26.6 units.
            hb_font_t* font = hb_ft_font_create_referenced(run.face);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                // After shaping, this field holds a glyph index, no longer a character; 0 is the
                // font's glyph for a missing one.
                if (infos[i].codepoint == 0) {
                    ++result.missingGlyphs;
                }
                // The offset moves this glyph alone, as for a mark over its base; only the advance
                // moves the pen for the next one.
                line.glyphs.push_back({run.face, infos[i].codepoint, line.advance + positions[i].x_offset,
                                       positions[i].y_offset});
                line.advance += positions[i].x_advance;
            }
            hb_font_destroy(font);
            hb_buffer_destroy(buffer);
        }
        lines.push_back(std::move(line));
        start = end + 1;
        if (end == text.size()) {
            break;
        }
    }

    // An ascender below the descender (or a line many sizes tall) would give a negative or enormous
    // picture: the glyphs' real extent sets the line instead.
    const long pixelSize = std::max(1L, long(size26 >> 6));
    // At size 12 the limit is 96 pixels. The extent is taken over all lines, so they share one
    // height, and a text with nothing visible gets one font size.
    if (lineHeight <= 0 || lineHeight > maxLineInSizes * pixelSize) {
        const auto [top, bottom] = glyphExtent(lines, pixelSize);
        ascender = top;
        lineHeight = std::clamp(top - bottom, 1L, maxLineInSizes * pixelSize);
    }

    long textWidth = 0;
    for (const auto& line : lines) {
        textWidth = std::max(textWidth, ceilPixels(std::clamp(line.advance, 0L, maxSide * 64)));
    }
    const long textHeight = long(lines.size()) * lineHeight;
    result.lineCount = int(lines.size());
    result.width = pictureSide(style.width, textWidth);
    result.height = pictureSide(style.height, textHeight);
    result.rgba.assign(size_t(result.width) * size_t(result.height) * 4, 0);
    // Colour is white even where alpha is 0, so the drawing below writes alpha alone.
    for (size_t i = 0; i < result.rgba.size(); i += 4) {
        result.rgba[i] = result.rgba[i + 1] = result.rgba[i + 2] = 255;
    }

    long top = 0;
    if (style.vAlignment == TextVAlignment::CENTER) {
        // Text taller than the box gives a negative top: a box of 40 with 60 rows of text starts
        // at -10 and loses 10 rows at each end to the bounds checks below.
        top = (result.height - textHeight) / 2;
    } else if (style.vAlignment == TextVAlignment::BOTTOM) {
        top = result.height - textHeight;
    }
    for (const auto& line : lines) {
        const long lineWidth = ceilPixels(std::clamp(line.advance, 0L, maxSide * 64));
        long left = 0;
        if (style.hAlignment == TextHAlignment::CENTER) {
            left = (result.width - lineWidth) / 2;
        } else if (style.hAlignment == TextHAlignment::RIGHT) {
            left = result.width - lineWidth;
        }
        const long baseline = top + ascender;
        for (const auto& glyph : line.glyphs) {
            if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT) != 0 ||
                FT_Render_Glyph(glyph.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
                continue;
            }
            const FT_Bitmap& bitmap = glyph.face->glyph->bitmap;
            // Coverage is read as one byte per pixel, which only the grey format offers; glyphs in
            // another format are left out.
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
                continue;
            }
            // Adding 32, half a pixel, rounds the pen to the nearest one: 95 gives 1 and 96 gives
            // 2. Glyph heights grow upwards and picture rows downwards, so the vertical parts are
            // subtracted from the baseline.
            const long originX = left + ((glyph.x + 32) >> 6) + glyph.face->glyph->bitmap_left;
            const long originY = baseline - ((glyph.y + 32) >> 6) - glyph.face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const long y = originY + long(row);
                if (y < 0 || y >= result.height) {
                    continue;
                }
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const long x = originX + long(column);
                    if (x < 0 || x >= result.width) {
                        continue;
                    }
                    const uint8_t coverage = bitmap.buffer[long(row) * bitmap.pitch + long(column)];
                    uint8_t& alpha = result.rgba[(size_t(y) * size_t(result.width) + size_t(x)) * 4 + 3];
                    // The larger value wins where glyphs overlap, so the empty corner of one
                    // cannot erase its neighbour.
                    alpha = std::max(alpha, coverage);
                }
            }
        }
        top += lineHeight;
    }
    return result;
}

}  // namespace engine
