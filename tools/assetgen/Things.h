#pragma once

#include "Drawing.h"

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

/// A box in a picture's pixels, y down.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    /// The part of the box given in fractions of its size.
    Box sub(double fx, double fy, double fw, double fh) const {
        return {x + fx * w, y + fy * h, fw * w, fh * h};
    }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

/// How one thing is drawn: its main colour and the manifest's other keys for its kind ("accent", "variant",
/// "symbol", ...), and the words it carries if the world shows any.
struct Look {
    Rgba color;
    nlohmann::json style;
    std::string words;
    unsigned seed = 1;  ///< varies scattered details between pictures of one kind, the same on every run
};

/// Draws a thing of that kind filling the box; false when no routine knows the kind. Words the routine
/// writes are added to `drawn`.
bool drawThing(cairo_t* cr, const std::string& kind, const Box& box, const Look& look, Words& drawn);

/// Whether a routine of that kind writes the look's words itself.
bool thingTakesWords(const std::string& kind);

}  // namespace assetgen
