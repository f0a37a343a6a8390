/*
 * Draws one manifest picture with cairo on a transparent surface and encodes it as PNG.
 * renderPicture works in layers: the main shape or thing, then the parts, then the cleared areas,
 * and last the picture's words, unless the thing wrote them itself. One Words value passes through
 * the calls that may write text and goes to encodePng with the pixels. Boxes are [x, y, width,
 * height] in pixels, and a missing one falls back to the whole picture or the main area.
 */
#include "PictureWriter.h"

#include "Generator.h"
#include "Things.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// Anything but a list of four falls back to whole, so callers can pass a null Json for a key that
// is not set.
Box boxOf(const Json& rect, const Box& whole) {
    if (!rect.is_array() || rect.size() != 4)
        return whole;
    return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()};
}

// A plain backdrop: the colour, lighter at the top.
void drawBackdrop(cairo_t* cr, const Box& b, const Rgba& color) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    // Brightening is capped at 1: a channel of 0.9 would be 1.035 at the top and becomes 1, and it
    // ends at 0.72 at the bottom.
    cairo_pattern_add_color_stop_rgba(shade, 0, std::min(1.0, color.r * 1.15), std::min(1.0, color.g * 1.15),
                                      std::min(1.0, color.b * 1.15), color.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, color.r * 0.8, color.g * 0.8, color.b * 0.8, color.a);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void clearArea(cairo_t* cr, const Json& area, const Box& whole) {
    cairo_save(cr);
    // CLEAR makes the covered pixels transparent; save and restore keep that operator away from
    // later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    if (area.is_object() && area.contains("circle")) {
        const Json& c = area["circle"];
        cairo_arc(cr, c[0].get<double>(), c[1].get<double>(), c[2].get<double>(), 0, 2 * 3.14159265358979);
    } else {
        const Box b = boxOf(area, whole);
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

unsigned seedOf(const std::string& name) {
    // The first 8 of the hash's 16 hex digits are 32 bits, which fit an unsigned. The seed depends
    // on the name alone, so it stays the same between runs.
    return unsigned(std::stoull(hashText(name).substr(0, 8), nullptr, 16));
}

// A thing of the entry's kind, or the plain shape when it names none. Returns whether the thing wrote the
// words itself.
bool drawEntry(cairo_t* cr, const Json& entry, const Box& box, const Rgba& color, const std::string& words,
               unsigned seed, Words& drawn) {
    const std::string kind = entry.value("kind", std::string());
    if (!kind.empty()) {
        if (!drawThing(cr, kind, box, {color, entry, words, seed}, drawn))
            throw std::runtime_error("no drawing routine for the kind " + kind);
        return thingTakesWords(kind);
    }
    drawShape(cr, entry.value("shape", std::string("round")), box.x, box.y, box.w, box.h, color);
    return false;
}

}  // namespace

Bytes renderPicture(const PictureSpec& asset) {
    // The context is declared after its surface, so it is destroyed first.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, asset.width, asset.height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();

    const Json& style = asset.style;
    const Box whole{0, 0, double(asset.width), double(asset.height)};
    const Box area = boxOf(style.value("fill", Json()), whole);
    const Rgba color = parseColor(style.value("color", std::string("#99aabb")));
    const std::string shape = style.value("shape", std::string("round"));
    const unsigned seed = seedOf(asset.name);
    Words drawn;
    bool wordsDone = false;

    // A kind wins over the backdrop shape, while dim, iris and probe below win over a kind.
    if (shape == "backdrop" && !style.contains("kind")) {
        drawBackdrop(cr, area, color);
    } else if (shape == "dim") {
        cairo_rectangle(cr, area.x, area.y, area.w, area.h);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_fill(cr);
    } else if (shape == "iris") {
        // Opaque all over but a round hole in the middle, soft at its rim.
        const double radius = style.value("hole", 96.0) / 2;
        const double cx = asset.width / 2.0, cy = asset.height / 2.0;
        // The hole is given as a diameter: 96 makes a radius of 48, clear up to 38.4 and then
        // fading in to the full colour at 48. Beyond the rim the gradient keeps its last colour.
        cairo_pattern_t* rim = cairo_pattern_create_radial(cx, cy, radius * 0.8, cx, cy, radius);
        cairo_pattern_add_color_stop_rgba(rim, 0, color.r, color.g, color.b, 0);
        cairo_pattern_add_color_stop_rgba(rim, 1, color.r, color.g, color.b, color.a);
        cairo_rectangle(cr, 0, 0, asset.width, asset.height);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
    } else if (shape == "probe") {
        // Invisible hit areas; the faint frame only shows when someone draws them on purpose.
        cairo_rectangle(cr, 1, 1, asset.width - 2, asset.height - 2);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, 0.15);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        wordsDone = drawEntry(cr, style, area, color, asset.words, seed, drawn);
    }

    for (const Json& part : style.value("parts", Json::array())) {
        // A part without a box covers the whole picture, and later parts draw over earlier ones.
        const Box b = boxOf(part.value("box", Json()), whole);
        const Rgba partColor = parseColor(part.value("color", std::string("#888888")));
        const std::string partWords = part.value("words", std::string());
        if (!drawEntry(cr, part, b, partColor, partWords, seed, drawn) && !partWords.empty())
            drawText(cr, partWords, b.x, b.y, b.w, b.h, textColorOn(partColor), drawn);
    }
    // Cleared after the parts, so holes go through them too, but before the words below.
    for (const Json& clear : style.value("clear", Json::array())) clearArea(cr, clear, whole);

    if (!asset.words.empty() && !wordsDone) {
        const Box textBox = boxOf(style.value("textbox", Json()), area);
        const Rgba ink =
            style.contains("ink") ? parseColor(style["ink"].get<std::string>()) : textColorOn(color);
        drawText(cr, asset.words, textBox.x, textBox.y, textBox.w, textBox.h, ink, drawn);
    }
    cairo_surface_flush(surface.get());
    return encodePng(surface.get(), drawn);
}

}  // namespace assetgen
