/*
 * Draws named shapes and fitted labels on a cairo context and packs the finished surface into a
 * PNG that carries its own word list. drawText appends each label it draws to the caller's list,
 * and that same list goes to encodePng at the end. Inside drawShape most branches build a path
 * first and then hand it to fillAndOutline, which uses it up. Colour and line width can stay
 * changed on the context after drawShape, while drawText restores what it found.
 */
#include "Drawing.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double pi = 3.14159265358979323846;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side, so opposite corner arcs cannot overlap; a large radius
    // gives a pill.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Adds an ellipse to the current path without painting it. The scale is undone before the caller
// strokes, so the outline has the same width all round; cairo_restore does not discard the path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the context into an error state and stop all later drawing on it.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path the arc would be joined by a line to the ellipse before it, as in the
    // ring.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// A factor below 1 darkens the colour; alpha is not scaled.
void setColor(cairo_t* cr, const Rgba& c, double factor = 1.0) {
    cairo_set_source_rgba(cr, std::min(1.0, c.r * factor), std::min(1.0, c.g * factor),
                          std::min(1.0, c.b * factor), c.a);
}

void fillAndOutline(cairo_t* cr, const Rgba& color, double line) {
    setColor(cr, color);
    // Preserving the path lets the stroke below reuse it.
    cairo_fill_preserve(cr);
    setColor(cr, color, 0.6);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

int hexByte(const std::string& text, size_t at) {
    return std::stoi(text.substr(at, 2), nullptr, 16);
}

// One face for every label, read straight from its file so that no font lookup differs between machines.
cairo_font_face_t* labelFace() {
    // Built on the first call and kept for the life of the process, since the cairo face goes on
    // using the FreeType one. A failure is kept too: null is then returned on every later call.
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        FT_Library library = nullptr;
        FT_Face ftFace = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return nullptr;
        if (FT_New_Face(library, ASSETGEN_LABEL_FONT, 0, &ftFace) != 0)
            return nullptr;
        return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }();
    return face;
}

// The CRC that PNG chunks need, one bit at a time. The subtraction turns the low bit into a mask
// of all ones or all zeros, so the polynomial is applied without a branch.
std::uint32_t crc32(const Bytes& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Rgba parseColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9)
        return {};
    if (text[0] != '#')
        return {};
    try {
        // "#ff800080" gives red 1.0, green 128/255 or about 0.5, blue 0 and, from the last pair,
        // alpha about 0.5. A pair that does not start as a number throws and ends in the default
        // grey.
        Rgba c{hexByte(text, 1) / 255.0, hexByte(text, 3) / 255.0, hexByte(text, 5) / 255.0, 1.0};
        if (text.size() == 9)
            c.a = hexByte(text, 7) / 255.0;
        return c;
    } catch (...) {
        return {};
    }
}

Rgba textColorOn(const Rgba& fill) {
    const double luminance = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    // A faint fill lets the background through, so its own brightness is ignored. Otherwise pure
    // green, at 0.587, gets dark text and pure red, at 0.299, gets white.
    if (fill.a < 0.35)
        return {0.1, 0.1, 0.1, 0.9};
    return luminance > 0.55 ? Rgba{0.12, 0.12, 0.16, 1.0} : Rgba{1.0, 1.0, 1.0, 1.0};
}

void drawShape(cairo_t* cr, const std::string& shape, double x, double y, double w, double h,
               const Rgba& color) {
    // Four per cent of the shorter side, held between 1 and 6: a 100 by 50 box gets 2, a 400 by
    // 300 box gets 6 instead of 12.
    const double line = std::clamp(std::min(w, h) * 0.04, 1.0, 6.0);
    const double cx = x + w / 2, cy = y + h / 2;
    if (shape == "rect") {
        cairo_rectangle(cr, x, y, w, h);
        setColor(cr, color);
        cairo_fill(cr);
        // Inset by half the line width, because a stroke straddles its path and would otherwise
        // spill out of the box.
        cairo_rectangle(cr, x + line / 2, y + line / 2, w - line, h - line);
        setColor(cr, color, 0.6);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else if (shape == "ellipse") {
        ellipse(cr, cx, cy, w / 2 - line, h / 2 - line);
        fillAndOutline(cr, color, line);
    } else if (shape == "ring") {
        const double thickness = std::min(w, h) * 0.14;
        ellipse(cr, cx, cy, w / 2 - line, h / 2 - line);
        ellipse(cr, cx, cy, w / 2 - thickness, h / 2 - thickness);
        // Both ellipses run the same way, so the winding rule would fill the hole. The default
        // rule is put back afterwards for the shapes that follow.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillAndOutline(cr, color, line);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (shape == "shadow") {
        // The gradient is defined on a unit circle, and cairo fixes a source to the coordinates in
        // force when it is set. Setting it while scaled to the box stretches the fade into the
        // same ellipse as the path.
        cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(soft, 0, color.r, color.g, color.b, color.a);
        cairo_pattern_add_color_stop_rgba(soft, 1, color.r, color.g, color.b, 0);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_set_source(cr, soft);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(soft);
    } else if (shape == "arrow") {
        // Points left: the way out of every room and the minigames' back button.
        cairo_move_to(cr, x + line, cy);
        cairo_line_to(cr, x + w * 0.45, y + line);
        cairo_line_to(cr, x + w * 0.45, y + h * 0.3);
        cairo_line_to(cr, x + w - line, y + h * 0.3);
        cairo_line_to(cr, x + w - line, y + h * 0.7);
        cairo_line_to(cr, x + w * 0.45, y + h * 0.7);
        cairo_line_to(cr, x + w * 0.45, y + h - line);
        cairo_close_path(cr);
        fillAndOutline(cr, color, line);
    } else if (shape == "hand") {
        // The fingertip is the top-left corner: the hint places that corner on the point.
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The finger is stroked twice, dark and wide, then plain and narrower, which leaves a rim
        // of 0.03 w on each side. The save and restore around it keep the round cap from later
        // strokes.
        setColor(cr, color, 0.6);
        cairo_set_line_width(cr, w * 0.22);
        cairo_move_to(cr, x + w * 0.14, y + h * 0.12);
        cairo_line_to(cr, x + w * 0.48, y + h * 0.5);
        cairo_stroke(cr);
        setColor(cr, color);
        cairo_set_line_width(cr, w * 0.16);
        cairo_move_to(cr, x + w * 0.14, y + h * 0.12);
        cairo_line_to(cr, x + w * 0.48, y + h * 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        roundedRect(cr, x + w * 0.36, y + h * 0.42, w * 0.6, h * 0.54, w * 0.18);
        fillAndOutline(cr, color, line);
    } else if (shape == "star") {
        cairo_move_to(cr, cx, y);
        for (int i = 1; i < 10; ++i) {
            const double angle = -pi / 2 + i * pi / 5;
            // Ten corners 36 degrees apart, starting from the top tip; odd ones are pulled in to
            // 0.4 of the radius to form the notches.
            const double r = (i % 2) ? 0.4 : 1.0;
            cairo_line_to(cr, cx + std::cos(angle) * r * w / 2, cy + std::sin(angle) * r * h / 2);
        }
        cairo_close_path(cr);
        setColor(cr, color);
        cairo_fill(cr);
    } else if (shape == "seat") {
        // A swing: two ropes down to a seat board.
        setColor(cr, color, 0.7);
        // The ropes run to 0.94 h and the board starts at 0.9 h, so the board, drawn later, covers
        // their ends.
        cairo_rectangle(cr, x + w * 0.08, y, std::max(1.0, w * 0.05), h * 0.94);
        cairo_rectangle(cr, x + w * 0.87, y, std::max(1.0, w * 0.05), h * 0.94);
        cairo_fill(cr);
        roundedRect(cr, x, y + h * 0.9, w, h * 0.1, h * 0.03);
        fillAndOutline(cr, color, line);
    } else if (shape == "frame") {
        // A swing set's frame: a top bar along the box's top and a pair of splayed legs at each end, so the
        // seats of several swings can hang from one bar.
        const double bar = std::max(2.0, h * 0.04);
        const double leg = std::max(2.0, w * 0.025);
        const double splay = w * 0.05;
        setColor(cr, color);
        for (const double end : {x + leg, x + w - leg}) {
            for (const double side : {-1.0, 1.0}) {
                // The clamp keeps the outer feet inside the box. With w = 400 the leg is 10 and
                // the splay 20, so the left pair aims at -10 and 30 from x and lands at 5 and 30.
                const double foot = std::clamp(end + side * splay, x + leg / 2, x + w - leg / 2);
                cairo_move_to(cr, end - leg / 2, y + bar / 2);
                cairo_line_to(cr, end + leg / 2, y + bar / 2);
                cairo_line_to(cr, foot + leg / 2, y + h);
                cairo_line_to(cr, foot - leg / 2, y + h);
                cairo_close_path(cr);
            }
        }
        // All four legs are filled as one path, so a translucent colour is not laid twice where
        // two of them overlap. The bar comes after and hides their tops.
        cairo_fill(cr);
        roundedRect(cr, x, y, w, bar, bar / 2);
        fillAndOutline(cr, color, std::max(1.0, bar * 0.2));
    } else if (shape == "drop") {
        cairo_move_to(cr, cx, y + line);
        cairo_curve_to(cr, x + w, y + h * 0.55, x + w * 0.9, y + h - line, cx, y + h - line);
        cairo_curve_to(cr, x + w * 0.1, y + h - line, x, y + h * 0.55, cx, y + line);
        cairo_close_path(cr);
        fillAndOutline(cr, color, line);
    } else {
        // Takes "round" and every name not matched above.
        roundedRect(cr, x + line / 2, y + line / 2, w - line, h - line, std::min(w, h) * 0.18);
        fillAndOutline(cr, color, line);
    }
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const Rgba& color,
              Words& drawn) {
    if (text.empty() || w < 14 || h < 9 || !labelFace())
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, labelFace());
    // Measured at size 100 first, then scaled. A text 500 wide in a 200 by 40 box could be 36.8 by
    // width, but 0.62 of the height allows only 24.8, so 24.8 is used.
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double byWidth = ext.x_advance > 0 ? 100 * (w * 0.92) / ext.x_advance : h;
    const double size = std::min({byWidth, h * 0.62, 96.0});
    // Below this size the label is left out, and so is its record, so the word list holds only
    // what was drawn.
    if (size >= 5) {
        cairo_set_font_size(cr, size);
        // Measured again at the final size, because hinting can keep the advance from scaling
        // exactly.
        cairo_text_extents(cr, text.c_str(), &ext);
        cairo_move_to(cr, x + (w - ext.x_advance) / 2, y + h / 2 + size * 0.35);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_show_text(cr, text.c_str());
        drawn.push_back(text);
    }
    cairo_restore(cr);
}

Bytes encodePng(cairo_surface_t* surface, const Words& drawn) {
    Bytes out;
    cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    // iTXt: keyword, NUL, no compression, method 0, empty language tag and translated keyword, UTF-8 text.
    const size_t keyLength = std::char_traits<char>::length(wordsKey);
    // Room for it all first: GCC 12 at -O2 otherwise sees the inserts overflow the four-byte start.
    Bytes chunk;
    chunk.reserve(4 + keyLength + 5 + 64 * drawn.size());
    chunk.insert(chunk.end(), {'i', 'T', 'X', 't'});
    chunk.insert(chunk.end(), wordsKey, wordsKey + keyLength);
    chunk.insert(chunk.end(), {0, 0, 0, 0, 0});
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (i > 0)
            chunk.push_back('\n');
        chunk.insert(chunk.end(), drawn[i].begin(), drawn[i].end());
    }
    Bytes framed;
    // The length leaves out the four type bytes, but the CRC covers them along with the data. Both
    // numbers go out high byte first, as PNG requires.
    const std::uint32_t length = std::uint32_t(chunk.size() - 4), crc = crc32(chunk);
    for (int shift = 24; shift >= 0; shift -= 8) framed.push_back(std::uint8_t(length >> shift));
    framed.insert(framed.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) framed.push_back(std::uint8_t(crc >> shift));
    constexpr size_t afterHeader = 8 + 25;  // signature, then the IHDR chunk, which must come first
    // A shorter result means no usable PNG was written, and it is returned as it is.
    if (out.size() > afterHeader)
        out.insert(out.begin() + afterHeader, framed.begin(), framed.end());
    return out;
}

}  // namespace assetgen
