#include "PictureWriter.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace assetgen {

namespace {

struct Box {
    double x, y, w, h;
};

Box boxOf(const Json& rect, const Box& whole) {
    if (!rect.is_array() || rect.size() != 4)
        return whole;
    return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()};
}

std::string stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void drawBackdrop(cairo_t* cr, const Box& b, const Rgba& color) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(shade, 0, std::min(1.0, color.r * 1.15), std::min(1.0, color.g * 1.15),
                                      std::min(1.0, color.b * 1.15), color.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, color.r * 0.8, color.g * 0.8, color.b * 0.8, color.a);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // A faint grid makes a full-screen picture's scale and squeeze visible in screenshots.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_set_line_width(cr, 2);
    for (double gx = b.x + 128; gx < b.x + b.w; gx += 128) {
        cairo_move_to(cr, gx, b.y);
        cairo_line_to(cr, gx, b.y + b.h);
    }
    for (double gy = b.y + 128; gy < b.y + b.h; gy += 128) {
        cairo_move_to(cr, b.x, gy);
        cairo_line_to(cr, b.x + b.w, gy);
    }
    cairo_stroke(cr);
}

void clearArea(cairo_t* cr, const Json& area, const Box& whole) {
    cairo_save(cr);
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

}  // namespace

Bytes renderPicture(const PictureSpec& asset) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, asset.width, asset.height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();

    const Json& style = asset.style;
    const Box whole{0, 0, double(asset.width), double(asset.height)};
    const Box area = boxOf(style.value("fill", Json()), whole);
    const Rgba color = parseColor(style.value("color", std::string("#99aabb")));
    const std::string shape = style.value("shape", std::string("round"));
    bool withText = style.value("text", true);

    if (shape == "backdrop") {
        drawBackdrop(cr, area, color);
    } else if (shape == "dim") {
        cairo_rectangle(cr, area.x, area.y, area.w, area.h);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_fill(cr);
    } else if (shape == "iris") {
        // Opaque all over but a round hole in the middle, soft at its rim.
        const double radius = style.value("hole", 96.0) / 2;
        const double cx = asset.width / 2.0, cy = asset.height / 2.0;
        cairo_pattern_t* rim = cairo_pattern_create_radial(cx, cy, radius * 0.8, cx, cy, radius);
        cairo_pattern_add_color_stop_rgba(rim, 0, color.r, color.g, color.b, 0);
        cairo_pattern_add_color_stop_rgba(rim, 1, color.r, color.g, color.b, color.a);
        cairo_rectangle(cr, 0, 0, asset.width, asset.height);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        withText = false;
    } else if (shape == "probe") {
        // Invisible hit areas; the faint frame only shows when someone draws them on purpose.
        cairo_rectangle(cr, 1, 1, asset.width - 2, asset.height - 2);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, 0.15);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        withText = false;
    } else {
        drawShape(cr, shape, area.x, area.y, area.w, area.h, color);
    }

    for (const Json& part : style.value("parts", Json::array())) {
        const Box b = boxOf(part.value("box", Json()), whole);
        drawShape(cr, part.value("shape", std::string("round")), b.x, b.y, b.w, b.h,
                  parseColor(part.value("color", std::string("#888888"))));
        if (part.contains("label")) {
            const Rgba pc = parseColor(part.value("color", std::string("#888888")));
            drawText(cr, part["label"].get<std::string>(), "", b.x, b.y, b.w, b.h, textColorOn(pc));
        }
    }
    for (const Json& clear : style.value("clear", Json::array())) clearArea(cr, clear, whole);

    if (withText) {
        const std::string name = stem(asset.name);
        const std::string big = asset.label.empty() ? name : asset.label;
        const Box textBox = boxOf(style.value("textbox", Json()), area);
        const Rgba ink =
            style.contains("ink") ? parseColor(style["ink"].get<std::string>()) : textColorOn(color);
        drawText(cr, big, name, textBox.x, textBox.y, textBox.w, textBox.h, ink);
    }
    cairo_surface_flush(surface.get());
    return encodePng(surface.get());
}

}  // namespace assetgen
