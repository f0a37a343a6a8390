/*
 * Shows text as a texture: the label keeps the string and a TextStyle, and relayout renders both
 * into a new texture. The two font-specific create functions build the style and share one
 * creation path. The size, dimension and alignment setters store their value and call relayout at
 * once, so each call costs a render.
 */
#include "engine/nodes/Label.h"

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Each caller passes one of the two font names empty, so the style tells a font file from a system
// font.
TextStyle styleOf(const std::string& fontFile, const std::string& systemFontName, float fontSize,
                  const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TextStyle style;
    style.fontFile = fontFile;
    style.systemFontName = systemFontName;
    style.fontSize = fontSize;
    style.width = dimensions.width;
    style.height = dimensions.height;
    style.hAlignment = hAlignment;
    style.vAlignment = vAlignment;
    return style;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return create(text, styleOf(fontFile, {}, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return create(text, styleOf({}, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::create(const std::string& text, TextStyle style) {
    auto* label = new Label();
    if (!label->init()) {
        // The label has not been handed to the release pool yet, so it is deleted directly.
        delete label;
        return nullptr;
    }
    label->m_text = text;
    label->m_style = std::move(style);
    // relayout reads m_text and m_style, so both must be set before it.
    label->relayout();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    // An unchanged text is not rendered again.
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void Label::setSystemFontSize(float size) {
    m_style.fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    m_style.width = width;
    m_style.height = height;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    m_style.hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    m_style.vAlignment = alignment;
    relayout();
}

// Goes through setColor without a relayout; the alpha of `color` is not used.
void Label::setTextColor(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
}

void Label::relayout() {
    RenderedText text = TextRenderer::getInstance().render(m_text, m_style);
    m_lineCount = text.lineCount;
    // The pixels are moved out rather than copied, so text.rgba must not be read after this.
    setTexture(Texture2D::createWithPixels(text.width, text.height, std::move(text.rgba)));
}

}  // namespace engine
