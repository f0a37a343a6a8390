#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    double r = 0.5, g = 0.5, b = 0.5, a = 1.0;
};

/// "#rrggbb" or "#rrggbbaa"; anything else gives mid grey.
Rgba parseColor(const std::string& text);

/// Dark text on light colours, white text on dark ones.
Rgba textColorOn(const Rgba& fill);

/// Fills a shape ("round", "rect", "ellipse", "ring", "arrow", "hand", "shadow", "star", "drop", "seat",
/// "frame") into the box.
void drawShape(cairo_t* cr, const std::string& shape, double x, double y, double w, double h,
               const Rgba& color);

/// Writes up to two centred lines into the box, shrinking the type to fit; too small a box gets no text.
void drawText(cairo_t* cr, const std::string& big, const std::string& small, double x, double y, double w,
              double h, const Rgba& color);

/// The surface as PNG file bytes.
Bytes encodePng(cairo_surface_t* surface);

}  // namespace assetgen
