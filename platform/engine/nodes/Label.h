#pragma once

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/services/TextRenderer.h"

namespace engine {

/// A line (or lines, split at '\n') of text drawn from a TrueType asset or a system-font name.
///
/// The label is a picture of its laid-out text: the content size is the text's size in design units
/// (or the fixed dimensions when given), so hit tests and layout hold headless. The anchor is the
/// centre and the colour white; the node's colour tints the text.
class Label : public Sprite {
public:
    /// A label in the TrueType file `fontFile` (found through the search paths; the system font stands in
    /// when it is missing). Zero dimensions fit the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    /// A label in the system font of that name ("Arial Rounded MT Bold" maps to an installed free font).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    /// Lays the text out again; the content size follows.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_style.fontSize; }
    /// The size of a TrueType label (the same setting as the system-font size).
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    float getTTFFontSize() const { return m_style.fontSize; }
    const std::string& getSystemFontName() const { return m_style.systemFontName; }
    /// The TrueType file, empty for a system-font label.
    const std::string& getFontFile() const { return m_style.fontFile; }
    bool isSystemFont() const { return m_style.fontFile.empty(); }

    void setDimensions(float width, float height);
    Size getDimensions() const { return {m_style.width, m_style.height}; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }
    /// The text's colour (the node colour; opacity stays the node's).
    void setTextColor(const Color4B& color);
    /// Lines of the laid-out text.
    int getStringNumLines() const { return m_lineCount; }

protected:
    Label() = default;

private:
    static Label* create(const std::string& text, TextStyle style);
    void relayout();

    std::string m_text;
    TextStyle m_style;
    int m_lineCount = 0;
};

}  // namespace engine
