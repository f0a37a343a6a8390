/*
 * Draws named pictures, from rooms and furniture to parts of a body, into a box on a cairo
 * context. drawThing finds the kind in a static table, wraps the context in a Sketch and runs the
 * routine, which builds the picture from shapes placed mostly at fractions of its box. Later
 * shapes cover earlier ones, so the order of calls in a routine decides what lies in front. The
 * Look supplies the main colour, words, a seed and a JSON style whose optional keys are read by
 * small getters with fallbacks. Scattered details come from Dice started with that seed, so a
 * picture repeats exactly from run to run.
 */
#include "Things.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace assetgen {

namespace {

using Json = nlohmann::json;

constexpr double pi = 3.14159265358979323846;

// Fixed colours for parts that do not follow the look's own colour; several routines also use them
// as the fallback for an "accent" key.
const Rgba white{1, 1, 1, 1};
const Rgba ink{0.18, 0.14, 0.16, 1};
const Rgba wood{0.74, 0.52, 0.34, 1};
const Rgba leaf{0.36, 0.68, 0.3, 1};
const Rgba glass{0.75, 0.9, 0.98, 1};
const Rgba metal{0.7, 0.73, 0.77, 1};

// Blends channel by channel, alpha included: t = 0 gives a, t = 1 gives b.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scales the colour towards black and keeps its alpha, so the outline of a translucent shape is
// translucent too. The factor runs the opposite way to lighter's: darker(c, 0.9) is a slight
// shade, whereas lighter(c, 0.9) is nearly white.
Rgba darker(const Rgba& c, double f = 0.72) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The white it blends towards carries c's own alpha, so only the colour changes and not the
// transparency.
Rgba lighter(const Rgba& c, double t = 0.45) {
    return mix(c, {1, 1, 1, c.a}, t);
}

// Usually a position in fractions of a frame. Clock and sun pass pixel positions instead, together
// with a frame of {0, 0, 1, 1}.
struct Pt {
    double x, y;
};

// Scattered details that differ between pictures of one kind and never between runs.
struct Dice {
    // Advances by wrapping unsigned arithmetic, so equal seeds give equal sequences. An extra roll
    // in the middle of a routine shifts every later detail of that picture.
    unsigned state;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and scales the other 24, giving 0 up to just below 1.
        return double(state >> 8) / double(1u << 24);
    }
};

// Drawing verbs over one cairo context: flat fills with a darker outline, as in a picture book.
class Sketch {
public:
    // The outline is 2.5% of the picture's shorter side, held between 1 and 4 pixels: a 100 by 60
    // box gets 1.5, a 400 by 300 box gets 4 rather than 7.5. The context and the words are
    // borrowed, so both must outlive the sketch.
    Sketch(cairo_t* context, const Box& whole, Words& drawn)
        : cr(context), words(drawn), line(std::clamp(std::min(whole.w, whole.h) * 0.025, 1.0, 4.0)) {}

    cairo_t* cr;
    Words& words;
    // One width for the whole picture, so a small knob has the same outline as the cabinet it sits
    // on.
    double line;

    void set(const Rgba& c) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
    // Paints the path built so far and uses it up, so a routine can build any path by hand and
    // then call this. The outline takes the fill colour at 55% brightness.
    void finish(const Rgba& c, bool outline) const {
        set(c);
        if (!outline) {
            cairo_fill(cr);
            return;
        }
        // A plain cairo_fill would clear the path and leave the stroke below with nothing to draw.
        cairo_fill_preserve(cr);
        set(darker(c, 0.55));
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Four corner arcs; cairo adds the straight sides between them. The radius is a fraction of
    // the shorter side: 0.25 on a 100 by 40 box gives 10 pixels, and 0.5 gives fully round ends.
    // Larger values are clamped, since bigger corners would cross. The new sub-path keeps a line
    // from being drawn in from an earlier point.
    void rectPath(const Box& b, double round) const {
        const double r = std::min(b.w, b.h) * std::clamp(round, 0.0, 0.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.x + b.w - r, b.y + r, r, -pi / 2, 0);
        cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, pi / 2);
        cairo_arc(cr, b.x + r, b.y + b.h - r, r, pi / 2, pi);
        cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
        cairo_close_path(cr);
    }
    // Empty or negative boxes are skipped, so callers may pass sizes that shrink to nothing.
    void rect(const Box& b, const Rgba& c, double round = 0.15, bool outline = true) const {
        if (b.w <= 0 || b.h <= 0)
            return;
        rectPath(b, round);
        finish(c, outline);
    }
    // Draws a unit circle in a stretched coordinate system. The stretch is undone before the path
    // is painted, so the outline keeps an even width; cairo keeps the path itself across the
    // restore.
    void ovalPath(const Box& b) const {
        cairo_save(cr);
        cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
        cairo_scale(cr, b.w / 2, b.h / 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
    }
    // The size check matters here: scaling by zero in ovalPath would put the cairo context into an
    // error state, and everything drawn after it would be lost.
    void oval(const Box& b, const Rgba& c, bool outline = true) const {
        if (b.w <= 0 || b.h <= 0)
            return;
        ovalPath(b);
        finish(c, outline);
    }
    void circle(double cx, double cy, double r, const Rgba& c, bool outline = true) const {
        oval({cx - r, cy - r, 2 * r, 2 * r}, c, outline);
    }
    // Points given in fractions of the frame, joined by straight lines.
    void trace(const Box& f, std::initializer_list<Pt> points) const {
        bool first = true;
        for (const Pt& p : points) {
            // Fractions below 0 or above 1 are allowed and land outside the frame.
            const double px = f.x + p.x * f.w, py = f.y + p.y * f.h;
            if (first)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
            first = false;
        }
    }
    // Path steps in fractions of the frame.
    void from(const Box& f, double x, double y) const { cairo_move_to(cr, f.x + x * f.w, f.y + y * f.h); }
    void to(const Box& f, double x, double y) const { cairo_line_to(cr, f.x + x * f.w, f.y + y * f.h); }
    void curve(const Box& f, double x1, double y1, double x2, double y2, double x3, double y3) const {
        cairo_curve_to(cr, f.x + x1 * f.w, f.y + y1 * f.h, f.x + x2 * f.w, f.y + y2 * f.h, f.x + x3 * f.w,
                       f.y + y3 * f.h);
    }
    // Closes the shape for filling and outlining. stroke calls trace directly instead, so its
    // lines stay open unless the last point repeats the first.
    void polyPath(const Box& f, std::initializer_list<Pt> points) const {
        trace(f, points);
        cairo_close_path(cr);
    }
    // A five-pointed star filling the frame.
    void starPath(const Box& f) const {
        polyPath(f, {{0.5, 0},
                     {0.62, 0.36},
                     {1, 0.38},
                     {0.7, 0.6},
                     {0.8, 1},
                     {0.5, 0.78},
                     {0.2, 1},
                     {0.3, 0.6},
                     {0, 0.38},
                     {0.38, 0.36}});
    }
    void poly(const Box& f, std::initializer_list<Pt> points, const Rgba& c, bool outline = true) const {
        polyPath(f, points);
        finish(c, outline);
    }
    // An open line with rounded ends. The width is in the context's current units, normally
    // pixels, and not a fraction of the frame.
    void stroke(const Box& f, std::initializer_list<Pt> points, double width, const Rgba& c) const {
        trace(f, points);
        set(c);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Angles are in radians and grow clockwise, because y points down. So 0.3 to pi - 0.3 is a
    // smile along the bottom of the circle, and pi to 2 * pi is an arch over its top.
    void arc(double cx, double cy, double r, double from, double to, double width, const Rgba& c) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, from, to);
        set(c);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    void text(const std::string& t, const Box& b, const Rgba& c) const {
        drawText(cr, t, b.x, b.y, b.w, b.h, c, words);
    }
    // A soft vertical gradient over the box.
    void gradient(const Box& b, const Rgba& top, const Rgba& bottom) const {
        // The gradient line is set in the same coordinates as the box, so the stops fall exactly
        // on its top and bottom edges.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // Only this reference is dropped; the context holds its own for as long as the pattern is
        // its source.
        cairo_pattern_destroy(p);
    }
};

// A missing key and a value that is not a string both give the fallback. Any string goes to
// parseColor.
Rgba colorOf(const Look& look, const char* key, const Rgba& fallback) {
    const auto it = look.style.find(key);
    return it != look.style.end() && it->is_string() ? parseColor(it->get<std::string>()) : fallback;
}

// Only real JSON numbers count: "0.5" written in quotes gives the fallback.
double numberOf(const Look& look, const char* key, double fallback) {
    const auto it = look.style.find(key);
    return it != look.style.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string textOf(const Look& look, const char* key, const std::string& fallback = {}) {
    const auto it = look.style.find(key);
    return it != look.style.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// True only for a JSON true. A 1 or the string "true" counts as false, as does a missing key.
bool flagOf(const Look& look, const char* key) {
    const auto it = look.style.find(key);
    return it != look.style.end() && it->is_boolean() && it->get<bool>();
}

using Routine = std::function<void(Sketch&, const Box&, const Look&)>;

// -- scenes ------------------------------------------------------------------------------------------

void windowFrame(Sketch& s, const Box& glassBox, const Rgba& frame) {
    // The border is 8% of the glass's shorter side, at least 6 pixels, and lies outside the glass:
    // a 300 by 200 pane gets 16 pixels all round. The frame is one solid rectangle, so a view has
    // to be painted after this call, as room does for its "windows". The second rectangle is the
    // wider sill below.
    const double t = std::max(6.0, std::min(glassBox.w, glassBox.h) * 0.08);
    s.rect({glassBox.x - t, glassBox.y - t, glassBox.w + 2 * t, glassBox.h + 2 * t}, frame, 0.04);
    s.rect({glassBox.x - 1.6 * t, glassBox.bottom() + t * 0.6, glassBox.w + 3.2 * t, t * 1.2}, frame, 0.3);
}

// A room: papered wall, skirting board and a wooden floor; windows framed around the see-through areas.
void room(Sketch& s, const Box& b, const Look& look) {
    // The fraction of the height where wall meets floor. At the default, a room 600 pixels high
    // has its floor from 408 down.
    const double floorAt = numberOf(look, "floorAt", 0.68);
    const Rgba wall = look.color;
    // Without a "floor" colour, wood is tinted with a quarter of the wall's colour.
    const Rgba floor = colorOf(look, "floor", mix(wood, wall, 0.25));
    s.gradient(b.sub(0, 0, 1, floorAt), lighter(wall, 0.15), wall);
    // Wallpaper stripes in pixels, 10 wide and 64 apart, so a larger room shows more stripes
    // rather than wider ones.
    for (double x = b.x + 24; x < b.right(); x += 64) {
        s.rect({x, b.y, 10, b.h * floorAt}, lighter(wall, 0.22), 0, false);
    }
    if (flagOf(look, "tiles")) {
        // Tiles cover the lower 58% of the wall. With floorAt at 0.68 they run from 0.286 to 0.68
        // of the height and so end exactly at the floor.
        const Box tiled = b.sub(0, floorAt * 0.42, 1, floorAt * 0.58);
        s.rect(tiled, lighter(colorOf(look, "tile", wall), 0.55), 0, false);
        s.set(darker(lighter(wall, 0.55), 0.85));
        cairo_set_line_width(s.cr, 2);
        // Both loops only collect lines in one path; the single cairo_stroke after them draws the
        // whole grid.
        for (double x = tiled.x; x < tiled.right(); x += 48)
            cairo_move_to(s.cr, x, tiled.y), cairo_line_to(s.cr, x, tiled.bottom());
        for (double y = tiled.y; y < tiled.bottom(); y += 48)
            cairo_move_to(s.cr, tiled.x, y), cairo_line_to(s.cr, tiled.right(), y);
        cairo_stroke(s.cr);
    }
    const Box floorBox = b.sub(0, floorAt, 1, 1 - floorAt);
    s.gradient(floorBox, lighter(floor, 0.1), darker(floor, 0.85));
    s.set(darker(floor, 0.8));
    cairo_set_line_width(s.cr, 2);
    // The gap grows by a quarter of the distance from the wall, so boards widen towards the
    // viewer: the lines fall at about 26, 58.5 and 99 pixels below the floor's start.
    for (double y = floorBox.y + 26; y < floorBox.bottom(); y += 26 + (y - floorBox.y) * 0.25) {
        cairo_move_to(s.cr, floorBox.x, y), cairo_line_to(s.cr, floorBox.right(), y);
    }
    cairo_stroke(s.cr);
    // Reaches from 14 pixels above the floor line to 2 below it, so it has to come after wall and
    // floor to cover their join.
    s.rect({b.x, floorBox.y - 14, b.w, 16}, lighter(floor, 0.55), 0, true);
    // Areas are x, y, width and height in the context's own coordinates, not fractions of the box.
    // Entries that are not arrays of four are skipped.
    for (const Json& area : look.style.value("clear", Json::array())) {
        if (area.is_array() && area.size() == 4)
            windowFrame(
                s,
                {area[0].get<double>(), area[1].get<double>(), area[2].get<double>(), area[3].get<double>()},
                white);
    }
    for (const Json& area : look.style.value("windows", Json::array())) {
        // Each window must list four numbers, read the same way as the "clear" areas. The frame
        // comes first, then sky, cloud and glazing bars, since the frame's rectangle also fills
        // the pane.
        const Box w{area[0].get<double>(), area[1].get<double>(), area[2].get<double>(),
                    area[3].get<double>()};
        windowFrame(s, w, white);
        s.gradient(w, {0.55, 0.8, 1, 1}, {0.85, 0.95, 1, 1});
        s.oval(w.sub(0.15, 0.55, 0.5, 0.3), white, false);
        s.stroke(w, {{0.5, 0}, {0.5, 1}}, 6, white);
        s.stroke(w, {{0, 0.5}, {1, 0.5}}, 6, white);
    }
}

// The stronger tone is at the top and pales downwards, as a sky does towards the horizon.
void sky(Sketch& s, const Box& b, const Look& look) {
    s.gradient(b, darker(look.color, 0.9), lighter(look.color, 0.55));
}

// Three blades fan out from the bottom of each tuft. A tuft uses three rolls in a fixed order (x,
// y, size), and its foot stays out of the top 15% of the box.
void grassTufts(Sketch& s, const Box& b, const Rgba& grass, unsigned seed, int count) {
    Dice rolls{seed};
    for (int i = 0; i < count; ++i) {
        const double x = b.x + rolls.next() * b.w, y = b.y + b.h * (0.15 + 0.85 * rolls.next());
        const double size = 8 + 10 * rolls.next();
        const Box f{x - size, y - size, 2 * size, size};
        s.stroke(f, {{0.2, 1}, {0.05, 0.1}}, 3, darker(grass, 0.8));
        s.stroke(f, {{0.5, 1}, {0.5, 0}}, 3, darker(grass, 0.8));
        s.stroke(f, {{0.8, 1}, {0.95, 0.15}}, 3, darker(grass, 0.8));
    }
}

// Open ground under a see-through sky: a grass field with a soft line of hills at its top.
void field(Sketch& s, const Box& b, const Look& look) {
    const Rgba grass = look.color;
    s.from(b, 0, 0.08);
    // Curve ends alternate between 0.07 and 0.02 of the height, which makes four crests at the odd
    // steps. The path then runs down both sides of the box so that it can be filled.
    for (int i = 0; i <= 8; ++i) {
        const double x = b.x + b.w * i / 8.0;
        cairo_curve_to(s.cr, x - b.w / 16, b.y - b.h * 0.02, x - b.w / 32, b.y + b.h * 0.02, x,
                       b.y + b.h * (i % 2 ? 0.02 : 0.07));
    }
    s.to(b, 1, 1);
    s.to(b, 0, 1);
    cairo_close_path(s.cr);
    s.set(lighter(grass, 0.1));
    cairo_fill(s.cr);
    // Covers the hill shape from 12% down, leaving a slightly lighter band of hills visible above.
    s.gradient(b.sub(0, 0.12, 1, 0.88), grass, darker(grass, 0.85));
    // One tuft for each 9000 square pixels keeps the density even: a field of 1200 by 300 gets 40.
    grassTufts(s, b.sub(0, 0.12, 1, 0.88), grass, look.seed, int(b.w * b.h / 9000));
}

// Outdoors on its own: sky above a grass field.
void outdoor(Sketch& s, const Box& b, const Look& look) {
    const double horizon = numberOf(look, "horizon", 0.55);
    s.gradient(b.sub(0, 0, 1, horizon), {0.45, 0.72, 0.95, 1}, {0.8, 0.92, 1, 1});
    s.circle(b.x + b.w * 0.86, b.y + b.h * 0.14, std::min(b.w, b.h) * 0.07, {1, 0.88, 0.3, 1});
    // field paints in the look's main colour, which here is the sky scene's, so a copy carries the
    // grass colour. The seed and the style go along with it.
    Look ground = look;
    ground.color = colorOf(look, "grass", {0.49, 0.77, 0.42, 1});
    // Begins 0.04 above the horizon so that the hills overlap the sky and no gap shows, and still
    // ends at the bottom edge: with 0.55 it spans 0.51 to 1.
    field(s, b.sub(0, horizon - 0.04, 1, 1.04 - horizon), ground);
}

// A road band: asphalt with kerbs and a dashed middle line.
void road(Sketch& s, const Box& b, const Look& look) {
    s.rect(b, look.color, 0, false);
    s.rect(b.sub(0, 0, 1, 0.06), lighter(look.color, 0.5), 0, false);
    s.rect(b.sub(0, 0.94, 1, 0.06), lighter(look.color, 0.5), 0, false);
    // Dashes and gaps are both 64 pixels long, whatever the size of the road.
    for (double x = b.x + 20; x < b.right(); x += 128)
        s.rect({x, b.y + b.h * 0.47, 64, b.h * 0.06}, white, 0.5, false);
}

// The splash: outdoors with the game's name across the sky.
void splash(Sketch& s, const Box& b, const Look& look) {
    outdoor(s, b, look);
    // The name lies between 22% and 44% of the height, above the default horizon at 55%.
    s.text(look.words, b.sub(0.1, 0.22, 0.8, 0.22), white);
}

// -- furniture --------------------------------------------------------------------------------------

void bed(Sketch& s, const Box& b, const Look& look) {
    // The head is on the left, where the post is taller. The mattress is painted first, the cover
    // leaves its left end free, and the pillow goes there. The side rail comes later so that it
    // hides the lower edges of the bedding.
    const Rgba frame = colorOf(look, "accent", wood);
    s.rect(b.sub(0.0, 0.05, 0.12, 0.95), frame, 0.3);
    s.rect(b.sub(0.88, 0.35, 0.12, 0.65), frame, 0.3);
    s.rect(b.sub(0.06, 0.45, 0.88, 0.3), white, 0.2);
    s.rect(b.sub(0.3, 0.4, 0.64, 0.38), look.color, 0.2);
    s.rect(b.sub(0.1, 0.38, 0.2, 0.16), lighter(look.color, 0.7), 0.4);
    s.rect(b.sub(0.04, 0.72, 0.92, 0.12), darker(frame, 0.9), 0.3);
    s.rect(b.sub(0.06, 0.84, 0.06, 0.16), darker(frame), 0.2);
    s.rect(b.sub(0.88, 0.84, 0.06, 0.16), darker(frame), 0.2);
}

void blanket(Sketch& s, const Box& b, const Look& look) {
    // The share of the bed that is covered, measured from the left. It never falls below 0.1, so a
    // fully folded blanket still shows as a narrow strip.
    const double cover = std::clamp(numberOf(look, "cover", 1.0), 0.1, 1.0);
    const Box q = b.sub(0.02, 0.06, 0.96 * cover, 0.88);
    s.rect(q, look.color, 0.25);
    s.rect({q.x, q.y, std::min(q.w, b.w * 0.16), q.h}, lighter(look.color, 0.75), 0.25);
    Dice rolls{look.seed};
    // The number of dots follows the covered share: 12 when spread out, 6 at half.
    for (int i = 0; i < int(12 * cover); ++i) {
        const double x = q.x + b.w * 0.2 + rolls.next() * (q.w - b.w * 0.22),
                     y = q.y + q.h * (0.15 + 0.7 * rolls.next());
        // Dots too near the right edge are left out after their rolls are taken, so leaving one
        // out does not move the others.
        if (x < q.right() - 8)
            s.circle(x, y, std::min(b.w, b.h) * 0.03, lighter(look.color, 0.5), false);
    }
}

void pillow(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.04, 0.12, 0.92, 0.76), lighter(look.color, 0.6), 0.45);
    s.stroke(b, {{0.2, 0.5}, {0.8, 0.5}}, 2, lighter(look.color, 0.3));
}

// A cabinet on two feet, with two doors side by side or two drawers one above the other.
void cabinet(Sketch& s, const Box& b, const Rgba& c, bool doors) {
    s.rect(b.sub(0.04, 0.04, 0.92, 0.88), c, 0.05);
    for (int i = 0; i < 2; ++i) {
        // Doors share the width at 0.1 and 0.52; drawers share the height at 0.14 and 0.52.
        const Box panel =
            doors ? b.sub(0.1 + 0.42 * i, 0.13, 0.38, 0.74) : b.sub(0.12, 0.14 + 0.38 * i, 0.76, 0.32);
        s.rect(panel, lighter(c, 0.2), 0.06);
        // A left door has its knob near its right edge and a right door near its left, so the two
        // meet in the middle. A drawer has its knob in the centre.
        const double knobX =
            doors ? (i == 0 ? panel.right() - b.w * 0.05 : panel.x + b.w * 0.05) : panel.x + panel.w / 2;
        s.circle(knobX, panel.y + panel.h / 2, std::min(b.w, b.h) * 0.03, {0.95, 0.8, 0.3, 1});
    }
    s.rect(b.sub(0.08, 0.92, 0.1, 0.08), darker(c), 0.2);
    s.rect(b.sub(0.82, 0.92, 0.1, 0.08), darker(c), 0.2);
}

void wardrobe(Sketch& s, const Box& b, const Look& look) {
    cabinet(s, b, look.color, true);
    // A cornice over the full width, drawn after the cabinet to cover its top edge.
    s.rect(b.sub(0.0, 0.01, 1, 0.06), darker(look.color, 0.85), 0.2);
}

void table(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // Moves the table top down by this fraction, which leaves room above it in the picture. The
    // legs shorten to match: at 0.2 they start at 0.32 and still end at 1.
    const double top = numberOf(look, "top", 0.0);
    s.rect(b.sub(0.08, top + 0.12, 0.07, 0.88 - top), darker(c, 0.8), 0.2);
    s.rect(b.sub(0.85, top + 0.12, 0.07, 0.88 - top), darker(c, 0.8), 0.2);
    // Comes after the legs and is thicker than their offset (0.16 against 0.12), so their upper
    // ends stay hidden.
    s.rect(b.sub(0.0, top, 1, 0.16), c, 0.3);
    if (flagOf(look, "drawer"))
        s.rect(b.sub(0.35, top + 0.16, 0.3, 0.14), lighter(c, 0.2), 0.1);
}

void chair(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // The two posts run the full height and serve as both back supports and legs. The back rest
    // and the seat are painted across them.
    s.rect(b.sub(0.12, 0.02, 0.1, 0.96), darker(c, 0.85), 0.3);
    s.rect(b.sub(0.78, 0.02, 0.1, 0.96), darker(c, 0.85), 0.3);
    s.rect(b.sub(0.12, 0.04, 0.76, 0.34), c, 0.2);
    s.rect(b.sub(0.05, 0.52, 0.9, 0.12), lighter(c, 0.15), 0.3);
}

void shelf(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0, 0.72, 1, 0.2), c, 0.2);
    s.poly(b, {{0.1, 0.9}, {0.18, 0.9}, {0.12, 1}}, darker(c));
    s.poly(b, {{0.82, 0.9}, {0.9, 0.9}, {0.88, 1}}, darker(c));
    Dice rolls{look.seed};
    // A bare shelf ends here, with the board and brackets but no jars.
    if (flagOf(look, "bare"))
        return;
    // Four jars, at 0.08, 0.28, 0.48 and 0.68. They stand on the board's top at 0.72, and the
    // tallest possible one (0.65) reaches up to 0.07.
    for (double x = 0.08; x < 0.86; x += 0.2) {
        const double h = 0.35 + 0.3 * rolls.next();
        // The braces evaluate from left to right, so height, red, green and blue take their rolls
        // in a fixed order. The result is 70% random and 30% the look's colour, which keeps the
        // jars in tune with the shelf.
        const Rgba jar = mix(look.color, Rgba{rolls.next(), rolls.next(), rolls.next(), 1}, 0.7);
        s.rect(b.sub(x, 0.72 - h, 0.13, h), lighter(jar, 0.3), 0.25);
    }
}

void nightstand(Sketch& s, const Box& b, const Look& look) {
    cabinet(s, b, look.color, false);
}

void fridge(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = lighter(look.color, 0.6);
    s.rect(b.sub(0.04, 0.02, 0.92, 0.96), c, 0.1);
    s.stroke(b, {{0.06, 0.36}, {0.94, 0.36}}, s.line * 1.5, darker(c, 0.6));
    s.rect(b.sub(0.12, 0.12, 0.08, 0.16), metal, 0.4);
    s.rect(b.sub(0.12, 0.44, 0.08, 0.22), metal, 0.4);
}

// Also drawn by kitchen into the lower half of its own box, so a change of proportions here shows
// up in both pictures.
void counter(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.02, 0.2, 0.96, 0.8), c, 0.05);
    s.rect(b.sub(0, 0.12, 1, 0.12), lighter(c, 0.5), 0.2);
    for (double x : {0.06, 0.38, 0.7}) {
        s.rect(b.sub(x, 0.34, 0.26, 0.56), lighter(c, 0.2), 0.06);
        s.rect(b.sub(x + 0.11, 0.4, 0.04, 0.1), metal, 0.4);
    }
    s.oval(b.sub(0.2, 0.02, 0.22, 0.12), darker(metal), false);
    s.oval(b.sub(0.55, 0.02, 0.22, 0.12), darker(metal), false);
}

void kitchen(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.02, 0.0, 0.96, 0.3), c, 0.04);
    // Five wall cupboards, from 0.04 to 0.80 in steps of 0.19; the last ends at 0.97, just inside
    // the cabinet behind it.
    for (double x = 0.04; x < 0.95; x += 0.19) {
        s.rect(b.sub(x, 0.03, 0.17, 0.24), lighter(c, 0.25), 0.06);
        s.rect(b.sub(x + 0.075, 0.2, 0.02, 0.05), metal, 0.4);
    }
    s.rect(b.sub(0.4, 0.3, 0.2, 0.16), metal, 0.1);
    counter(s, b.sub(0, 0.5, 1, 0.5), look);
}

void rug(Sketch& s, const Box& b, const Look& look) {
    // Three ovals, one inside the other. Only the outermost has an outline, so the middle ones
    // read as a pattern.
    s.oval(b.sub(0.02, 0.05, 0.96, 0.9), look.color);
    s.oval(b.sub(0.1, 0.2, 0.8, 0.6), lighter(look.color, 0.4), false);
    s.oval(b.sub(0.22, 0.34, 0.56, 0.32), look.color, false);
}

// A framed picture for a wall: hills under a sunny sky.
void picture(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.02, 0.96, 0.96), colorOf(look, "accent", wood), 0.04);
    // The view is painted over the solid frame, which leaves the frame visible as a border. The
    // look's colour is that of the hills.
    const Box inner = b.sub(0.12, 0.14, 0.76, 0.72);
    s.gradient(inner, {0.55, 0.8, 1, 1}, {0.85, 0.95, 1, 1});
    s.poly(inner, {{0, 1}, {0.35, 0.45}, {0.6, 0.8}, {0.8, 0.55}, {1, 1}}, look.color, false);
    s.circle(inner.x + inner.w * 0.75, inner.y + inner.h * 0.25, inner.h * 0.12, {1, 0.85, 0.3, 1}, false);
}

void clock(Sketch& s, const Box& b, const Look& look) {
    const double r = std::min(b.w, b.h) * 0.46;
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    s.circle(cx, cy, r, look.color);
    s.circle(cx, cy, r * 0.8, white);
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees, so the twelve dots fall on the hours.
        const double a = i * pi / 6;
        s.circle(cx + std::cos(a) * r * 0.65, cy + std::sin(a) * r * 0.65, std::max(1.0, r * 0.05), ink,
                 false);
    }
    const double hour = numberOf(look, "hour", 7);
    // Angle 0 points right, at 3 o'clock, so a quarter turn is taken off to start at 12. Hour 7
    // gives 210 degrees clockwise from the top, pointing to the lower left; 7.5 lands between two
    // dots.
    const double ha = (hour / 12.0) * 2 * pi - pi / 2;
    // With a frame of {0, 0, 1, 1} the fractions of stroke become plain pixel positions.
    s.stroke({0, 0, 1, 1}, {{cx, cy}, {cx + std::cos(ha) * r * 0.4, cy + std::sin(ha) * r * 0.4}},
             std::max(2.0, r * 0.1), ink);
    // The long hand always points straight up, whatever the hour.
    s.stroke({0, 0, 1, 1}, {{cx, cy}, {cx, cy - r * 0.6}}, std::max(1.5, r * 0.07), ink);
}

void bag(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // "back" and "front" are two halves of an open bag in the same box, so something drawn between
    // them appears to be inside it. Any other value gives the closed bag with flap and clasp.
    const std::string part = textOf(look, "part", "closed");
    if (part != "front") {
        s.arc(b.x + b.w / 2, b.y + b.h * 0.2, b.w * 0.16, pi, 2 * pi, std::max(3.0, b.w * 0.05),
              darker(c, 0.7));
        s.rect(b.sub(0.08, 0.18, 0.84, 0.8), c, 0.2);
    }
    if (part == "back") {
        // The dark opening, from 0.22 to 0.52. The front half starts at 0.46 and overlaps its
        // lower edge, so no gap shows between them.
        s.rect(b.sub(0.14, 0.22, 0.72, 0.3), darker(c, 0.45), 0.2);
        return;
    }
    if (part == "front") {
        s.rect(b.sub(0.08, 0.46, 0.84, 0.52), c, 0.2);
        s.rect(b.sub(0.22, 0.62, 0.56, 0.28), lighter(c, 0.25), 0.2);
        return;
    }
    s.rect(b.sub(0.08, 0.18, 0.84, 0.38), darker(c, 0.85), 0.25);
    s.rect(b.sub(0.22, 0.62, 0.56, 0.28), lighter(c, 0.25), 0.2);
    s.rect(b.sub(0.44, 0.48, 0.12, 0.12), {0.98, 0.85, 0.3, 1}, 0.3);
}

void deskThings(Sketch& s, const Box& b, const Look& look) {
    (void)look;
    s.rect(b.sub(0.04, 0.62, 0.42, 0.34), {0.3, 0.55, 0.9, 1}, 0.1);
    s.rect(b.sub(0.08, 0.36, 0.38, 0.28), {0.95, 0.4, 0.35, 1}, 0.1);
    s.rect(b.sub(0.06, 0.12, 0.34, 0.26), {0.45, 0.75, 0.4, 1}, 0.1);
    // The pencils come before their holder, which hides their lower ends: they reach 0.55 and the
    // holder starts at 0.45.
    s.stroke(b, {{0.68, 0.55}, {0.62, 0.05}}, std::max(2.0, b.h * 0.06), {0.98, 0.8, 0.2, 1});
    s.stroke(b, {{0.74, 0.55}, {0.8, 0.08}}, std::max(2.0, b.h * 0.06), {0.3, 0.6, 0.95, 1});
    s.rect(b.sub(0.58, 0.45, 0.3, 0.52), {0.6, 0.45, 0.8, 1}, 0.15);
}

void bookshelf(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.02, 0.02, 0.96, 0.96), c, 0.03);
    Dice rolls{look.seed};
    // Four compartments, each 0.2 high and 0.23 apart.
    for (double y = 0.06; y < 0.9; y += 0.23) {
        s.rect(b.sub(0.07, y, 0.86, 0.2), darker(c, 0.6), 0.02, false);
        double x = 0.09;
        // Books are 0.06 to 0.11 wide and 0.12 to 0.19 high, so they always fit under the 0.2 of a
        // compartment. Their number depends on the rolled widths.
        while (x < 0.85) {
            const double w = 0.06 + 0.05 * rolls.next(), h = 0.12 + 0.07 * rolls.next();
            const Rgba book{0.3 + 0.65 * rolls.next(), 0.3 + 0.6 * rolls.next(), 0.3 + 0.65 * rolls.next(),
                            1};
            // Stands the book on the compartment's floor. Its width is cut at 0.91 so that the
            // last one stays clear of the side wall, whose inner edge is at 0.93.
            s.rect(b.sub(x, y + 0.2 - h, std::min(w, 0.91 - x), h), book, 0.1);
            x += w + 0.01;
        }
    }
}

void blackboard(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.01, 0.02, 0.98, 0.9), colorOf(look, "accent", wood), 0.04);
    const Box board = b.sub(0.05, 0.08, 0.9, 0.76);
    s.rect(board, {0.2, 0.42, 0.32, 1}, 0.02, false);
    // The words keep to the upper left of the board, clear of the chalk line below them and the
    // circle on the right.
    s.text(look.words, board.sub(0.1, 0.15, 0.5, 0.4), {0.95, 0.95, 0.9, 1});
    s.stroke(board, {{0.12, 0.75}, {0.3, 0.7}, {0.5, 0.78}}, 3, {0.95, 0.95, 0.9, 0.9});
    s.circle(board.x + board.w * 0.8, board.y + board.h * 0.35, board.h * 0.14, {0.95, 0.9, 0.5, 0.9}, false);
    s.rect(b.sub(0.2, 0.9, 0.6, 0.06), darker(wood), 0.3);
}

void curtain(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0, 0, 1, 0.04), metal, 0.5);
    // One fold for every 36 pixels and at least two: a curtain 360 pixels wide gets 10.
    const int folds = std::max(2, int(b.w / 36));
    s.from(b, 0.02, 0.03);
    s.to(b, 0.98, 0.03);
    // Walks the hem from right to left, because the path has just reached the top right corner.
    // Odd folds end a little higher, which gives a zigzag edge.
    for (int i = folds; i >= 0; --i) {
        const double x = b.x + b.w * (0.02 + 0.96 * i / folds);
        cairo_line_to(s.cr, x, b.y + b.h * (i % 2 ? 0.97 : 1.0));
    }
    cairo_close_path(s.cr);
    s.finish(c, true);
    // Crease lines at the same positions as the corners of the hem; the two outer edges already
    // have the outline.
    for (int i = 1; i < folds; ++i) {
        const double fx = 0.02 + 0.96 * i / folds;
        s.stroke(b, {{fx, 0.06}, {fx, 0.96}}, 2, darker(c, 0.8));
    }
}

void valance(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0, 0, 1, 0.5), look.color, 0, false);
    // One scallop for every 80 pixels and at least three: 400 pixels give five.
    const int n = std::max(3, int(b.w / 80));
    // The ovals hang from the strip without outlines, so strip and scallops merge into one shape.
    // The darker band goes on last.
    for (int i = 0; i < n; ++i) s.oval(b.sub(double(i) / n, 0.2, 1.0 / n, 0.75), look.color, false);
    s.rect(b.sub(0, 0, 1, 0.14), darker(look.color, 0.8), 0, false);
}

// -- bathroom -------------------------------------------------------------------------------------

void mirror(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.04, 0.02, 0.92, 0.96), look.color);
    const Box g = b.sub(0.14, 0.1, 0.72, 0.8);
    s.oval(g, glass, false);
    s.stroke(g, {{0.3, 0.25}, {0.5, 0.12}}, std::max(3.0, b.w * 0.04), white);
    s.stroke(g, {{0.3, 0.42}, {0.65, 0.18}}, std::max(3.0, b.w * 0.04), white);
}

void washer(Sketch& s, const Box& b, const Look& look) {
    const Rgba body = lighter(look.color, 0.75);
    s.rect(b.sub(0.04, 0.02, 0.92, 0.96), body, 0.08);
    s.rect(b.sub(0.04, 0.02, 0.92, 0.16), lighter(look.color, 0.4), 0.1);
    s.circle(b.x + b.w * 0.75, b.y + b.h * 0.1, b.h * 0.04, darker(look.color), false);
    s.rect(b.sub(0.12, 0.06, 0.3, 0.07), darker(look.color, 0.6), 0.3);
    const double r = std::min(b.w, b.h) * 0.3;
    s.circle(b.x + b.w / 2, b.y + b.h * 0.58, r, metal);
    s.circle(b.x + b.w / 2, b.y + b.h * 0.58, r * 0.75, {0.45, 0.7, 0.95, 1});
    // A short arc at the upper left of the round window, as a gleam on the glass.
    s.arc(b.x + b.w / 2, b.y + b.h * 0.58, r * 0.55, -2.4, -1.6, 3, white);
}

void washbasin(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = lighter(look.color, 0.8);
    // The pedestal comes first so that the basin covers its top: it starts at 0.45 and the basin
    // reaches down to 0.55.
    s.rect(b.sub(0.38, 0.45, 0.24, 0.55), c, 0.2);
    s.poly(b, {{0.02, 0.3}, {0.98, 0.3}, {0.85, 0.55}, {0.15, 0.55}}, c);
    s.oval(b.sub(0.1, 0.28, 0.8, 0.08), darker(c, 0.85), false);
    s.rect(b.sub(0.46, 0.08, 0.08, 0.24), metal, 0.4);
    s.rect(b.sub(0.46, 0.08, 0.22, 0.07), metal, 0.4);
}

void towel(Sketch& s, const Box& b, const Look& look) {
    // "held" leaves out the rail and lets the towel fill more of the height, for a towel that is
    // in use rather than hanging.
    const bool rail = !flagOf(look, "held");
    if (rail)
        s.rect(b.sub(0, 0.02, 1, 0.06), metal, 0.5);
    const Box t = b.sub(0.12, rail ? 0.05 : 0.02, 0.76, rail ? 0.9 : 0.96);
    s.rect(t, look.color, 0.12);
    s.rect(t.sub(0, 0.7, 1, 0.08), lighter(look.color, 0.6), 0, false);
    s.rect(t.sub(0, 0.82, 1, 0.05), lighter(look.color, 0.6), 0, false);
    s.rect(t.sub(0, 0, 1, 0.12), darker(look.color, 0.88), 0.2);
}

void foldedTowel(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.04, 0.5, 0.92, 0.44), look.color, 0.3);
    s.rect(b.sub(0.08, 0.12, 0.84, 0.42), lighter(look.color, 0.2), 0.3);
    s.rect(b.sub(0.08, 0.34, 0.84, 0.06), lighter(look.color, 0.6), 0, false);
}

void basket(Sketch& s, const Box& b, const Look& look) {
    // The laundry is painted before the basket, whose front then covers its lower half so that it
    // seems to lie inside.
    s.oval(b.sub(0.15, 0.05, 0.4, 0.4), {0.9, 0.5, 0.6, 1});
    s.oval(b.sub(0.45, 0.1, 0.35, 0.35), {0.5, 0.75, 0.95, 1});
    s.poly(b, {{0.04, 0.3}, {0.96, 0.3}, {0.85, 0.98}, {0.15, 0.98}}, look.color);
    for (double x = 0.2; x < 0.85; x += 0.15)
        s.stroke(b, {{x, 0.34}, {x + 0.02, 0.94}}, 2, darker(look.color, 0.7));
    s.stroke(b, {{0.08, 0.62}, {0.92, 0.62}}, 2, darker(look.color, 0.7));
}

void bottle(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // Picks one of three whole drawings: a spray bottle, a bottle tipped to the left, or, for any
    // other value, an upright one with a cap. The first two return early.
    const std::string top = textOf(look, "top", "cap");
    if (top == "spray") {
        s.rect(b.sub(0.16, 0.32, 0.68, 0.66), c, 0.3);
        s.rect(b.sub(0.3, 0.18, 0.4, 0.16), lighter(c, 0.6), 0.2);
        s.poly(b, {{0.22, 0.02}, {0.86, 0.02}, {0.86, 0.2}, {0.22, 0.2}}, lighter(c, 0.6));
        s.rect(b.sub(0.02, 0.06, 0.22, 0.08), darker(c), 0.3);
        s.stroke(b, {{0.7, 0.2}, {0.84, 0.32}}, std::max(2.0, b.w * 0.06), darker(c));
        s.rect(b.sub(0.22, 0.5, 0.56, 0.26), lighter(c, 0.7), 0.2);
        return;
    }
    if (top == "left") {
        // Tipped to pour: its neck and mouth at the top-left, where its drops come out.
        s.poly(b, {{0.16, 0.4}, {0.42, 0.22}, {0.16, 0.02}, {0.02, 0.12}}, lighter(c, 0.25));
        s.rect(b.sub(0.2, 0.26, 0.76, 0.72), c, 0.3);
        s.circle(b.x + b.w * 0.08, b.y + b.h * 0.06, std::min(b.w, b.h) * 0.07, darker(c, 0.8));
        s.rect(b.sub(0.32, 0.5, 0.52, 0.26), lighter(c, 0.7), 0.2);
        return;
    }
    s.rect(b.sub(0.08, 0.3, 0.84, 0.68), c, 0.3);
    s.rect(b.sub(0.32, 0.14, 0.36, 0.2), lighter(c, 0.2), 0.2);
    s.rect(b.sub(0.26, 0.02, 0.48, 0.14), darker(c, 0.8), 0.3);
    s.rect(b.sub(0.16, 0.5, 0.68, 0.26), lighter(c, 0.7), 0.2);
}

void bathtub(Sketch& s, const Box& b, const Look& look) {
    const Rgba tub = lighter(look.color, 0.85);
    // The feet are drawn first, and the tub's floor at 0.88 covers their upper ends.
    s.rect(b.sub(0.1, 0.82, 0.08, 0.18), colorOf(look, "accent", {0.95, 0.8, 0.3, 1}), 0.4);
    s.rect(b.sub(0.82, 0.82, 0.08, 0.18), colorOf(look, "accent", {0.95, 0.8, 0.3, 1}), 0.4);
    // The tub's outline runs along the top, down the right side, along the floor and back up the
    // left, with curves for the lower corners.
    s.from(b, 0.02, 0.22);
    s.to(b, 0.98, 0.22);
    s.curve(b, 0.98, 0.8, 0.85, 0.88, 0.7, 0.88);
    s.to(b, 0.3, 0.88);
    s.curve(b, 0.15, 0.88, 0.02, 0.8, 0.02, 0.22);
    cairo_close_path(s.cr);
    s.finish(tub, true);
    // The rim spans 0.16 to 0.26 and so hides the straight top edge of the tub at 0.22.
    s.rect(b.sub(0.0, 0.16, 1, 0.1), white, 0.5);
    s.stroke(b, {{0.1, 0.45}, {0.9, 0.45}}, 3, lighter(look.color, 0.5));
}

void showerWall(Sketch& s, const Box& b, const Look& look) {
    s.stroke(b, {{0.8, 0.0}, {0.8, 0.2}, {0.45, 0.2}}, std::max(4.0, b.w * 0.06), metal);
    s.poly(b, {{0.2, 0.22}, {0.55, 0.22}, {0.65, 0.36}, {0.1, 0.36}}, metal);
    Dice rolls{look.seed};
    for (int i = 0; i < 14; ++i) {
        // Drops stay below the shower head and roughly within its width: 0.14 to 0.66 across, 0.42
        // to 0.99 down.
        const double fx = 0.14 + 0.48 * rolls.next(), fy = 0.42 + 0.5 * rolls.next();
        s.oval(b.sub(fx, fy, 0.04, 0.07), lighter(look.color, 0.3), false);
    }
}

// A hand shower on its hose: the hose comes down from above, the head is at the bottom with the spray
// under `nozzle` (a fraction of the width).
void showerHead(Sketch& s, const Box& b, const Look& look) {
    const double nozzle = numberOf(look, "nozzle", 0.4);
    // Limited by both sides of the box, so the head fits a tall narrow picture as well as a wide
    // one. Handle, head and holes are all measured in this unit from the bottom edge.
    const double head = std::min(b.h * 0.16, b.w * 0.9);
    const double hx = b.x + b.w * nozzle;
    s.from(b, 0.7, 0);
    // Calls cairo directly because the hose ends at a pixel position tied to the head, not at a
    // fraction of the box.
    cairo_curve_to(s.cr, b.x + b.w * 0.95, b.y + b.h * 0.4, b.x + b.w * 0.2, b.y + b.h * 0.55,
                   hx + head * 0.2, b.bottom() - head * 1.2);
    s.set(metal);
    cairo_set_line_width(s.cr, std::max(5.0, b.w * 0.08));
    cairo_stroke(s.cr);
    // Covers the hose's loose end, which stops 1.2 head sizes above the bottom, inside the span of
    // the handle. The head in turn covers the handle's lower end.
    s.rect({hx - head * 0.12 + head * 0.1, b.bottom() - head * 1.35, head * 0.24, head * 0.7}, metal, 0.4);
    s.poly({hx - head * 0.5, b.bottom() - head * 0.8, head, head * 0.78},
           {{0.3, 0}, {0.7, 0}, {1, 0.8}, {0, 0.8}}, look.color);
    for (double fx : {0.2, 0.4, 0.6, 0.8})
        s.circle(hx - head * 0.5 + head * fx, b.bottom() - head * 0.12, head * 0.05, darker(look.color),
                 false);
}

void toilet(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = lighter(look.color, 0.85);
    // Seen from the side: the tank stands behind the bowl, on the left.
    s.rect(b.sub(0.06, 0.05, 0.34, 0.42), c, 0.15);
    s.rect(b.sub(0.16, 0.1, 0.12, 0.05), metal, 0.4);
    // The foot is painted before the bowl, and the bowl before the seat, so each covers the top
    // edge of the one below.
    s.poly(b, {{0.3, 0.72}, {0.7, 0.72}, {0.62, 0.98}, {0.38, 0.98}}, c);
    s.from(b, 0.1, 0.48);
    s.to(b, 0.96, 0.48);
    s.curve(b, 0.96, 0.7, 0.8, 0.78, 0.55, 0.78);
    s.curve(b, 0.3, 0.78, 0.1, 0.7, 0.1, 0.48);
    cairo_close_path(s.cr);
    s.finish(c, true);
    s.rect(b.sub(0.08, 0.43, 0.9, 0.07), colorOf(look, "accent", lighter(look.color, 0.3)), 0.5);
}

void chain(Sketch& s, const Box& b, const Look& look) {
    const double handleTop = b.h * 0.88;
    // Links follow each other at 35% of the width, at least 8 pixels, and are 10% longer than that
    // step so they overlap. A box 40 wide has steps of 14 and links of 15.4.
    for (double y = b.y; y < b.y + handleTop; y += std::max(8.0, b.w * 0.35)) {
        s.oval({b.x + b.w * 0.35, y, b.w * 0.3, std::max(8.0, b.w * 0.35) * 1.1}, metal);
    }
    // The handle fills the lowest 12% of the box and covers the end of the last link.
    s.rect({b.x + b.w * 0.1, b.y + handleTop, b.w * 0.8, b.h * 0.12}, look.color, 0.45);
}

void paperSheet(Sketch& s, const Box& b, const Look& look) {
    (void)look;
    s.poly(b, {{0.1, 0.04}, {0.9, 0.04}, {0.92, 0.6}, {0.86, 0.96}, {0.14, 0.92}, {0.08, 0.55}}, white);
    for (double y = 0.3; y < 0.9; y += 0.3) {
        for (double x = 0.2; x < 0.85; x += 0.15)
            s.circle(b.x + b.w * x, b.y + b.h * y, std::max(1.0, b.w * 0.02), {0.8, 0.8, 0.85, 1}, false);
    }
}

void paperRoll(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.05, 0.08, 0.9, 0.16), look.color, 0.4);
    s.oval(b.sub(0.15, 0.15, 0.7, 0.5), white);
    s.oval(b.sub(0.38, 0.32, 0.24, 0.16), {0.8, 0.75, 0.7, 1});
    // The hanging sheet goes on last, over the lower part of the roll.
    s.rect(b.sub(0.15, 0.4, 0.55, 0.55), white, 0.05);
}

void crumple(Sketch& s, const Box& b, const Look& look) {
    (void)look;
    s.poly(b,
           {{0.5, 0.04},
            {0.78, 0.16},
            {0.96, 0.46},
            {0.84, 0.82},
            {0.5, 0.96},
            {0.18, 0.86},
            {0.04, 0.5},
            {0.2, 0.16}},
           {0.96, 0.96, 0.94, 1});
    s.stroke(b, {{0.3, 0.3}, {0.5, 0.5}, {0.72, 0.34}}, 2, {0.75, 0.75, 0.75, 1});
    s.stroke(b, {{0.35, 0.72}, {0.5, 0.5}, {0.68, 0.7}}, 2, {0.75, 0.75, 0.75, 1});
}

void dustbin(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // Parts for a bin that opens: "lid" and "top" are covers alone, and "front" is the body
    // without its dark opening. "whole" has opening, body and lid; a value other than these gives
    // an open bin without a lid.
    const std::string part = textOf(look, "part", "whole");
    if (part == "lid") {
        s.rect(b.sub(0.02, 0.2, 0.96, 0.6), darker(c, 0.85), 0.4);
        s.rect(b.sub(0.42, 0.0, 0.16, 0.3), darker(c, 0.7), 0.4);
        return;
    }
    if (part == "top") {
        s.rect(b.sub(0.04, 0.02, 0.92, 0.12), darker(c, 0.85), 0.4);
        s.rect(b.sub(0.4, 0.0, 0.2, 0.05), darker(c, 0.7), 0.4);
        return;
    }
    if (part != "front")
        s.oval(b.sub(0.06, 0.02, 0.88, 0.16), darker(c, 0.45));
    s.poly(b, {{0.06, 0.1}, {0.94, 0.1}, {0.84, 0.98}, {0.16, 0.98}}, c);
    // The ribs lean inwards like the tapering sides: the one starting at 0.3 ends at 0.33, and the
    // middle one stays upright.
    for (double x : {0.3, 0.5, 0.7}) s.stroke(b, {{x, 0.2}, {x + (0.5 - x) * 0.15, 0.9}}, 2, darker(c, 0.8));
    if (part == "whole")
        s.rect(b.sub(0.04, 0.05, 0.92, 0.1), darker(c, 0.85), 0.4);
}

// The basin's front with its tap: the spout above, the bowl below, the stream's way between them left
// clear.
void sinkFront(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = lighter(look.color, 0.85);
    // The bowl hangs from a straight line at half height; the rim drawn next covers that line.
    s.from(b, 0, 0.5);
    s.to(b, 1, 0.5);
    s.curve(b, 1, 0.85, 0.8, 1, 0.5, 1);
    s.curve(b, 0.2, 1, 0, 0.85, 0, 0.5);
    cairo_close_path(s.cr);
    s.finish(c, true);
    s.rect(b.sub(0, 0.45, 1, 0.08), white, 0.5);
    s.rect(b.sub(0.78, 0.12, 0.07, 0.36), metal, 0.3);
    s.poly(b, {{0.85, 0.12}, {0.85, 0.2}, {0.62, 0.24}, {0.56, 0.3}, {0.56, 0.2}}, metal);
    const double tx = b.x + b.w * 0.38, ty = b.y + b.h * 0.66, r = std::min(b.w, b.h) * 0.08;
    s.circle(tx, ty, r, colorOf(look, "accent", {0.35, 0.6, 0.95, 1}));
    s.rect({tx - r * 1.6, ty - r * 0.3, r * 3.2, r * 0.6}, colorOf(look, "accent", {0.35, 0.6, 0.95, 1}),
           0.5);
}

void cupHolder(Sketch& s, const Box& b, const Look& look) {
    // Two layers for one box. The back is darker and begins at 0.4, the front at 0.55, and both
    // share the same foot, so a cup or brush drawn between them stands inside.
    const bool front = textOf(look, "part") == "front";
    if (!front) {
        s.poly(b, {{0.1, 0.4}, {0.9, 0.4}, {0.82, 0.98}, {0.18, 0.98}}, darker(look.color, 0.7));
        return;
    }
    s.poly(b, {{0.1, 0.55}, {0.9, 0.55}, {0.82, 0.98}, {0.18, 0.98}}, look.color);
    s.rect(b.sub(0.16, 0.7, 0.68, 0.08), lighter(look.color, 0.5), 0.5, false);
}

void toothbrush(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // The box's shape picks the pose: wider than high means held level, anything else means
    // leaning.
    if (b.w > b.h) {
        // Held by its handle on the left, the head on the right.
        s.rect(b.sub(0.02, 0.4, 0.72, 0.22), c, 0.5);
        s.rect(b.sub(0.7, 0.36, 0.28, 0.3), c, 0.4);
        for (double x = 0.73; x < 0.97; x += 0.05) s.rect(b.sub(x, 0.06, 0.035, 0.32), white, 0.3);
        return;
    }
    // Leaning in its cup, the head up and to the right.
    cairo_save(s.cr);
    cairo_translate(s.cr, b.x + b.w * 0.4, b.y + b.h * 0.95);
    // The origin has just been moved to the foot of the brush, so it tips about that point. 0.22
    // radians is about 12.6 degrees clockwise, and negative y runs up along the stick. The restore
    // at the end puts later drawing upright again.
    cairo_rotate(s.cr, 0.22);
    const Box stick{-b.w * 0.1, -b.h * 0.9, b.w * 0.2, b.h * 0.9};
    s.rect(stick, c, 0.5);
    s.rect({-b.w * 0.14, -b.h * 0.92, b.w * 0.28, b.h * 0.2}, c, 0.4);
    for (double y = 0.9; y > 0.74; y -= 0.04)
        s.rect({b.w * 0.14, -b.h * y, b.w * 0.2, b.h * 0.025}, white, 0.3);
    cairo_restore(s.cr);
}

void tube(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.poly(b, {{0.1, 0.98}, {0.9, 0.98}, {0.8, 0.32}, {0.62, 0.22}, {0.38, 0.22}, {0.2, 0.32}}, white);
    s.rect(b.sub(0.05, 0.9, 0.9, 0.08), c, 0.2);
    s.rect(b.sub(0.2, 0.5, 0.6, 0.25), c, 0.2);
}

void tubeCap(Sketch& s, const Box& b, const Look& look) {
    // Placed to match tube in an equal box: the cap spans 0.3 to 0.7 across and reaches down to
    // 0.24, just over the neck at 0.22.
    s.rect(b.sub(0.3, 0.08, 0.4, 0.16), look.color, 0.3);
}

void soap(Sketch& s, const Box& b, const Look& look) {
    // A worn bar is smaller on both sides and loses its bubbles; the gleam is placed relative to
    // the bar, so it shrinks along with it.
    const Box bar = flagOf(look, "worn") ? b.sub(0.14, 0.26, 0.72, 0.5) : b.sub(0.04, 0.14, 0.92, 0.72);
    s.rect(bar, look.color, 0.45);
    s.rect(bar.sub(0.15, 0.15, 0.5, 0.25), lighter(look.color, 0.5), 0.5, false);
    if (!flagOf(look, "worn")) {
        s.circle(b.x + b.w * 0.85, b.y + b.h * 0.12, b.h * 0.1, {1, 1, 1, 0.9});
        s.circle(b.x + b.w * 0.72, b.y + b.h * 0.06, b.h * 0.06, {1, 1, 1, 0.9});
    }
}

void dish(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.02, 0.3, 0.96, 0.65), look.color);
    s.oval(b.sub(0.12, 0.3, 0.76, 0.35), lighter(look.color, 0.4), false);
}

void cup(Sketch& s, const Box& b, const Look& look) {
    // How full the glass is, held between 0 and 1. At 0.02 or less no water is drawn, since only a
    // sliver would show.
    const double level = std::clamp(numberOf(look, "level", 0.7), 0.0, 1.0);
    const Box g = b.sub(0.1, 0.05, 0.8, 0.92);
    s.poly(g, {{0, 0}, {1, 0}, {0.88, 1}, {0.12, 1}}, lighter(look.color, 0.7));
    if (level > 0.02) {
        // The water's surface as a fraction from the top. Level 0.7 gives 0.37, and a full glass
        // still leaves the top 10% free.
        const double top = 1 - level * 0.9;
        // The surface narrows as it sinks, to follow the slanting sides: at 0.37 its left end is
        // at 0.057, just inside the glass wall at about 0.044.
        s.poly(g, {{0.02 + top * 0.1, top}, {0.98 - top * 0.1, top}, {0.88, 0.98}, {0.12, 0.98}},
               {0.45, 0.7, 0.95, 0.85}, false);
    }
    s.stroke(g, {{0.2, 0.1}, {0.26, 0.8}}, std::max(2.0, b.w * 0.06), {1, 1, 1, 0.8});
}

// A band of water with waves on top. "deep" grows the picture by that many pixels above and below the
// band, centred on it: air above, water below, for water that fills a tub down to its floor.
void water(Sketch& s, const Box& whole, const Look& look) {
    // Each step of "phase" turns the waves by 0.6 radians, so pictures with successive phases make
    // a moving surface.
    const double phase = numberOf(look, "phase", 0) * 0.6;
    const double deep = numberOf(look, "deep", 0);
    // The band of waves within the taller picture. With "deep" 20, a picture 100 high has its band
    // from 20 to 80.
    const Box b{whole.x, whole.y + deep, whole.w, whole.h - 2 * deep};
    s.from(b, 0, 0.2);
    const int waves = 8;
    for (int i = 0; i < waves; ++i) {
        const double x0 = b.x + b.w * i / waves, x1 = b.x + b.w * (i + 1) / waves;
        // The ends of each wave stay at 0.2 and only the pull points in between move with the
        // phase, so neighbouring waves always join and the sides of the picture stay level.
        cairo_curve_to(s.cr, x0 + (x1 - x0) * 0.3, b.y + b.h * (0.05 + 0.1 * std::sin(i + phase)),
                       x0 + (x1 - x0) * 0.7, b.y + b.h * (0.35 + 0.1 * std::cos(i + phase)), x1,
                       b.y + b.h * 0.2);
    }
    // The water is filled down to the bottom of the whole picture and not just of the band.
    cairo_line_to(s.cr, whole.right(), whole.bottom());
    cairo_line_to(s.cr, whole.x, whole.bottom());
    cairo_close_path(s.cr);
    s.finish(look.color, false);
    for (int i = 0; i < 5; ++i) {
        const double fx = 0.1 + 0.18 * i + 0.04 * std::sin(phase + i);
        s.stroke(b, {{fx, 0.5}, {fx + 0.06, 0.5}}, 3, lighter(look.color, 0.6));
    }
}

void foam(Sketch& s, const Box& b, const Look& look) {
    Dice rolls{look.seed};
    for (int i = 0; i < 18; ++i) {
        const double r = std::min(b.w, b.h) * (0.08 + 0.1 * rolls.next());
        // The centre is kept one radius away from each side, so no bubble is cut off at the edge
        // of the box.
        const double x = b.x + r + rolls.next() * (b.w - 2 * r), y = b.y + r + rolls.next() * (b.h - 2 * r);
        s.circle(x, y, r, {1, 1, 1, 0.92});
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, {0.85, 0.95, 1, 1}, false);
    }
}

void dirt(Sketch& s, const Box& b, const Look& look) {
    Dice rolls{look.seed};
    for (int i = 0; i < 7; ++i) {
        const double r = std::min(b.w, b.h) * (0.1 + 0.1 * rolls.next());
        // Placed like the bubbles of foam, but flattened to 70% of their height, and translucent
        // so that what lies beneath shows through.
        s.oval({b.x + r + rolls.next() * (b.w - 2 * r) - r, b.y + r + rolls.next() * (b.h - 2 * r) - r * 0.7,
                2 * r, 1.4 * r},
               {0.45, 0.32, 0.22, 0.75}, false);
    }
}

// Two legs stretched out in the bath, toes up at the right.
void legs(Sketch& s, const Box& b, const Look& look) {
    const Rgba skin = look.color;
    for (double y : {0.18, 0.58}) {
        s.rect(b.sub(0.02, y, 0.74, 0.26), skin, 0.5);
        s.oval(b.sub(0.7, y - 0.16, 0.16, 0.46), skin);
        // Four toes, each a little further right and lower than the one before, drawn over the
        // foot.
        for (double t = 0; t < 4; ++t)
            s.circle(b.x + b.w * (0.74 + 0.025 * t), b.y + b.h * (y - 0.15 + 0.02 * t), b.h * 0.035, skin);
    }
}

void hands(Sketch& s, const Box& b, const Look& look) {
    const Rgba skin = look.color;
    for (double x : {0.08, 0.56}) {
        const Box h = b.sub(x, 0.05, 0.36, 0.9);
        s.rect(h.sub(0.1, 0.4, 0.8, 0.6), skin, 0.4);
        // Four fingers, side by side, drawn after the palm.
        for (double f = 0.1; f < 0.8; f += 0.2) s.rect(h.sub(f, 0.05, 0.18, 0.5), skin, 0.5);
        // The thumb goes on the inner side: to the right of the left hand and to the left of the
        // right one, so the two thumbs face each other.
        s.rect(h.sub(x < 0.5 ? 0.8 : -0.1, 0.45, 0.3, 0.18), skin, 0.5);
    }
}

void duck(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.oval(b.sub(0.04, 0.42, 0.84, 0.54), c);
    s.poly(b, {{0.84, 0.5}, {1.0, 0.4}, {0.92, 0.62}}, c);
    // The duck looks to the left. Its head covers the front of the body, and beak and eye come
    // after the head.
    s.circle(b.x + b.w * 0.3, b.y + b.h * 0.34, std::min(b.w, b.h) * 0.26, c);
    s.poly(b, {{0.02, 0.36}, {0.1, 0.3}, {0.12, 0.44}}, {1, 0.5, 0.15, 1});
    s.circle(b.x + b.w * 0.26, b.y + b.h * 0.28, std::min(b.w, b.h) * 0.05, ink, false);
    s.oval(b.sub(0.4, 0.55, 0.3, 0.2), darker(c, 0.9));
}

void pipe(Sketch& s, const Box& b, const Look& look) {
    s.stroke(b, {{0.05, 0.45}, {0.95, 0.45}}, std::max(8.0, b.h * 0.12), metal);
    s.rect(b.sub(0.42, 0.4, 0.16, 0.4), metal, 0.3);
    s.poly(b, {{0.44, 0.78}, {0.56, 0.78}, {0.56, 0.96}, {0.44, 0.9}}, metal);
    for (double x : {0.22, 0.78}) {
        // The left tap is red and the right one blue.
        s.circle(b.x + b.w * x, b.y + b.h * 0.45, b.h * 0.16,
                 x < 0.5 ? Rgba{0.9, 0.3, 0.3, 1} : Rgba{0.3, 0.55, 0.95, 1});
    }
    (void)look;
}

// -- clothes --------------------------------------------------------------------------------------

void hanger(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.5, 0.3}, {0.98, 0.9}, {0.02, 0.9}}, {0, 0, 0, 0}, false);
    // The last point repeats the first, because stroke does not close its line.
    s.stroke(b, {{0.02, 0.9}, {0.5, 0.35}, {0.98, 0.9}, {0.02, 0.9}}, std::max(3.0, b.h * 0.08), look.color);
    // An open hook: the arc starts at the left, goes over the top and stops at the lower right.
    s.arc(b.x + b.w * 0.5, b.y + b.h * 0.2, b.h * 0.15, pi, 2.4 * pi, std::max(2.0, b.h * 0.06), metal);
}

void shirt(Sketch& s, const Box& b, const Look& look) {
    s.poly(b,
           {{0.3, 0.06},
            {0.42, 0.1},
            {0.58, 0.1},
            {0.7, 0.06},
            {0.98, 0.26},
            {0.86, 0.44},
            {0.76, 0.36},
            {0.76, 0.96},
            {0.24, 0.96},
            {0.24, 0.36},
            {0.14, 0.44},
            {0.02, 0.26}},
           look.color);
    // The collar fills the notch between the two neck points of the outline above.
    s.poly(b, {{0.42, 0.1}, {0.58, 0.1}, {0.5, 0.22}}, lighter(look.color, 0.6));
}

void trousers(Sketch& s, const Box& b, const Look& look) {
    s.poly(b,
           {{0.16, 0.04}, {0.84, 0.04}, {0.92, 0.96}, {0.56, 0.96}, {0.5, 0.36}, {0.44, 0.96}, {0.08, 0.96}},
           look.color);
    s.rect(b.sub(0.16, 0.04, 0.68, 0.08), darker(look.color, 0.8), 0.2);
}

void shoes(Sketch& s, const Box& b, const Look& look) {
    for (double x : {0.02, 0.52}) {
        const Box f = b.sub(x, 0.2, 0.46, 0.75);
        // Both shoes are the same shape, with toes to the right, so they read as a pair seen from
        // the side.
        s.poly(f, {{0.05, 0.15}, {0.5, 0.1}, {0.6, 0.45}, {0.95, 0.6}, {0.98, 0.95}, {0.02, 0.95}},
               look.color);
        s.rect(f.sub(0, 0.85, 1, 0.15), lighter(look.color, 0.6), 0.4);
    }
}

void dress(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.32, 0.04}, {0.68, 0.04}, {0.72, 0.36}, {0.98, 0.96}, {0.02, 0.96}, {0.28, 0.36}},
           look.color);
    s.rect(b.sub(0.26, 0.34, 0.48, 0.06), lighter(look.color, 0.6), 0.5);
    s.circle(b.x + b.w * 0.5, b.y + b.h * 0.37, b.w * 0.05, lighter(look.color, 0.7));
}

void cupboardInside(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.02, 0.96, 0.96), look.color, 0.03);
    s.rect(b.sub(0.08, 0.06, 0.84, 0.88), darker(look.color, 0.55), 0.02, false);
    s.rect(b.sub(0.08, 0.08, 0.84, 0.02), metal, 0.5);
    s.rect(b.sub(0.08, 0.72, 0.84, 0.03), look.color, 0.2);
}

void door(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.01, 0.96, 0.98), look.color, 0.04);
    s.rect(b.sub(0.14, 0.06, 0.72, 0.4), lighter(look.color, 0.2), 0.05);
    s.rect(b.sub(0.14, 0.52, 0.72, 0.42), lighter(look.color, 0.2), 0.05);
    s.rect(b.sub(0.08, 0.45, 0.06, 0.1), {0.95, 0.8, 0.3, 1}, 0.4);
}

// The wardrobe's frame: the open left half stays see-through, the right half is a door with a mirror.
void cupboardFront(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0, 0, 1, 0.05), darker(c, 0.85), 0.2);
    s.rect(b.sub(0, 0.95, 1, 0.05), darker(c, 0.85), 0.2);
    // The left post ends at 0.05 and the door begins at 0.47. Between them only the top and bottom
    // rails are painted, which keeps the opening free.
    s.rect(b.sub(0, 0, 0.05, 1), c, 0.1);
    s.rect(b.sub(0.47, 0, 0.53, 1), c, 0.03);
    s.rect(b.sub(0.56, 0.1, 0.36, 0.6), glass, 0.1);
    s.stroke(b, {{0.62, 0.2}, {0.72, 0.12}}, 4, white);
    s.rect(b.sub(0.5, 0.45, 0.03, 0.1), {0.95, 0.8, 0.3, 1}, 0.4);
}

void shoeRack(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.2, 0.96, 0.2), look.color, 0.2);
    s.rect(b.sub(0.02, 0.75, 0.96, 0.2), look.color, 0.2);
    s.rect(b.sub(0.04, 0.2, 0.06, 0.8), darker(look.color), 0.2);
    s.rect(b.sub(0.9, 0.2, 0.06, 0.8), darker(look.color), 0.2);
}

// -- school things --------------------------------------------------------------------------------

void book(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // A box at least as wide as high shows the book lying down with its page edges; a taller one
    // shows its cover with a darker spine on the left.
    if (b.w >= b.h) {
        s.rect(b.sub(0.02, 0.1, 0.96, 0.8), c, 0.15);
        s.rect(b.sub(0.08, 0.3, 0.88, 0.45), {0.98, 0.96, 0.9, 1}, 0.05, false);
        s.stroke(b, {{0.1, 0.52}, {0.94, 0.52}}, 1.5, {0.8, 0.78, 0.7, 1});
    } else {
        s.rect(b.sub(0.04, 0.02, 0.92, 0.96), c, 0.1);
        s.rect(b.sub(0.04, 0.02, 0.2, 0.96), darker(c, 0.8), 0.1);
        s.rect(b.sub(0.36, 0.15, 0.48, 0.18), lighter(c, 0.6), 0.2);
    }
}

void pencil(Sketch& s, const Box& b, const Look& look) {
    const bool flat = b.w >= b.h;
    cairo_save(s.cr);
    cairo_translate(s.cr, b.x, b.y);
    if (!flat) {
        // An upright pencil uses the same drawing as a lying one. The origin moves to the top
        // right corner and the axes take a quarter turn clockwise, so the pencil's length runs
        // downwards and its point faces down.
        cairo_translate(s.cr, b.w, 0);
        cairo_rotate(s.cr, pi / 2);
    }
    // In the turned case the box's height becomes the pencil's length and its width the thickness.
    const Box p{0, 0, flat ? b.w : b.h, flat ? b.h : b.w};
    s.rect(p.sub(0.02, 0.15, 0.1, 0.7), {0.95, 0.6, 0.65, 1}, 0.3);
    s.rect(p.sub(0.1, 0.15, 0.06, 0.7), metal, 0.1);
    s.rect(p.sub(0.16, 0.15, 0.64, 0.7), look.color, 0.1);
    s.poly(p, {{0.8, 0.15}, {0.98, 0.5}, {0.8, 0.85}}, {0.96, 0.85, 0.65, 1});
    s.poly(p, {{0.92, 0.38}, {0.98, 0.5}, {0.92, 0.62}}, ink, false);
    cairo_restore(s.cr);
}

void eraser(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.04, 0.1, 0.92, 0.8), white, 0.25);
    // The coloured sleeve covers the left part of a lying eraser or the upper part of a standing
    // one.
    if (b.w >= b.h)
        s.rect(b.sub(0.04, 0.1, 0.5, 0.8), look.color, 0.25);
    else
        s.rect(b.sub(0.04, 0.1, 0.92, 0.45), look.color, 0.25);
}

void ruler(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.01, 0.05, 0.98, 0.9), look.color, 0.1);
    const bool flat = b.w >= b.h;
    const int n = 12;
    for (int i = 1; i < n; ++i) {
        // Eleven inner marks, and each third one is longer (0.45 against 0.25). They run along
        // whichever side of the box is longer.
        const double f = double(i) / n, len = i % 3 ? 0.25 : 0.45;
        if (flat)
            s.stroke(b, {{f, 0.08}, {f, 0.08 + len}}, 1.5, darker(look.color, 0.45));
        else
            s.stroke(b, {{0.05, f}, {0.05 + len, f}}, 1.5, darker(look.color, 0.45));
    }
}

// -- food and kitchen -----------------------------------------------------------------------------

void jar(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.08, 0.22, 0.84, 0.76), lighter(glass, 0.3), 0.25);
    // The contents have no outline, so they look as if behind the glass. The lid goes on last over
    // the jar's upper edge.
    s.rect(b.sub(0.14, 0.45, 0.72, 0.48), look.color, 0.25, false);
    s.rect(b.sub(0.12, 0.04, 0.76, 0.2), colorOf(look, "accent", {0.9, 0.35, 0.3, 1}), 0.3);
}

void knife(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.2, 0.55, 0.6, 0.43), look.color, 0.4);
    s.poly(b, {{0.25, 0.56}, {0.25, 0.1}, {0.5, 0.02}, {0.75, 0.12}, {0.75, 0.56}}, metal);
}

void plate(Sketch& s, const Box& b, const Look& look) {
    // A box taller than 80% of its width shows the plate face on, with a coloured centre; a
    // flatter one shows it lying down. So 100 by 90 is face on and 100 by 60 is flat.
    const bool wall = b.h > b.w * 0.8;
    const Box p = wall ? b.sub(0.04, 0.04, 0.92, 0.92) : b.sub(0.02, 0.15, 0.96, 0.75);
    s.oval(p, white);
    s.oval(p.sub(0.18, 0.18, 0.64, 0.64), lighter(look.color, 0.75), false);
    if (wall)
        s.oval(p.sub(0.35, 0.35, 0.3, 0.3), look.color, false);
}

void bowl(Sketch& s, const Box& b, const Look& look) {
    // The food is a full oval; the bowl painted after it covers the lower part, leaving a heap
    // above the rim.
    s.oval(b.sub(0.04, 0.05, 0.92, 0.3), colorOf(look, "food", {0.95, 0.82, 0.5, 1}));
    s.from(b, 0.02, 0.2);
    s.curve(b, 0.05, 1.0, 0.95, 1.0, 0.98, 0.2);
    cairo_close_path(s.cr);
    s.finish(look.color, true);
}

void food(Sketch& s, const Box& b, const Look& look) {
    // Any name not listed below draws toast. The look's colour means something different for each:
    // the apple's skin, the cake's icing, the juice, the spread on the toast. Egg and sandwich do
    // not use it.
    const std::string what = textOf(look, "food", "toast");
    if (what == "egg") {
        s.oval(b.sub(0.04, 0.1, 0.92, 0.8), white);
        s.circle(b.x + b.w * 0.5, b.y + b.h * 0.5, std::min(b.w, b.h) * 0.22, {1, 0.75, 0.15, 1});
    } else if (what == "apple") {
        s.circle(b.x + b.w * 0.5, b.y + b.h * 0.56, std::min(b.w, b.h) * 0.4, look.color);
        s.stroke(b, {{0.5, 0.2}, {0.54, 0.04}}, 3, {0.45, 0.3, 0.2, 1});
        s.oval(b.sub(0.55, 0.04, 0.25, 0.14), leaf);
    } else if (what == "sandwich") {
        s.poly(b, {{0.04, 0.9}, {0.5, 0.1}, {0.96, 0.9}}, {0.95, 0.82, 0.55, 1});
        s.poly(b, {{0.14, 0.78}, {0.86, 0.78}, {0.9, 0.88}, {0.1, 0.88}}, leaf, false);
    } else if (what == "cake") {
        s.rect(b.sub(0.08, 0.35, 0.84, 0.6), {0.96, 0.85, 0.6, 1}, 0.15);
        s.rect(b.sub(0.08, 0.3, 0.84, 0.18), look.color, 0.4);
        s.circle(b.x + b.w * 0.5, b.y + b.h * 0.22, std::min(b.w, b.h) * 0.1, {0.9, 0.2, 0.25, 1});
    } else if (what == "juice") {
        s.poly(b, {{0.2, 0.1}, {0.8, 0.1}, {0.72, 0.96}, {0.28, 0.96}}, lighter(glass, 0.2));
        s.poly(b, {{0.23, 0.3}, {0.77, 0.3}, {0.72, 0.94}, {0.28, 0.94}}, look.color, false);
    } else {
        s.rect(b.sub(0.08, 0.1, 0.84, 0.82), {0.85, 0.6, 0.35, 1}, 0.3);
        s.rect(b.sub(0.16, 0.22, 0.68, 0.6), {0.98, 0.88, 0.62, 1}, 0.25, false);
        s.rect(b.sub(0.3, 0.35, 0.4, 0.3), look.color, 0.4, false);
    }
}

// -- outdoors -------------------------------------------------------------------------------------

void cloud(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    const Rgba edge = darker(c, 0.9);
    // First pass: the four puffs, one pixel larger on each side, in the darker tone. The second
    // pass covers them with the plain puffs, which leaves an edge around the whole cloud and none
    // where puffs overlap. Both lists have to stay the same.
    for (const auto& [fx, fy, fr] :
         {std::tuple{0.28, 0.6, 0.26}, {0.5, 0.42, 0.34}, {0.72, 0.58, 0.26}, {0.5, 0.68, 0.26}}) {
        s.oval({b.x + b.w * (fx - fr * 0.5) - 1, b.y + b.h * (fy - fr) - 1, b.w * fr + 2, b.h * fr * 2 + 2},
               edge, false);
    }
    for (const auto& [fx, fy, fr] :
         {std::tuple{0.28, 0.6, 0.26}, {0.5, 0.42, 0.34}, {0.72, 0.58, 0.26}, {0.5, 0.68, 0.26}}) {
        s.oval({b.x + b.w * (fx - fr * 0.5), b.y + b.h * (fy - fr), b.w * fr, b.h * fr * 2}, c, false);
    }
}

void tree(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.42, 0.55, 0.16, 0.45), {0.55, 0.36, 0.22, 1}, 0.2);
    // A pine is two stacked triangles and returns here, so "fruit" affects only round trees.
    if (textOf(look, "variant") == "pine") {
        s.poly(b, {{0.5, 0.0}, {0.9, 0.42}, {0.1, 0.42}}, c);
        s.poly(b, {{0.5, 0.18}, {0.98, 0.72}, {0.02, 0.72}}, c);
        return;
    }
    s.oval(b.sub(0.05, 0.2, 0.5, 0.45), darker(c, 0.9));
    s.oval(b.sub(0.45, 0.2, 0.5, 0.45), darker(c, 0.9));
    s.oval(b.sub(0.15, 0.0, 0.7, 0.5), c);
    Dice rolls{look.seed};
    if (flagOf(look, "fruit")) {
        for (int i = 0; i < 5; ++i)
            s.circle(b.x + b.w * (0.2 + 0.6 * rolls.next()), b.y + b.h * (0.1 + 0.45 * rolls.next()),
                     b.w * 0.05, {0.9, 0.25, 0.2, 1});
    }
}

void bush(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.0, 0.35, 0.5, 0.62), darker(look.color, 0.9));
    s.oval(b.sub(0.5, 0.35, 0.5, 0.62), darker(look.color, 0.9));
    // The middle mass is painted over the two darker side ones, which gives the bush some depth.
    s.oval(b.sub(0.2, 0.1, 0.6, 0.8), look.color);
    if (flagOf(look, "flowers")) {
        Dice rolls{look.seed};
        for (int i = 0; i < 5; ++i)
            s.circle(b.x + b.w * (0.2 + 0.6 * rolls.next()), b.y + b.h * (0.3 + 0.4 * rolls.next()),
                     std::min(b.w, b.h) * 0.06, {1, 0.85, 0.3, 1});
    }
}

void grass(Sketch& s, const Box& b, const Look& look) {
    // One blade for every 14 pixels and at least five, so the blades keep their width in a longer
    // strip.
    const int blades = std::max(5, int(b.w / 14));
    for (int i = 0; i < blades; ++i) {
        const double fx = (i + 0.5) / blades;
        s.poly(b,
               {{fx - 0.5 / blades, 1},
                {fx + (i % 2 ? 0.3 : -0.3) / blades, 0.05 + 0.3 * ((i * 7) % 3) / 3.0},
                {fx + 0.5 / blades, 1}},
               i % 2 ? look.color : darker(look.color, 0.85), false);
    }
}

void flowerpot(Sketch& s, const Box& b, const Look& look) {
    const Rgba pot = colorOf(look, "accent", {0.82, 0.45, 0.3, 1});
    // Stems start at 0.62, just below the top of the pot at 0.6, and the pot painted last covers
    // their feet.
    s.stroke(b, {{0.5, 0.62}, {0.5, 0.25}}, std::max(2.0, b.w * 0.05), darker(leaf));
    s.stroke(b, {{0.5, 0.62}, {0.3, 0.35}}, std::max(2.0, b.w * 0.05), darker(leaf));
    s.stroke(b, {{0.5, 0.62}, {0.72, 0.32}}, std::max(2.0, b.w * 0.05), darker(leaf));
    s.oval(b.sub(0.22, 0.42, 0.22, 0.12), leaf);
    s.oval(b.sub(0.56, 0.44, 0.22, 0.12), leaf);
    for (const Pt& p : {Pt{0.5, 0.2}, Pt{0.3, 0.3}, Pt{0.72, 0.27}}) {
        s.circle(b.x + b.w * p.x, b.y + b.h * p.y, std::min(b.w, b.h) * 0.1, look.color);
        s.circle(b.x + b.w * p.x, b.y + b.h * p.y, std::min(b.w, b.h) * 0.04, {1, 0.9, 0.3, 1}, false);
    }
    s.poly(b, {{0.18, 0.6}, {0.82, 0.6}, {0.72, 0.98}, {0.28, 0.98}}, pot);
    s.rect(b.sub(0.14, 0.58, 0.72, 0.09), lighter(pot, 0.2), 0.2);
}

void house(Sketch& s, const Box& b, const Look& look) {
    const Rgba wall = look.color, roof = colorOf(look, "accent", {0.8, 0.3, 0.25, 1});
    s.rect(b.sub(0.12, 0.42, 0.76, 0.56), wall, 0.03);
    // The roof reaches slightly below the top of the wall, 0.46 against 0.42, so no gap shows
    // between them.
    s.poly(b, {{0.5, 0.04}, {0.98, 0.46}, {0.02, 0.46}}, roof);
    s.rect(b.sub(0.42, 0.66, 0.16, 0.32), darker(wall, 0.6), 0.1);
    s.rect(b.sub(0.18, 0.55, 0.18, 0.16), glass, 0.05);
    s.rect(b.sub(0.64, 0.55, 0.18, 0.16), glass, 0.05);
}

void school(Sketch& s, const Box& b, const Look& look) {
    const Rgba wall = look.color, roof = colorOf(look, "accent", {0.75, 0.28, 0.22, 1});
    s.rect(b.sub(0.04, 0.32, 0.92, 0.66), wall, 0.02);
    s.poly(b, {{0.0, 0.34}, {0.5, 0.1}, {1.0, 0.34}}, roof);
    s.stroke(b, {{0.5, 0.12}, {0.5, 0.0}}, 2, ink);
    s.poly(b, {{0.5, 0.0}, {0.62, 0.03}, {0.5, 0.06}}, {0.95, 0.3, 0.3, 1});
    s.rect(b.sub(0.4, 0.7, 0.2, 0.28), darker(wall, 0.55), 0.1);
    for (double x : {0.1, 0.25, 0.65, 0.8}) s.rect(b.sub(x, 0.56, 0.1, 0.14), glass, 0.05);
    const Box sign = b.sub(0.22, 0.37, 0.56, 0.14);
    s.rect(sign, white, 0.2);
    // The letters take a dark tone of the roof, so they match the building and stand out on the
    // white sign.
    s.text(look.words, sign.sub(0.05, 0.05, 0.9, 0.9), darker(roof, 0.7));
}

void mountain(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.0, 1}, {0.32, 0.05}, {0.62, 1}}, darker(look.color, 0.9));
    s.poly(b, {{0.35, 1}, {0.68, 0.2}, {1.0, 1}}, look.color);
    // Each snow cap shares its highest point with its mountain, so moving a peak means changing
    // both.
    s.poly(b, {{0.24, 0.3}, {0.32, 0.05}, {0.4, 0.3}, {0.32, 0.24}}, white, false);
    s.poly(b, {{0.61, 0.4}, {0.68, 0.2}, {0.75, 0.4}, {0.68, 0.34}}, white, false);
}

void fence(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0, 0.3, 1, 0.14), darker(look.color, 0.9), 0.2);
    s.rect(b.sub(0, 0.64, 1, 0.14), darker(look.color, 0.9), 0.2);
    // The spacing follows the fence's height, at least 18 pixels: 100 pixels high gives a picket
    // every 45, each 31.5 wide.
    const double step = std::max(18.0, b.h * 0.45);
    for (double x = b.x + 4; x < b.right() - step * 0.4; x += step) {
        s.poly({x, b.y, step * 0.7, b.h}, {{0, 0.18}, {0.5, 0.0}, {1, 0.18}, {1, 1}, {0, 1}}, look.color);
    }
}

void busStop(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.44, 0.25, 0.12, 0.75), metal, 0.3);
    // The sign is measured by the width alone, so it stays round at the top of a box of any height
    // while the post takes up the rest.
    s.circle(b.x + b.w * 0.5, b.y + b.w * 0.5, b.w * 0.46, look.color);
    const Box bus{b.x + b.w * 0.22, b.y + b.w * 0.3, b.w * 0.56, b.w * 0.34};
    s.rect(bus, white, 0.2, false);
    s.rect(bus.sub(0.1, 0.15, 0.8, 0.35), look.color, 0.1, false);
}

void shelter(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.08, 0.12, 0.04, 0.86), metal, 0.3);
    s.rect(b.sub(0.88, 0.12, 0.04, 0.86), metal, 0.3);
    // The pane is 60% opaque, so what stands behind the shelter shows through.
    s.rect(b.sub(0.12, 0.14, 0.76, 0.55), {0.8, 0.92, 1, 0.6}, 0.02);
    s.rect(b.sub(0.02, 0.04, 0.96, 0.1), look.color, 0.3);
    s.rect(b.sub(0.2, 0.7, 0.6, 0.07), wood, 0.3);
}

void path(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.35, 0}, {0.65, 0}, {1, 1}, {0, 1}}, look.color, false);
    // Four stones that widen towards the viewer, from about 0.25 of the width at the far end to
    // 0.5 at the near one.
    for (double y = 0.15; y < 1; y += 0.28)
        s.oval(b.sub(0.5 - 0.1 - y * 0.15, y, 0.2 + y * 0.3, 0.14), lighter(look.color, 0.3), false);
}

// A bus seen from its side, facing right: windows in a row, a door and two wheels. "bodyOnly" leaves the
// wheels to turning pictures of their own and takes the body down near the bottom edge, where their
// middles are.
void bus(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    const bool bodyOnly = flagOf(look, "bodyOnly");
    // With "bodyOnly" the body reaches down to 0.94 instead of 0.82, and the door below is
    // lengthened to match.
    s.rect(b.sub(0.02, 0.12, 0.96, bodyOnly ? 0.82 : 0.7), c, 0.12);
    s.rect(b.sub(0.02, 0.56, 0.96, 0.06), colorOf(look, "accent", darker(c, 0.8)), 0, false);
    for (double x = 0.06; x < 0.7; x += 0.15) s.rect(b.sub(x, 0.2, 0.12, 0.26), glass, 0.12);
    s.rect(b.sub(0.78, 0.2, 0.16, 0.3), glass, 0.12);
    s.rect(b.sub(0.66, 0.2, 0.1, bodyOnly ? 0.68 : 0.58), lighter(c, 0.4), 0.1);
    s.circle(b.x + b.w * 0.96, b.y + b.h * 0.68, b.h * 0.04, {1, 0.95, 0.6, 1});
    if (bodyOnly)
        return;
    for (double x : {0.2, 0.8}) {
        s.circle(b.x + b.w * x, b.y + b.h * 0.82, b.h * 0.14, {0.2, 0.2, 0.22, 1});
        s.circle(b.x + b.w * x, b.y + b.h * 0.82, b.h * 0.06, metal);
    }
}

// A slide seen from the front, in two pictures that meet: "part" "top" (the default) is the deck with
// its rails and the start of the chute, from "deck" (a fraction of the height) to the bottom edge;
// "bottom" is the chute's run from the top edge out onto the ground at "end". The chute is "from" pixels
// wide where it starts and "to" where it ends, its middle "at" pixels right of the picture's.
void slide(Sketch& s, const Box& b, const Look& look) {
    const bool top = textOf(look, "part") != "bottom";
    const Rgba c = look.color;
    const double mid = b.x + b.w / 2 + numberOf(look, "at", 0);
    // Halved here, so from now on they are distances from the middle line to each side. For the
    // two pictures to meet, the lower one's "from" has to equal the upper one's "to", and their
    // middles have to agree.
    const double from = numberOf(look, "from", b.w * 0.3) / 2, to = numberOf(look, "to", b.w * 0.6) / 2;
    // The chute's start and end heights. The upper picture always ends at its bottom edge and the
    // lower one always starts at its top edge, which is where they join.
    const double y0 = b.y + b.h * (top ? numberOf(look, "deck", 0.6) : 0.0);
    const double y1 = b.y + b.h * (top ? 1.0 : numberOf(look, "end", 0.7));
    const double post = std::max(4.0, b.w * 0.03);
    if (top) {
        // The rails stand on the deck either side of the chute's mouth, joined by a bar.
        const double railTop = b.y + b.h * 0.06;
        // Mirrors the part about the middle line: -1 is the left side, 1 the right.
        for (double side : {-1.0, 1.0}) {
            s.rect({mid + side * (from + post) - post / 2, railTop, post, y0 - railTop + post}, metal, 0.3);
        }
        s.rect({mid - from - post * 1.5, railTop, 2 * from + post * 3, post}, metal, 0.3);
        s.rect({mid - from - post * 1.5, railTop + (y0 - railTop) * 0.45, 2 * from + post * 3, post * 0.8},
               metal, 0.3);
    } else {
        // The legs under the deck stand on the ground beside the chute's run.
        for (double side : {-1.0, 1.0}) {
            s.rect({mid + side * (from + post * 2) - post / 2, b.y, post, y1 - b.y}, metal, 0.3);
        }
    }
    // The chute's outline, or a strip of that share of its width along its middle.
    auto chute = [&](double share) {
        // Four corners of a shape that widens evenly. A share of 1 gives the whole chute; 0.2
        // gives the light strip along its middle.
        cairo_move_to(s.cr, mid - from * share, y0);
        cairo_line_to(s.cr, mid + from * share, y0);
        cairo_line_to(s.cr, mid + to * share, y1);
        cairo_line_to(s.cr, mid - to * share, y1);
        cairo_close_path(s.cr);
    };
    chute(1);
    // No outline here: it would also run across the edge where the two pictures join. The loop
    // below draws a rim along the two sides only.
    s.finish(c, false);
    const Rgba rim = darker(c, 0.75);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(s.cr, mid + side * from, y0);
        cairo_line_to(s.cr, mid + side * to, y1);
        s.set(rim);
        cairo_set_line_width(s.cr, post * 1.5);
        cairo_stroke(s.cr);
    }
    chute(0.2);
    s.finish(lighter(c, 0.3), false);
    if (top) {
        // The front of the deck goes on last, across the chute's upper edge and the feet of the
        // rails.
        s.rect({mid - from - post * 2, y0 - post, 2 * from + post * 4, post * 2},
               colorOf(look, "accent", {0.3, 0.6, 0.95, 1}), 0.3);
    } else {
        s.rect({mid - to - post, y1 - post, 2 * to + post * 2, post * 3}, rim, 0.4);
    }
}

void swing(Sketch& s, const Box& b, const Look& look) {
    // The frame comes from the shared drawShape and not from a routine of this table; the two
    // seats are hung inside it.
    drawShape(s.cr, "frame", b.x, b.y, b.w, b.h, look.color);
    for (double x : {0.3, 0.62}) {
        s.stroke(b, {{x, 0.04}, {x, 0.7}}, 2, darker(look.color, 0.6));
        s.stroke(b, {{x + 0.1, 0.04}, {x + 0.1, 0.7}}, 2, darker(look.color, 0.6));
        // The seat reaches 0.02 beyond each of its two ropes, which stand 0.1 apart, and covers
        // their lower ends.
        s.rect(b.sub(x - 0.02, 0.68, 0.14, 0.05), colorOf(look, "accent", {0.95, 0.45, 0.3, 1}), 0.3);
    }
}

void trampoline(Sketch& s, const Box& b, const Look& look) {
    // How far the mat is pressed down. At 1 it sits at 0.37 instead of 0.29 and is 0.30 high
    // instead of 0.22; the ring and legs do not move.
    const double dip = numberOf(look, "dip", 0);
    for (double x : {0.1, 0.5, 0.86}) s.rect(b.sub(x, 0.45, 0.04, 0.55), metal, 0.3);
    s.oval(b.sub(0.02, 0.25, 0.96, 0.3), colorOf(look, "accent", {0.3, 0.6, 0.95, 1}));
    s.oval(b.sub(0.08, 0.29 + dip * 0.08, 0.84, 0.22 + dip * 0.08), darker(look.color, 0.5), false);
}

void seesaw(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.42, 0.98}, {0.5, 0.5}, {0.58, 0.98}}, metal);
    s.rect(b.sub(0.02, 0.4, 0.96, 0.12), look.color, 0.4);
    s.rect(b.sub(0.08, 0.22, 0.04, 0.2), darker(look.color), 0.3);
    s.rect(b.sub(0.88, 0.22, 0.04, 0.2), darker(look.color), 0.3);
}

// The stand a seesaw's plank turns on: an A-frame in the lower half, under the pivot at the centre.
void stand(Sketch& s, const Box& b, const Look& look) {
    // The tip is at 0.48, just above the centre of the box, so a plank centred in an equal box
    // rests on it.
    s.poly(b, {{0.5, 0.48}, {0.92, 0.96}, {0.08, 0.96}}, look.color);
    s.rect(b.sub(0.02, 0.92, 0.96, 0.08), darker(look.color, 0.8), 0.3);
}

// A plain shape a child names: "variant" circle, triangle, square or star.
void shape(Sketch& s, const Box& b, const Look& look) {
    // Any name not tested below draws the oval, which is a circle only in a square box.
    const std::string variant = textOf(look, "variant", "circle");
    const Box f = b.sub(0.06, 0.06, 0.88, 0.88);
    if (variant == "triangle") {
        s.poly(f, {{0.5, 0.02}, {0.98, 0.96}, {0.02, 0.96}}, look.color);
    } else if (variant == "square") {
        s.rect(f.sub(0.06, 0.06, 0.88, 0.88), look.color, 0.08);
    } else if (variant == "star") {
        s.starPath(f);
        s.finish(look.color, true);
    } else {
        s.oval(f, look.color);
    }
}

// A board across the middle of the picture; "bar" is its thickness in pixels.
void plank(Sketch& s, const Box& b, const Look& look) {
    // Never thicker than the picture. A bar of 30 in a picture 100 high lies from 35 to 65, so its
    // middle stays on the centre line.
    const double bar = std::min(b.h, numberOf(look, "bar", b.h * 0.6));
    s.rect({b.x, b.y + (b.h - bar) / 2, b.w, bar}, look.color, 0.4);
}

void springHorse(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.2, 0.9, 0.6, 0.1), {0.5, 0.5, 0.55, 1}, 0.3);
    // Five coils of the spring. The body painted next covers the top of the first, so the horse
    // seems to sit on it.
    for (double y = 0.62; y < 0.9; y += 0.06) s.rect(b.sub(0.4, y, 0.2, 0.035), metal, 0.5);
    s.oval(b.sub(0.12, 0.36, 0.66, 0.3), c);
    s.rect(b.sub(0.62, 0.1, 0.16, 0.36), c, 0.4);
    s.oval(b.sub(0.6, 0.04, 0.36, 0.18), c);
    s.rect(b.sub(0.56, 0.06, 0.08, 0.3), darker(c, 0.6), 0.4);
    s.circle(b.x + b.w * 0.8, b.y + b.h * 0.1, b.w * 0.025, ink, false);
    s.poly(b, {{0.14, 0.42}, {0.02, 0.62}, {0.1, 0.64}}, darker(c, 0.6));
    s.rect(b.sub(0.34, 0.3, 0.2, 0.08), {0.9, 0.3, 0.3, 1}, 0.3);
}

void ball(Sketch& s, const Box& b, const Look& look) {
    const double r = std::min(b.w, b.h) * 0.46, cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const Rgba colors[] = {look.color, white, colorOf(look, "accent", {0.3, 0.55, 0.95, 1}), white};
    for (int i = 0; i < 4; ++i) {
        // Starting at the centre turns the arc into a wedge. The quarters go clockwise from the
        // lower right and alternate between a colour and white.
        cairo_move_to(s.cr, cx, cy);
        cairo_arc(s.cr, cx, cy, r, i * pi / 2, (i + 1) * pi / 2);
        cairo_close_path(s.cr);
        s.finish(colors[i], false);
    }
    s.circle(cx, cy, r, {0, 0, 0, 0});
    s.circle(cx - r * 0.35, cy - r * 0.35, r * 0.15, {1, 1, 1, 0.8}, false);
}

void balloon(Sketch& s, const Box& b, const Look& look) {
    // The string starts at 0.62, where the balloon ends, and the knot drawn last covers the join.
    s.stroke(b, {{0.5, 0.62}, {0.45, 0.8}, {0.55, 1.0}}, 2, ink);
    s.oval(b.sub(0.08, 0.02, 0.84, 0.6), look.color);
    s.poly(b, {{0.45, 0.66}, {0.5, 0.6}, {0.55, 0.66}}, look.color);
    s.oval(b.sub(0.25, 0.1, 0.15, 0.12), {1, 1, 1, 0.6}, false);
}

void dice(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.04, 0.04, 0.92, 0.92), white, 0.2);
    const int n = int(numberOf(look, "pips", 1));
    // Dot positions for one to six, as fractions of the box. The entry at index n - 1 has n
    // points.
    static const std::vector<std::vector<Pt>> faces = {
        {{0.5, 0.5}},
        {{0.28, 0.28}, {0.72, 0.72}},
        {{0.28, 0.28}, {0.5, 0.5}, {0.72, 0.72}},
        {{0.28, 0.28}, {0.72, 0.28}, {0.28, 0.72}, {0.72, 0.72}},
        {{0.28, 0.28}, {0.72, 0.28}, {0.5, 0.5}, {0.28, 0.72}, {0.72, 0.72}},
        {{0.28, 0.25}, {0.72, 0.25}, {0.28, 0.5}, {0.72, 0.5}, {0.28, 0.75}, {0.72, 0.75}}};
    // A number outside 1 to 6 shows the nearest face instead of reading past the table.
    for (const Pt& p : faces[std::clamp(n, 1, 6) - 1])
        s.circle(b.x + b.w * p.x, b.y + b.h * p.y, b.w * 0.08, look.color, false);
}

// A card that shows its number or word large, as the learning games do.
void card(Sketch& s, const Box& b, const Look& look) {
    const bool glow = flagOf(look, "glow");
    s.rect(b.sub(0.03, 0.03, 0.94, 0.94), glow ? Rgba{1, 0.92, 0.4, 1} : white, 0.12);
    s.rect(b.sub(0.09, 0.09, 0.82, 0.82), lighter(look.color, 0.6), 0.1, false);
    const std::string thing = textOf(look, "thing");
    if (!thing.empty()) {
        // The thing on the card gets the card's colour, words and seed but an empty style, so keys
        // such as "glow" or "thing" stay with the card. It also ends the recursion: a card shown
        // on a card has no "thing" of its own.
        Look inner = look;
        inner.style = Json::object();
        inner.color = look.color;
        // An unknown name draws nothing and leaves the middle empty; the card is still completed.
        // The words come afterwards and lie over the thing.
        drawThing(s.cr, thing, b.sub(0.2, 0.2, 0.6, 0.6), inner, s.words);
    }
    s.text(look.words, b.sub(0.12, 0.16, 0.76, 0.68), darker(look.color, 0.55));
}

// A splash of paint in the swatch's colour.
void swatch(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.03, 0.08, 0.94, 0.84), look.color, 0.5);
    s.oval(b.sub(0.12, 0.2, 0.25, 0.25), lighter(look.color, 0.4), false);
}

// A word written large in its colour, with a light edge so it reads on any background.
void word(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.04, 0.96, 0.92), {1, 1, 1, 0.9}, 0.4);
    s.text(look.words, b.sub(0.06, 0.08, 0.88, 0.84), look.color);
}

void animal(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    // Everything below is a multiple of this radius around one centre, so the face keeps its
    // proportions in any box. The centre sits at 56% of the height to leave more room above for
    // ears.
    const double r = std::min(b.w, b.h) * 0.36, cx = b.x + b.w / 2, cy = b.y + b.h * 0.56;
    // "long" or "pointy"; any other value gives round ears. They are painted before the head,
    // which covers their lower ends.
    const std::string ears = textOf(look, "ears", "round");
    if (ears == "long") {
        s.oval({cx - r * 0.7, cy - r * 2, r * 0.5, r * 1.3}, c);
        s.oval({cx + r * 0.2, cy - r * 2, r * 0.5, r * 1.3}, c);
    } else if (ears == "pointy") {
        s.poly({cx - r, cy - r * 1.5, 2 * r, r}, {{0.05, 1}, {0.15, 0}, {0.45, 0.9}}, c);
        s.poly({cx - r, cy - r * 1.5, 2 * r, r}, {{0.55, 0.9}, {0.85, 0}, {0.95, 1}}, c);
    } else {
        s.circle(cx - r * 0.75, cy - r * 0.75, r * 0.4, c);
        s.circle(cx + r * 0.75, cy - r * 0.75, r * 0.4, c);
    }
    s.circle(cx, cy, r, c);
    s.oval({cx - r * 0.5, cy + r * 0.05, r, r * 0.7}, lighter(c, 0.6), false);
    s.circle(cx - r * 0.38, cy - r * 0.2, r * 0.13, ink, false);
    s.circle(cx + r * 0.38, cy - r * 0.2, r * 0.13, ink, false);
    s.circle(cx, cy + r * 0.25, r * 0.14, darker(c, 0.4), false);
}

void bucket(Sketch& s, const Box& b, const Look& look) {
    // The handle arches over the top, a little less than a half circle.
    s.arc(b.x + b.w / 2, b.y + b.h * 0.3, b.w * 0.35, pi * 1.05, pi * 1.95, 3, metal);
    s.poly(b, {{0.04, 0.3}, {0.96, 0.3}, {0.86, 0.98}, {0.14, 0.98}}, look.color);
    s.oval(b.sub(0.04, 0.24, 0.92, 0.12), darker(look.color, 0.7));
}

void machine(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.05, 0.96, 0.9), look.color, 0.12);
    for (double x : {0.12, 0.58}) s.rect(b.sub(x, 0.2, 0.3, 0.4), white, 0.1);
    s.circle(b.x + b.w * 0.5, b.y + b.h * 0.4, b.h * 0.08, {0.95, 0.8, 0.3, 1});
    s.rect(b.sub(0.1, 0.75, 0.8, 0.1), darker(look.color, 0.6), 0.4);
}

void knob(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.3, 0.96, 0.4), look.color, 0.5);
    s.oval(b.sub(0.3, 0.08, 0.4, 0.84), lighter(look.color, 0.2));
}

void tray(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.1, 0.96, 0.84), look.color, 0.15);
    s.rect(b.sub(0.08, 0.2, 0.84, 0.64), lighter(look.color, 0.5), 0.1, false);
}

void stamp(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.3, 0.0, 0.4, 0.22), look.color);
    s.rect(b.sub(0.42, 0.18, 0.16, 0.4), darker(look.color, 0.8), 0.2);
    s.rect(b.sub(0.06, 0.56, 0.88, 0.3), wood, 0.2);
    // The inked face is at the bottom, below the wooden block.
    s.rect(b.sub(0.1, 0.86, 0.8, 0.12), {0.85, 0.2, 0.25, 1}, 0.2);
}

void tick(Sketch& s, const Box& b, const Look& look) {
    s.circle(b.x + b.w / 2, b.y + b.h / 2, std::min(b.w, b.h) * 0.44, {0, 0, 0, 0});
    s.arc(b.x + b.w / 2, b.y + b.h / 2, std::min(b.w, b.h) * 0.42, 0, 2 * pi, std::max(3.0, b.w * 0.06),
          look.color);
    // The tick is a single bent line with rounded ends, drawn across the ring.
    s.stroke(b, {{0.28, 0.52}, {0.44, 0.68}, {0.74, 0.32}}, std::max(4.0, b.w * 0.1), look.color);
}

void sun(Sketch& s, const Box& b, const Look& look) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) * 0.3;
    for (int i = 0; i < 10; ++i) {
        // Ten rays, 36 degrees apart. With the radius at 0.3 of the shorter side they run from
        // 0.36 to 0.48 of it, which keeps them close to the box's edge.
        const double a = i * pi / 5;
        // The unit frame lets the points be given directly in pixels.
        s.stroke({0, 0, 1, 1},
                 {{cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2},
                  {cx + std::cos(a) * r * 1.6, cy + std::sin(a) * r * 1.6}},
                 std::max(2.0, r * 0.2), darker(look.color, 0.95));
    }
    s.circle(cx, cy, r, look.color);
    s.circle(cx - r * 0.35, cy - r * 0.15, r * 0.1, ink, false);
    s.circle(cx + r * 0.35, cy - r * 0.15, r * 0.1, ink, false);
    s.arc(cx, cy + r * 0.05, r * 0.45, 0.3, pi - 0.3, std::max(1.5, r * 0.08), ink);
}

// A sign or plaque with the words the world puts on it.
void sign(Sketch& s, const Box& b, const Look& look) {
    // "banner" and "board" have their own shapes; any other value gives the plain plaque.
    const std::string shape = textOf(look, "variant", "plaque");
    const Rgba c = look.color;
    if (shape == "banner") {
        // The ribbon's ends have a notch at their outer side. The cloth painted last covers their
        // inner edges.
        s.poly(b, {{0, 0.15}, {0.1, 0.15}, {0.1, 0.85}, {0, 0.85}, {0.05, 0.5}}, darker(c, 0.8));
        s.poly(b, {{1, 0.15}, {0.9, 0.15}, {0.9, 0.85}, {1, 0.85}, {0.95, 0.5}}, darker(c, 0.8));
        s.rect(b.sub(0.07, 0.04, 0.86, 0.84), c, 0.15);
    } else if (shape == "board") {
        s.rect(b.sub(0.02, 0.04, 0.96, 0.92), c, 0.12);
        s.rect(b.sub(0.05, 0.1, 0.9, 0.8), lighter(c, 0.35), 0.1, false);
        for (const Pt& p : {Pt{0.06, 0.14}, Pt{0.94, 0.14}, Pt{0.06, 0.86}, Pt{0.94, 0.86}})
            s.circle(b.x + b.w * p.x, b.y + b.h * p.y, std::min(b.w, b.h) * 0.03, darker(c), false);
    } else {
        s.rect(b.sub(0.02, 0.06, 0.96, 0.88), c, 0.3);
    }
    if (!look.words.empty())
        s.text(look.words, b.sub(0.1, 0.12, 0.8, 0.76), textColorOn(c));
}

// -- buttons ---------------------------------------------------------------------------------------

void houseSymbol(Sketch& s, const Box& f, const Rgba& c) {
    s.poly(f, {{0.5, 0.08}, {0.94, 0.5}, {0.8, 0.5}, {0.8, 0.92}, {0.2, 0.92}, {0.2, 0.5}, {0.06, 0.5}}, c,
           false);
    // A translucent black, so the door shows as a darker shade of whatever colour the symbol has.
    s.rect(f.sub(0.42, 0.62, 0.16, 0.3), {0, 0, 0, 0.22}, 0.2, false);
}

void symbol(Sketch& s, const std::string& name, const Box& f, const Rgba& c) {
    // The stroke width is 10% of the frame and at least 2.5 pixels, so small symbols stay
    // readable.
    const double w = std::max(2.5, f.w * 0.1);
    if (name == "house") {
        houseSymbol(s, f, c);
    } else if (name == "next" || name == "back") {
        const bool right = name == "next";
        // One arrow serves both directions: for "back" the positions are mirrored, so the tip at
        // 0.92 moves to 0.08.
        auto x = [&](double v) { return right ? v : 1 - v; };
        s.poly(f,
               {{x(0.1), 0.38},
                {x(0.52), 0.38},
                {x(0.52), 0.14},
                {x(0.92), 0.5},
                {x(0.52), 0.86},
                {x(0.52), 0.62},
                {x(0.1), 0.62}},
               c, false);
    } else if (name == "play") {
        s.poly(f, {{0.3, 0.12}, {0.86, 0.5}, {0.3, 0.88}}, c, false);
    } else if (name == "globe") {
        const double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = std::min(f.w, f.h) * 0.42;
        s.arc(cx, cy, r, 0, 2 * pi, w, c);
        cairo_save(s.cr);
        cairo_translate(s.cr, cx, cy);
        // Squeezes a circle sideways into a meridian. arc strokes while the squeeze is active, so
        // the line narrows too; the 1.6 makes up for it, leaving about 0.72 of the normal width at
        // the sides.
        cairo_scale(s.cr, 0.45, 1);
        s.arc(0, 0, r, 0, 2 * pi, w * 1.6, c);
        cairo_restore(s.cr);
        s.stroke(f, {{0.08, 0.5}, {0.92, 0.5}}, w, c);
        s.stroke(f, {{0.5, 0.08}, {0.5, 0.92}}, w, c);
    } else if (name == "speaker" || name == "speaker-off") {
        s.poly(f, {{0.1, 0.36}, {0.3, 0.36}, {0.52, 0.14}, {0.52, 0.86}, {0.3, 0.64}, {0.1, 0.64}}, c, false);
        if (name == "speaker") {
            // Sound waves: two arcs opening to the right around the speaker's mouth.
            s.arc(f.x + f.w * 0.52, f.y + f.h * 0.5, f.w * 0.2, -0.8, 0.8, w, c);
            s.arc(f.x + f.w * 0.52, f.y + f.h * 0.5, f.w * 0.36, -0.8, 0.8, w, c);
        } else {
            s.stroke(f, {{0.64, 0.34}, {0.92, 0.66}}, w, c);
            s.stroke(f, {{0.64, 0.66}, {0.92, 0.34}}, w, c);
        }
    } else if (name == "note" || name == "note-off") {
        s.oval(f.sub(0.16, 0.62, 0.3, 0.24), c, false);
        s.oval(f.sub(0.56, 0.54, 0.3, 0.24), c, false);
        s.stroke(f, {{0.44, 0.74}, {0.44, 0.18}, {0.84, 0.1}, {0.84, 0.66}}, w, c);
        s.stroke(f, {{0.44, 0.3}, {0.84, 0.22}}, w * 1.4, c);
        // The "off" form is the same note with a stroke across it.
        if (name == "note-off")
            s.stroke(f, {{0.08, 0.1}, {0.92, 0.92}}, w * 1.2, c);
    } else if (name == "share") {
        const Pt a{0.74, 0.2}, b{0.26, 0.5}, d{0.74, 0.8};
        // The lines come first so that the three dots cover their ends.
        s.stroke(f, {a, b, d}, w, c);
        for (const Pt& p : {a, b, d}) s.circle(f.x + f.w * p.x, f.y + f.h * p.y, f.w * 0.13, c, false);
    } else if (name == "bars") {
        for (double y : {0.22, 0.5, 0.78}) s.stroke(f, {{0.14, y}, {0.86, y}}, w * 1.3, c);
    } else if (name == "close") {
        s.stroke(f, {{0.2, 0.2}, {0.8, 0.8}}, w * 1.4, c);
        s.stroke(f, {{0.8, 0.2}, {0.2, 0.8}}, w * 1.4, c);
    } else if (name == "reset") {
        const double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = std::min(f.w, f.h) * 0.36;
        // Runs clockwise from -63 to 252 degrees and leaves a gap of 45 degrees near the top,
        // where the arrowhead is placed beside the arc's start.
        s.arc(cx, cy, r, -pi * 0.35, pi * 1.4, w * 1.2, c);
        s.poly({cx + r * 0.2, cy - r * 1.45, r * 1.1, r * 1.1}, {{0, 0}, {1, 0.5}, {0.1, 1}}, c, false);
    }
}

// A round button carrying a symbol, as children's apps draw them.
void button(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    const Box disc = b.sub(0.04, 0.04, 0.92, 0.92);
    // A darker disc a little lower down; its visible lower rim makes the button look thick.
    s.oval({disc.x, disc.y + disc.h * 0.04, disc.w, disc.h}, darker(c, 0.6), false);
    s.oval({disc.x, disc.y, disc.w, disc.h * 0.96}, c);
    s.oval(disc.sub(0.16, 0.06, 0.68, 0.36), {1, 1, 1, 0.22}, false);
    const std::string name = textOf(look, "symbol");
    // Words without a symbol take the middle of the disc.
    if (!look.words.empty() && name.empty()) {
        s.text(look.words, disc.sub(0.14, 0.3, 0.72, 0.4), white);
        return;
    }
    // With words as well, the symbol becomes smaller and moves up so that the label fits below it.
    // A symbol name that is not known leaves the disc empty there.
    const Box f = look.words.empty() ? disc.sub(0.24, 0.22, 0.52, 0.52) : disc.sub(0.3, 0.12, 0.44, 0.44);
    symbol(s, name, f, white);
    if (!look.words.empty())
        s.text(look.words, disc.sub(0.16, 0.58, 0.68, 0.24), white);
}

// A rounded pill button; the game writes its label on it.
void pill(Sketch& s, const Box& b, const Look& look) {
    // Margins are in pixels, so the dark lower edge stays 3 pixels deep whatever the size of the
    // pill.
    s.rect({b.x + 2, b.y + 5, b.w - 4, b.h - 7}, darker(look.color, 0.6), 0.5, false);
    s.rect({b.x + 2, b.y + 2, b.w - 4, b.h - 7}, look.color, 0.5);
    s.rect({b.x + b.w * 0.1, b.y + 6, b.w * 0.8, b.h * 0.25}, {1, 1, 1, 0.25}, 0.5, false);
}

void panel(Sketch& s, const Box& b, const Look& look) {
    const Rgba c = look.color;
    s.rect(b.sub(0.01, 0.01, 0.98, 0.98), colorOf(look, "accent", darker(c, 0.75)), 0.08);
    // The border is simply the larger rectangle behind this one, so its width follows the panel's
    // size.
    s.rect(b.sub(0.035, 0.035, 0.93, 0.93), c, 0.06, false);
    for (const Pt& p : {Pt{0.06, 0.06}, Pt{0.94, 0.06}, Pt{0.06, 0.94}, Pt{0.94, 0.94}})
        s.circle(b.x + b.w * p.x, b.y + b.h * p.y, std::min(b.w, b.h) * 0.02, {1, 0.85, 0.3, 1});
}

// A language button: the country's flag in a rounded card.
void flag(Sketch& s, const Box& b, const Look& look) {
    const std::string code = textOf(look, "flag");
    const Box card = b.sub(0.04, 0.14, 0.92, 0.72);
    s.rect({card.x, card.y + 6, card.w, card.h}, {0, 0, 0, 0.25}, 0.12, false);
    // The bands are plain rectangles and are cut to the card's rounded corners by the clip. The
    // restore further down removes it again; otherwise the card's edge line would lose its outer
    // half.
    cairo_save(s.cr);
    s.rectPath(card, 0.12);
    cairo_clip(s.cr);
    // Splits the card into equal strips, side by side or one below the other. Each is 1% longer
    // than its share so that no hairline shows between neighbours; the next strip covers the
    // excess, and the clip cuts off the last one's.
    auto bands = [&](bool vertical, std::initializer_list<Rgba> colors) {
        const double n = double(colors.size());
        int i = 0;
        for (const Rgba& c : colors) {
            s.rect(vertical ? card.sub(i / n, 0, 1 / n + 0.01, 1) : card.sub(0, i / n, 1, 1 / n + 0.01), c, 0,
                   false);
            ++i;
        }
    };
    const Rgba red{0.85, 0.15, 0.18, 1}, blue{0.1, 0.25, 0.6, 1}, yellow{1, 0.8, 0.1, 1};
    const Rgba green{0.1, 0.55, 0.3, 1};
    if (code == "fr") {
        bands(true, {blue, white, red});
    } else if (code == "de") {
        bands(false, {ink, red, yellow});
    } else if (code == "es") {
        // Yellow is listed twice, so the middle band takes half of the height and the red ones a
        // quarter each.
        bands(false, {red, yellow, yellow, red});
    } else if (code == "ru") {
        bands(false, {white, blue, red});
    } else if (code == "nl") {
        bands(false, {red, white, blue});
    } else if (code == "jp") {
        bands(false, {white});
        s.circle(card.x + card.w / 2, card.y + card.h / 2, card.h * 0.28, red, false);
    } else if (code == "kr") {
        bands(false, {white});
        const double cx = card.x + card.w / 2, cy = card.y + card.h / 2, r = card.h * 0.26;
        // Moving to the arc's start first keeps the path free of stray lines. The lower half is
        // filled blue and the upper half red.
        cairo_move_to(s.cr, cx + r, cy);
        cairo_arc(s.cr, cx, cy, r, 0, pi);
        s.finish(blue, false);
        cairo_move_to(s.cr, cx - r, cy);
        cairo_arc(s.cr, cx, cy, r, pi, 2 * pi);
        s.finish(red, false);
        for (const Pt& p : {Pt{0.15, 0.2}, Pt{0.85, 0.2}, Pt{0.15, 0.8}, Pt{0.85, 0.8}})
            s.rect(card.sub(p.x - 0.06, p.y - 0.08, 0.12, 0.16), ink, 0.1, false);
    } else if (code == "cn") {
        bands(false, {red});
        s.starPath(card.sub(0.08, 0.12, 0.24, 0.36));
        s.finish(yellow, false);
    } else if (code == "ar") {
        bands(false, {green});
        s.rect(card.sub(0.2, 0.6, 0.6, 0.06), white, 0.5, false);
        s.arc(card.x + card.w * 0.5, card.y + card.h * 0.36, card.h * 0.16, pi * 0.1, pi * 0.9, 4, white);
    } else if (code == "in") {
        bands(false, {{1, 0.6, 0.2, 1}, white, green});
        s.arc(card.x + card.w / 2, card.y + card.h / 2, card.h * 0.12, 0, 2 * pi, 2.5, blue);
    } else if (code == "gb") {
        bands(false, {blue});
        // The order makes the pattern: white diagonals, red ones on top, then the white upright
        // cross and the narrower red one. Rounded line ends fall outside the card and are clipped.
        s.stroke(card, {{0, 0}, {1, 1}}, card.h * 0.14, white);
        s.stroke(card, {{1, 0}, {0, 1}}, card.h * 0.14, white);
        s.stroke(card, {{0, 0}, {1, 1}}, card.h * 0.05, red);
        s.stroke(card, {{1, 0}, {0, 1}}, card.h * 0.05, red);
        s.stroke(card, {{0.5, 0}, {0.5, 1}}, card.h * 0.24, white);
        s.stroke(card, {{0, 0.5}, {1, 0.5}}, card.h * 0.24, white);
        s.stroke(card, {{0.5, 0}, {0.5, 1}}, card.h * 0.13, red);
        s.stroke(card, {{0, 0.5}, {1, 0.5}}, card.h * 0.13, red);
    } else {
        // An unknown code gives a plain card in the look's colour.
        bands(false, {look.color});
    }
    cairo_restore(s.cr);
    s.rectPath(card, 0.12);
    s.set(darker(look.color, 0.6));
    cairo_set_line_width(s.cr, s.line * 1.5);
    cairo_stroke(s.cr);
}

// -- children ---------------------------------------------------------------------------------------

// A child's head seen from the front, in the box: face, ears, hair of its own colour, eyes and a smile.
void face(Sketch& s, const Box& b, const Look& look, bool girl) {
    const Rgba skin = colorOf(look, "skin", {0.95, 0.78, 0.6, 1});
    const Rgba hair = colorOf(look, "hair", {0.3, 0.2, 0.15, 1});
    // The side bunches come before ears and head, so they lie behind the face.
    if (girl) {
        s.oval(b.sub(0.02, 0.35, 0.26, 0.3), hair);
        s.oval(b.sub(0.72, 0.35, 0.26, 0.3), hair);
    }
    s.oval(b.sub(0.1, 0.42, 0.14, 0.18), skin);
    s.oval(b.sub(0.76, 0.42, 0.14, 0.18), skin);
    s.oval(b.sub(0.16, 0.14, 0.68, 0.8), skin);
    // The fringe: a cap over the top of the head with a wavy edge.
    s.from(b, 0.16, 0.5);
    // Over the top of the head from left to right, then back in two waves for the edge of the
    // fringe and a last one to the starting point. Closing the path gives one solid cap.
    s.curve(b, 0.1, 0.05, 0.9, 0.05, 0.84, 0.5);
    s.curve(b, 0.78, 0.32, 0.62, 0.36, 0.56, 0.3);
    s.curve(b, 0.48, 0.38, 0.3, 0.32, 0.16, 0.5);
    cairo_close_path(s.cr);
    s.finish(hair, true);
    for (double x : {0.38, 0.62}) {
        s.oval(b.sub(x - 0.06, 0.5, 0.12, 0.14), white);
        s.circle(b.x + b.w * x, b.y + b.h * 0.575, b.w * 0.045, ink, false);
        // The small white spot sits up and to the right on both pupils, so the light seems to come
        // from one side.
        s.circle(b.x + b.w * (x + 0.015), b.y + b.h * 0.56, b.w * 0.014, white, false);
    }
    s.oval(b.sub(0.24, 0.66, 0.1, 0.06), {1, 0.55, 0.55, 0.5}, false);
    s.oval(b.sub(0.66, 0.66, 0.1, 0.06), {1, 0.55, 0.55, 0.5}, false);
    s.arc(b.x + b.w * 0.5, b.y + b.h * 0.68, b.w * 0.1, 0.35, pi - 0.35, std::max(2.0, b.w * 0.025),
          {0.75, 0.2, 0.2, 1});
}

// Character selection's card: the child's face and shoulders on a coloured card.
void portrait(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.03, 0.03, 0.94, 0.94), look.color, 0.12);
    s.rect(b.sub(0.08, 0.08, 0.84, 0.84), lighter(look.color, 0.35), 0.1, false);
    const Rgba shirt = colorOf(look, "shirt", lighter(look.color, 0.5));
    // The shoulders are an oval reaching down to 1.22, well below the card; the clip cuts them off
    // along its inner edge. It is lifted before the face is drawn.
    cairo_save(s.cr);
    s.rectPath(b.sub(0.08, 0.08, 0.84, 0.84), 0.1);
    cairo_clip(s.cr);
    s.oval(b.sub(0.24, 0.72, 0.52, 0.5), shirt);
    cairo_restore(s.cr);
    // The face is square and limited by both sides of the card: on a card of 200 by 300 it is 120
    // wide and centred.
    const double size = std::min(b.w * 0.6, b.h * 0.66);
    face(s, {b.x + (b.w - size) / 2, b.y + b.h * 0.1, size, size}, look, flagOf(look, "girl"));
}

// -- parts of the skeletons' bodies (drawn into atlas regions) ----------------------------------------

void eyes(Sketch& s, const Box& b, const Look& look) {
    for (double x : {0.22, 0.78}) {
        const Box e = b.sub(x - 0.18, 0.0, 0.36, 1.0);
        s.oval(e, white);
        s.oval(e.sub(0.24, 0.12, 0.56, 0.76), look.color, false);
        // The gleam is painted over the coloured part, so it has to come last.
        s.oval(e.sub(0.5, 0.2, 0.18, 0.24), white, false);
    }
}

void eye(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.04, 0.04, 0.92, 0.92), white);
    // The coloured part lies to the right of the middle, which fits a head turned to the right.
    s.oval(b.sub(0.4, 0.2, 0.5, 0.6), look.color, false);
}

void closedEyes(Sketch& s, const Box& b, const Look& look) {
    for (double x : {0.25, 0.75})
        s.arc(b.x + b.w * x, b.y + b.h * 0.3, b.w * 0.15, 0.3, pi - 0.3, std::max(2.0, b.h * 0.12),
              look.color);
}

void mouth(Sketch& s, const Box& b, const Look& look) {
    s.from(b, 0.04, 0.15);
    // The upper lip sags slightly from corner to corner, and the next curve returns much lower
    // down, which gives an open smile with room for the tongue.
    s.curve(b, 0.3, 0.35, 0.7, 0.35, 0.96, 0.15);
    s.curve(b, 0.8, 1.05, 0.2, 1.05, 0.04, 0.15);
    cairo_close_path(s.cr);
    s.finish(look.color, true);
    s.oval(b.sub(0.35, 0.55, 0.3, 0.3), {1, 0.6, 0.6, 1}, false);
}

// A head without its eyes and mouth (they move on their own): the face, ears and rosy cheeks; "view"
// "side" turns it to the right, with one ear and a nose.
void head(Sketch& s, const Box& b, const Look& look) {
    const Rgba skin = look.color;
    // The side view is a separate drawing and returns early. Its single ear lies on the head, so
    // it is painted after the head, while the front view's two ears go behind it.
    if (textOf(look, "view") == "side") {
        s.oval(b.sub(0.04, 0.04, 0.9, 0.92), skin);
        s.oval(b.sub(0.86, 0.5, 0.12, 0.14), skin);
        s.oval(b.sub(0.3, 0.42, 0.14, 0.2), darker(skin, 0.9));
        s.oval(b.sub(0.66, 0.62, 0.14, 0.08), {1, 0.55, 0.55, 0.45}, false);
        return;
    }
    s.oval(b.sub(0.0, 0.4, 0.18, 0.22), skin);
    s.oval(b.sub(0.82, 0.4, 0.18, 0.22), skin);
    s.oval(b.sub(0.07, 0.02, 0.86, 0.96), skin);
    s.oval(b.sub(0.2, 0.56, 0.14, 0.08), {1, 0.55, 0.55, 0.45}, false);
    s.oval(b.sub(0.66, 0.56, 0.14, 0.08), {1, 0.55, 0.55, 0.45}, false);
}

// Hair on top of the head: a rounded cap with a fringe; "variant" "girl" adds longer sides, "view" "side"
// lets it fall at the back (the left), "view" "lying" puts the top of the head on the right.
void hair(Sketch& s, const Box& b, const Look& look) {
    if (textOf(look, "view") == "lying") {
        s.from(b, 0.3, 0.02);
        s.curve(b, 1.1, 0.0, 1.1, 1.0, 0.3, 0.98);
        s.curve(b, 0.45, 0.8, 0.2, 0.65, 0.4, 0.5);
        s.curve(b, 0.2, 0.35, 0.45, 0.2, 0.3, 0.02);
        cairo_close_path(s.cr);
        s.finish(look.color, true);
        return;
    }
    if (textOf(look, "view") == "side") {
        s.from(b, 0.92, 0.75);
        s.curve(b, 0.95, -0.1, 0, -0.1, 0.02, 1);
        s.curve(b, 0.3, 0.8, 0.5, 0.5, 0.92, 0.75);
        cairo_close_path(s.cr);
        s.finish(look.color, true);
        return;
    }
    const bool girl = textOf(look, "variant") == "girl";
    // The two sides end at the same height, and the last curve has to return to it; "girl" lets
    // them hang to the bottom edge. The value is therefore repeated in three places that have to
    // agree.
    s.from(b, 0.02, (girl ? 1 : 0.92));
    // The pull points lie above the box, but the curve only leans towards them: halfway across it
    // is about 0.16 from the top.
    s.curve(b, -0.02, -0.1, 1.02, -0.1, 0.98, (girl ? 1 : 0.92));
    s.curve(b, 0.86, 0.55, 0.72, 0.62, 0.6, 0.52);
    s.curve(b, 0.5, 0.7, 0.3, 0.6, 0.24, 0.56);
    s.curve(b, 0.16, 0.62, 0.1, 0.7, 0.02, (girl ? 1 : 0.92));
    cairo_close_path(s.cr);
    s.finish(look.color, true);
}

// Hair seen from behind or a girl's long hair: a rounded mass.
void hairBack(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.02, 0.96, 0.96), look.color, 0.45);
}

// An arm from the shoulder: rounded at both ends, the hand at its far end (the lower end, or the right
// end of an arm lying along its box).
void arm(Sketch& s, const Box& b, const Look& look) {
    if (b.w > b.h) {
        const double r = b.h / 2;
        // Limb and hand are each outlined, then the limb is painted again, slightly shorter and
        // without an outline. That covers the hand's outline where the two meet, so they look like
        // one piece.
        s.rect({b.x, b.y + b.h * 0.1, b.w - r * 0.8, b.h * 0.8}, look.color, 0.5);
        s.circle(b.right() - r, b.y + r, r * 0.98, look.color);
        s.rect({b.x + r * 0.4, b.y + b.h * 0.1, b.w - r * 2.2, b.h * 0.8}, look.color, 0.5, false);
        return;
    }
    // The same three steps for a hanging arm, with the hand at the lower end.
    const double r = b.w / 2;
    s.rect({b.x + b.w * 0.1, b.y, b.w * 0.8, b.h - r * 0.8}, look.color, 0.5);
    s.circle(b.x + r, b.bottom() - r, r * 0.98, look.color);
    s.rect({b.x + b.w * 0.1, b.y + r * 0.4, b.w * 0.8, b.h - r * 2.2}, look.color, 0.5, false);
}

// Two bunches of hair, one at each end of the box, for the girls' heads.
void pigtails(Sketch& s, const Box& b, const Look& look) {
    // The bunches leave the middle third of the box free for the head.
    for (double x : {0.0, 0.68}) {
        s.oval(b.sub(x, 0.1, 0.32, 0.8), look.color);
        s.oval(b.sub(x + 0.1, 0.16, 0.12, 0.18), lighter(look.color, 0.3), false);
    }
}

// A sleeve: rounded at its shoulder, open at its cuff.
void sleeve(Sketch& s, const Box& b, const Look& look) {
    s.rect(b, look.color, 0.5);
    // The cuff is the lowest 18%, a slightly darker band.
    s.rect(b.sub(0, 0.82, 1, 0.18), darker(look.color, 0.88), 0.4);
}

// A leg from the hip down with a shoe ("shoe" colour) or a bare foot at its lower end; "toes" says which
// way the foot points ("front", "right").
void leg(Sketch& s, const Box& b, const Look& look) {
    const std::string toes = textOf(look, "toes", "front");
    // The mere presence of "shoe" makes a shod foot with a sole. If its value is not a string, the
    // shoe takes the leg's colour.
    const bool shod = look.style.contains("shoe");
    const Rgba foot = shod ? colorOf(look, "shoe", look.color) : colorOf(look, "skin", look.color);
    // 16% of the height, but no more than 70% of the width, so a long thin leg does not get an
    // oversized foot: 30 by 100 gives 16, and 30 by 200 gives 21 instead of 32.
    const double footH = std::min(b.h * 0.16, b.w * 0.7);
    // The leg ends halfway into the foot, which is painted next and covers the end.
    s.rect({b.x + b.w * 0.12, b.y, b.w * 0.76, b.h - footH * 0.5}, look.color, 0.45);
    if (toes == "right") {
        s.rect({b.x + b.w * 0.06, b.bottom() - footH, b.w * 0.94, footH}, foot, 0.45);
    } else {
        s.oval({b.x, b.bottom() - footH, b.w, footH}, foot);
    }
    if (shod)
        s.rect({b.x + b.w * 0.12, b.bottom() - footH * 0.3, b.w * 0.76, footH * 0.22}, lighter(foot, 0.5),
               0.5, false);
}

void shoe(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.1, 0.96, 0.85), look.color, 0.45);
    s.rect(b.sub(0.05, 0.78, 0.9, 0.2), lighter(look.color, 0.5), 0.5, false);
}

// A shirt or nightshirt over the torso: shoulders rounded, a collar at the top.
void top(Sketch& s, const Box& b, const Look& look) {
    s.rect(b, look.color, 0.25);
    s.poly(b, {{0.36, 0.0}, {0.64, 0.0}, {0.5, 0.1}}, lighter(look.color, 0.55));
    if (flagOf(look, "buttons")) {
        for (double y : {0.3, 0.5, 0.7})
            s.circle(b.x + b.w * 0.5, b.y + b.h * y, b.w * 0.03, lighter(look.color, 0.6), false);
    }
}

// A dress over the torso, flaring towards its hem.
void skirtDress(Sketch& s, const Box& b, const Look& look) {
    s.poly(b, {{0.2, 0.02}, {0.8, 0.02}, {0.84, 0.4}, {0.99, 0.98}, {0.01, 0.98}, {0.16, 0.4}}, look.color);
    // The waistband lies just above the point where the outline starts to flare, at 0.4.
    s.rect(b.sub(0.16, 0.36, 0.68, 0.05), lighter(look.color, 0.5), 0.5, false);
    s.rect(b.sub(0.05, 0.88, 0.9, 0.05), lighter(look.color, 0.5), 0.5, false);
}

void shorts(Sketch& s, const Box& b, const Look& look) {
    s.poly(b,
           {{0.04, 0.02}, {0.96, 0.02}, {0.98, 0.98}, {0.56, 0.98}, {0.5, 0.5}, {0.44, 0.98}, {0.02, 0.98}},
           look.color);
}

void tie(Sketch& s, const Box& b, const Look& look) {
    // Wide at the knot, narrow at 0.14, widest at 0.82, and pointed at the bottom.
    s.poly(b, {{0.2, 0.0}, {0.8, 0.0}, {0.62, 0.14}, {0.95, 0.82}, {0.5, 1.0}, {0.05, 0.82}, {0.38, 0.14}},
           look.color);
}

// A face lying on its side, eyes closed: the sleeping children.
void sleepingHead(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.02, 0.02, 0.96, 0.96), look.color);
    s.oval(b.sub(0.25, 0.05, 0.16, 0.14), look.color);
    // The face is turned by a quarter, so the eyes are one above the other and their lids curve to
    // the left, towards the chin. This matches the "lying" view of hair, which has the top of the
    // head on the right.
    for (double y : {0.34, 0.66})
        s.arc(b.x + b.w * 0.56, b.y + b.h * y, b.h * 0.09, pi * 0.6, pi * 1.4, std::max(2.0, b.w * 0.03),
              ink);
    s.oval(b.sub(0.42, 0.28, 0.12, 0.08), {1, 0.55, 0.55, 0.5}, false);
    s.oval(b.sub(0.42, 0.64, 0.12, 0.08), {1, 0.55, 0.55, 0.5}, false);
}

void wheel(Sketch& s, const Box& b, const Look& look) {
    s.oval(b.sub(0.02, 0.02, 0.96, 0.96), look.color);
    s.oval(b.sub(0.28, 0.28, 0.44, 0.44), metal);
    // The cross on the hub is what makes turning visible; without it a rotated wheel would look
    // the same.
    s.stroke(b, {{0.5, 0.32}, {0.5, 0.68}}, 2, darker(metal));
    s.stroke(b, {{0.32, 0.5}, {0.68, 0.5}}, 2, darker(metal));
}

void busDoor(Sketch& s, const Box& b, const Look& look) {
    s.rect(b.sub(0.02, 0.01, 0.96, 0.98), look.color, 0.1);
    s.rect(b.sub(0.12, 0.06, 0.34, 0.5), glass, 0.1);
    s.rect(b.sub(0.54, 0.06, 0.34, 0.5), glass, 0.1);
}

void busBody(Sketch& s, const Box& b, const Look& look) {
    s.rect(b, look.color, 0.18);
    s.rect(b.sub(0, 0.55, 1, 0.1), darker(look.color, 0.8), 0, false);
    s.circle(b.x + b.w * 0.97, b.y + b.h * 0.35, b.h * 0.1, {1, 0.95, 0.6, 1});
}

// Built on the first call and kept, so the returned reference stays valid. A routine that is not
// listed cannot be reached through drawThing. Keys are the names used for kinds and may differ
// from the function's name, as "shower" does for showerWall.
const std::map<std::string, Routine>& routines() {
    static const std::map<std::string, Routine> all = {
        {"room", room},
        {"sky", sky},
        {"field", field},
        {"outdoor", outdoor},
        {"road", road},
        {"splash", splash},
        {"bed", bed},
        {"blanket", blanket},
        {"pillow", pillow},
        {"wardrobe", wardrobe},
        {"table", table},
        {"chair", chair},
        {"shelf", shelf},
        {"nightstand", nightstand},
        {"fridge", fridge},
        {"counter", counter},
        {"kitchen", kitchen},
        {"rug", rug},
        {"picture", picture},
        {"clock", clock},
        {"bag", bag},
        {"desk-things", deskThings},
        {"bookshelf", bookshelf},
        {"blackboard", blackboard},
        {"curtain", curtain},
        {"valance", valance},
        {"mirror", mirror},
        {"washer", washer},
        {"washbasin", washbasin},
        {"towel", towel},
        {"folded-towel", foldedTowel},
        {"basket", basket},
        {"bottle", bottle},
        {"bathtub", bathtub},
        {"shower", showerWall},
        {"shower-head", showerHead},
        {"toilet", toilet},
        {"chain", chain},
        {"paper", paperSheet},
        {"paper-roll", paperRoll},
        {"crumple", crumple},
        {"dustbin", dustbin},
        {"sink-front", sinkFront},
        {"cup-holder", cupHolder},
        {"toothbrush", toothbrush},
        {"tube", tube},
        {"tube-cap", tubeCap},
        {"soap", soap},
        {"dish", dish},
        {"cup", cup},
        {"water", water},
        {"foam", foam},
        {"dirt", dirt},
        {"legs", legs},
        {"hands", hands},
        {"duck", duck},
        {"pipe", pipe},
        {"hanger", hanger},
        {"shirt", shirt},
        {"trousers", trousers},
        {"shoes", shoes},
        {"dress", dress},
        {"cupboard-inside", cupboardInside},
        {"door", door},
        {"cupboard-front", cupboardFront},
        {"shoe-rack", shoeRack},
        {"book", book},
        {"pencil", pencil},
        {"eraser", eraser},
        {"ruler", ruler},
        {"jar", jar},
        {"knife", knife},
        {"plate", plate},
        {"bowl", bowl},
        {"food", food},
        {"cloud", cloud},
        {"tree", tree},
        {"bush", bush},
        {"grass", grass},
        {"flowerpot", flowerpot},
        {"house", house},
        {"school", school},
        {"mountain", mountain},
        {"fence", fence},
        {"bus-stop", busStop},
        {"shelter", shelter},
        {"path", path},
        {"bus", bus},
        {"slide", slide},
        {"swing", swing},
        {"trampoline", trampoline},
        {"seesaw", seesaw},
        {"plank", plank},
        {"stand", stand},
        {"shape", shape},
        {"spring-horse", springHorse},
        {"ball", ball},
        {"balloon", balloon},
        {"dice", dice},
        {"card", card},
        {"swatch", swatch},
        {"word", word},
        {"animal", animal},
        {"bucket", bucket},
        {"machine", machine},
        {"knob", knob},
        {"tray", tray},
        {"stamp", stamp},
        {"tick", tick},
        {"sun", sun},
        {"sign", sign},
        {"button", button},
        {"pill", pill},
        {"panel", panel},
        {"flag", flag},
        {"portrait", portrait},
        {"eyes", eyes},
        {"eye", eye},
        {"closed-eyes", closedEyes},
        {"mouth", mouth},
        {"hair", hair},
        {"hair-back", hairBack},
        {"arm", arm},
        {"pigtails", pigtails},
        {"sleeve", sleeve},
        {"leg", leg},
        {"shoe", shoe},
        {"top", top},
        {"head", head},
        {"skirt-dress", skirtDress},
        {"shorts", shorts},
        {"tie", tie},
        {"sleeping-head", sleepingHead},
        {"wheel", wheel},
        {"bus-door", busDoor},
        {"bus-body", busBody},
    };
    return all;
}

}  // namespace

// The kinds whose routines draw look.words. The list is kept by hand, so a routine that starts or
// stops using the words needs a change here as well.
bool thingTakesWords(const std::string& kind) {
    static const char* const takers[] = {"splash", "blackboard", "school", "card", "word", "sign", "button"};
    return std::find(std::begin(takers), std::end(takers), kind) != std::end(takers);
}

// Returns false for an unknown kind before touching the context, so a caller can try something
// else with it unchanged. Otherwise the picture is drawn and the result is true.
bool drawThing(cairo_t* cr, const std::string& kind, const Box& box, const Look& look, Words& drawn) {
    const auto routine = routines().find(kind);
    if (routine == routines().end())
        return false;
    // Routines leave line widths, caps, joins and colours behind; saving and restoring keeps those
    // from reaching whatever is drawn next.
    cairo_save(cr);
    Sketch sketch(cr, box, drawn);
    const auto silhouette = look.style.find("silhouette");
    if (silhouette != look.style.end() && silhouette->is_string()) {
        // The thing's outline filled in one colour: its shadow, for the shadow puzzle.
        cairo_push_group(cr);
        // Drawn into a temporary group, so the normal picture never reaches the page in this case.
        routine->second(sketch, box, look);
        cairo_pattern_t* shape = cairo_pop_group(cr);
        // Chosen only after the group is closed, because closing it brings back the earlier
        // drawing state and would discard a colour set inside.
        sketch.set(parseColor(silhouette->get<std::string>()));
        // Paints the one colour through the group's alpha. The picture's own colours have no
        // effect; its translucent parts give a fainter shadow.
        cairo_mask(cr, shape);
        // Closing the group handed this pattern to the caller, so it has to be released here.
        cairo_pattern_destroy(shape);
    } else {
        routine->second(sketch, box, look);
    }
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
