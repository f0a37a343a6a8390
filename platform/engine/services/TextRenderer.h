#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// How a text is set: a TrueType asset or a system-font name, a size in design units, and an optional
/// fixed box (0 for a side that fits the text) in which the lines are aligned.
struct TextStyle {
    /// A TrueType file found through the search paths; empty to use `systemFontName`.
    std::string fontFile;
    /// Any name; it maps to an installed free font, bold when the name says "Bold".
    std::string systemFontName;
    float fontSize = 12.0f;
    float width = 0.0f;
    float height = 0.0f;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

/// A laid-out text as a picture: white pixels whose alpha is the glyph coverage, one pixel per unit.
struct RenderedText {
    int width = 0;
    int height = 0;
    int lineCount = 0;
    /// Characters no installed font could show (drawn as the font's empty box).
    int missingGlyphs = 0;
    std::vector<uint8_t> rgba;
};

/// Shapes UTF-8 text with HarfBuzz and draws it with FreeType. Characters the chosen font lacks come
/// from fallback fonts per script (Arabic, Devanagari and other Indic scripts, Thai, Hebrew, CJK and
/// Hangul), so every language's text shows. Lines break at '\n' only. Sizes are whole pixels and the
/// same on every run with the same fonts.
class TextRenderer {
public:
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    static TextRenderer& getInstance();

    RenderedText render(const std::string& utf8, const TextStyle& style);

    /// Closes the TrueType asset of that name if it is open; the next render opens it again (the file was
    /// replaced on disk).
    void forgetFace(const std::string& fontFile);

    /// The font files tried in order for this style (the first one is the style's own face).
    std::vector<std::string> fontChain(const TextStyle& style);

private:
    struct Face;
    TextRenderer();
    Face* face(const std::string& path);

    void* m_library = nullptr;  // FT_Library, kept opaque so FreeType stays out of this header
    std::map<std::string, std::unique_ptr<Face>> m_faces;
    std::map<std::string, bool> m_reportedMissing;
};

}  // namespace engine
