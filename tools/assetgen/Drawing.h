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

/// Every text drawn on one picture, in drawing order: the generator's record of its words.
using Words = std::vector<std::string>;

/// Writes one centred line into the box, shrinking the type to fit, and adds it to `drawn`; too small a
/// box gets no text and no record.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const Rgba& color,
              Words& drawn);

/// The PNG key of the record of drawn words (one per line, UTF-8).
inline constexpr const char* wordsKey = "Words";

/// The surface as PNG file bytes, carrying `drawn` as an international text chunk.
Bytes encodePng(cairo_surface_t* surface, const Words& drawn);

}  // namespace assetgen
