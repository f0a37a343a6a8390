/*
 * Draws the engine's triangle batches with SDL's 2D renderer. drawTriangles turns vertices into
 * target pixels, fetches the texture's upload and takes the triangles in pairs: copyQuad tries a
 * rectangle copy, copyParallelogram fills turned or skewed pictures on the software renderer, and
 * what is left is clipped and sent by flushGeometry. beginFrame comes first and endFrame last;
 * between them beginTarget and endTarget may nest, each pair saving and restoring m_space, the
 * mapping from engine units to pixels. Uploads stay in m_textures by texture id until they go
 * unused for long enough.
 */
#include "desktop/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "desktop/TintedBlend.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace desktop {

namespace {

// An SDL texture nobody drew for this many frames is let go; the engine's texture may be gone.
constexpr std::uint64_t unusedFramesBeforeDrop = 120;

using engine::BlendFactor;

// No colour and no opacity: a copy as the picture is.
bool isPlain(const SDL_Color& colour) {
    return colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
}

// Pictures are uploaded with straight alpha, so every blend maps to one SDL's software renderer has too.
SDL_BlendMode sdlBlendMode(const engine::BlendFunc& blend) {
    // The destination factor decides; the source factor counts only beside Zero, where DstColor
    // means multiplying and anything else a plain overwrite. A source of One therefore picks the
    // same mode as any other beside OneMinusSrcAlpha, which fits because premultiplied pictures
    // and colours are made straight before drawing.
    switch (blend.dst) {
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDMODE_BLEND;
        case BlendFactor::One:
            return SDL_BLENDMODE_ADD;
        case BlendFactor::Zero:
            return blend.src == BlendFactor::DstColor ? SDL_BLENDMODE_MOD : SDL_BLENDMODE_NONE;
        case BlendFactor::SrcColor:
            return SDL_BLENDMODE_MUL;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

std::uint8_t unpremultiply(std::uint8_t channel, std::uint8_t alpha) {
    // Half of alpha is added so the division rounds: 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The cap catches a channel larger than its alpha. Alpha must not be 0; the callers leave
    // such pixels alone.
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

std::vector<std::uint8_t> straightAlpha(const engine::Texture2D& texture) {
    // Works on a copy, so the engine's own pixels stay as they are. Alpha 0 is skipped because it
    // cannot be divided by, and 255 because it would change nothing.
    std::vector<std::uint8_t> pixels = texture.getPixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const std::uint8_t alpha = pixels[i + 3];
        if (alpha != 0 && alpha != 255) {
            for (std::size_t c = 0; c < 3; ++c) {
                pixels[i + c] = unpremultiply(pixels[i + c], alpha);
            }
        }
    }
    return pixels;
}

// How far apart two coordinates may be and still count as the same edge, in pixels or texels.
constexpr float sameEdge = 1.0e-3f;

bool near(float a, float b) {
    return std::fabs(a - b) < sameEdge;
}

struct Bounds {
    // The box starts inside out, so the first point sets all four sides and a box with no points
    // overlaps nothing.
    float minX = std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();

    void add(const SDL_FPoint& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // NaN positions fail every comparison, so they count as outside.
    bool overlaps(float width, float height) const {
        return maxX > 0.0f && maxY > 0.0f && minX < width && minY < height;
    }
    bool inside(float width, float height) const {
        return minX >= 0.0f && minY >= 0.0f && maxX <= width && maxY <= height;
    }
};

// One side of a quad whose edges follow the axes: where its two edges are, and which texel column (or
// row) lies at each.
struct QuadSide {
    // Index 0 and 1 name the same corner in pixels and texels, in whatever order the quad gave
    // them: pixel0 may exceed pixel1. clipSpan sorts the pixels and reads any mirroring from the
    // texels.
    float pixel0 = 0.0f;
    float pixel1 = 0.0f;
    float texel0 = 0.0f;
    float texel1 = 0.0f;
};

struct AxisAlignedQuad {
    QuadSide x;
    QuadSide y;
    SDL_Color colour{};
};

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The texel a texture coordinate falls on, when it falls on a texel's edge.
std::optional<float> wholeTexel(float coordinate, int texels) {
    // On a picture 256 wide, 0.25 falls on texel 64, while 0.251 falls on 64.256 and gives
    // nothing, because a copy's source rectangle takes whole texels only.
    const float texel = coordinate * static_cast<float>(texels);
    const float whole = std::round(texel);
    return std::fabs(texel - whole) < sameEdge ? std::optional<float>(whole) : std::nullopt;
}

// Two triangles that share a diagonal and together make a rectangle along the axes, with one colour and
// texture coordinates that stretch (or mirror) the picture without turning it, on whole texels: what
// SDL's rectangle copy can draw.
std::optional<AxisAlignedQuad> axisAlignedQuad(const SDL_Vertex* vertices, const int* indices, bool textured,
                                               int texWide, int texHigh) {
    // Sorts the corners by use. For indices 0 1 2 and 2 1 3 the shared corners are 1 and 2, the
    // lone one is 0 and the other triangle's is 3.
    const int* first = indices;
    const int* second = indices + 3;
    int shared[2];
    int sharedCount = 0;
    int lone = -1;
    for (int i = 0; i < 3; ++i) {
        // An index repeated inside one triangle makes it degenerate, and a third shared corner
        // would mean the same triangle twice.
        if (std::count(first, first + 3, first[i]) != 1 || std::count(second, second + 3, second[i]) != 1) {
            return std::nullopt;
        }
        if (std::find(second, second + 3, first[i]) != second + 3) {
            if (sharedCount == 2) {
                return std::nullopt;
            }
            shared[sharedCount++] = first[i];
        } else {
            lone = first[i];
        }
    }
    if (sharedCount != 2) {
        return std::nullopt;
    }
    int otherLone = -1;
    for (int i = 0; i < 3; ++i) {
        if (second[i] != shared[0] && second[i] != shared[1]) {
            otherLone = second[i];
        }
    }
    const SDL_Vertex& a = vertices[shared[0]];
    const SDL_Vertex& b = vertices[shared[1]];
    const SDL_Vertex* p = &vertices[lone];
    const SDL_Vertex* q = &vertices[otherLone];
    // A diagonal runs across both axes; a shared edge along either of them cannot be one.
    if (near(a.position.x, b.position.x) || near(a.position.y, b.position.y)) {
        return std::nullopt;
    }
    // The shared edge is the diagonal from a to b; p is the corner below or above a, q the other.
    if (!near(p->position.x, a.position.x)) {
        std::swap(p, q);
    }
    // With p and q sorted, p has to sit at (a.x, b.y) and q at (b.x, a.y); any other place means
    // the shape is turned, skewed or no rectangle.
    if (!near(p->position.x, a.position.x) || !near(p->position.y, b.position.y) ||
        !near(q->position.x, b.position.x) || !near(q->position.y, a.position.y)) {
        return std::nullopt;
    }
    if (!sameColour(a.color, b.color) || !sameColour(a.color, p->color) || !sameColour(a.color, q->color)) {
        return std::nullopt;
    }
    AxisAlignedQuad quad;
    quad.colour = a.color;
    quad.x.pixel0 = a.position.x;
    quad.x.pixel1 = b.position.x;
    quad.y.pixel0 = a.position.y;
    quad.y.pixel1 = b.position.y;
    if (!textured) {
        return quad;
    }
    // Texture coordinates are compared in texels, so the tolerance is a thousandth of a texel
    // whatever the picture's size.
    const float wide = static_cast<float>(texWide);
    const float high = static_cast<float>(texHigh);
    // u follows x alone and v follows y alone.
    if (!near(p->tex_coord.x * wide, a.tex_coord.x * wide) ||
        !near(q->tex_coord.x * wide, b.tex_coord.x * wide) ||
        !near(q->tex_coord.y * high, a.tex_coord.y * high) ||
        !near(p->tex_coord.y * high, b.tex_coord.y * high)) {
        return std::nullopt;
    }
    const auto s0 = wholeTexel(a.tex_coord.x, texWide);
    const auto s1 = wholeTexel(b.tex_coord.x, texWide);
    const auto t0 = wholeTexel(a.tex_coord.y, texHigh);
    const auto t1 = wholeTexel(b.tex_coord.y, texHigh);
    if (!s0 || !s1 || !t0 || !t1 || *s0 == *s1 || *t0 == *t1) {
        return std::nullopt;
    }
    quad.x.texel0 = *s0;
    quad.x.texel1 = *s1;
    quad.y.texel0 = *t0;
    quad.y.texel1 = *t1;
    return quad;
}

enum RowKind : std::uint8_t { TransparentRow, OpaqueRow, MixedRow };

std::vector<std::uint8_t> rowKinds(const std::vector<std::uint8_t>& rgba, int wide, int high) {
    // Rows start as mixed, the kind that is blended in full and assumes nothing, so pixels that do
    // not match the stated size lose only the shortcuts.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(high), MixedRow);
    if (rgba.size() != static_cast<std::size_t>(wide) * static_cast<std::size_t>(high) * 4) {
        return rows;
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::uint8_t* alpha = &rgba[y * static_cast<std::size_t>(wide) * 4 + 3];
        bool allClear = true;
        bool allSolid = true;
        for (int x = 0; x < wide && (allClear || allSolid); ++x, alpha += 4) {
            allClear = allClear && *alpha == 0;
            allSolid = allSolid && *alpha == 255;
        }
        rows[y] = allClear ? TransparentRow : allSolid ? OpaqueRow : MixedRow;
    }
    return rows;
}

// Two triangles over four corners whose texture coordinates are the corners of a rectangle of the
// picture, laid on a parallelogram: `origin` is where the rectangle's (u0, v0) corner lands, `across`
// and `down` lead from there to its (u1, v0) and (u0, v1) corners.
struct Parallelogram {
    SDL_FPoint origin{};
    SDL_FPoint across{};
    SDL_FPoint down{};
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    SDL_Color colour{};
};

std::optional<Parallelogram> parallelogram(const SDL_Vertex* vertices, const int* indices) {
    // Sorted and stripped of repeats, the six indices must leave exactly four: 0 1 2 2 1 3 becomes
    // 0 1 2 3. The four then stand at the front of the array for the loops below.
    std::array<int, 6> six{};
    std::copy(indices, indices + 6, six.begin());
    std::sort(six.begin(), six.end());
    if (std::unique(six.begin(), six.end()) - six.begin() != 4) {
        return std::nullopt;
    }
    Parallelogram shape;
    shape.u0 = shape.v0 = std::numeric_limits<float>::infinity();
    shape.u1 = shape.v1 = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& t = vertices[six[static_cast<std::size_t>(i)]].tex_coord;
        shape.u0 = std::min(shape.u0, t.x);
        shape.v0 = std::min(shape.v0, t.y);
        shape.u1 = std::max(shape.u1, t.x);
        shape.v1 = std::max(shape.v1, t.y);
    }
    if (!(shape.u0 < shape.u1) || !(shape.v0 < shape.v1)) {
        return std::nullopt;
    }
    // corner[(v == v1) * 2 + (u == u1)]: the picture's top left, top right, bottom left, bottom right.
    std::array<const SDL_Vertex*, 4> corner{};
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = vertices[six[static_cast<std::size_t>(i)]];
        // Exact comparison works here, since u0, u1, v0 and v1 were taken from these very values.
        // A coordinate between the ends means the corner is not one of the rectangle's.
        const bool right = v.tex_coord.x == shape.u1;
        const bool bottom = v.tex_coord.y == shape.v1;
        if ((!right && v.tex_coord.x != shape.u0) || (!bottom && v.tex_coord.y != shape.v0) ||
            !sameColour(v.color, vertices[six[0]].color)) {
            return std::nullopt;
        }
        const std::size_t at = (bottom ? 2u : 0u) + (right ? 1u : 0u);
        // Each of the four slots may be filled once, so after the loop none of them is null.
        if (corner[at] != nullptr) {
            return std::nullopt;
        }
        corner[at] = &v;
    }
    // The triangles meet along a diagonal, or they overlap instead of covering the shape.
    const auto inBoth = [&](const SDL_Vertex* v) {
        const auto in = [&](const int* first) {
            return std::any_of(first, first + 3, [&](int i) { return &vertices[i] == v; });
        };
        return in(indices) && in(indices + 3);
    };
    if (!(inBoth(corner[0]) && inBoth(corner[3])) && !(inBoth(corner[1]) && inBoth(corner[2]))) {
        return std::nullopt;
    }
    shape.origin = corner[0]->position;
    shape.across = {corner[1]->position.x - shape.origin.x, corner[1]->position.y - shape.origin.y};
    shape.down = {corner[2]->position.x - shape.origin.x, corner[2]->position.y - shape.origin.y};
    const SDL_FPoint& last = corner[3]->position;
    // The cross product is the shape's signed area. copyParallelogram divides by it, so a shape
    // flattened to a line is refused, as is one whose fourth corner is not at origin + across +
    // down. The negated comparison refuses NaN as well.
    const float area = shape.across.x * shape.down.y - shape.across.y * shape.down.x;
    if (!near(last.x, shape.origin.x + shape.across.x + shape.down.x) ||
        !near(last.y, shape.origin.y + shape.across.y + shape.down.y) || !(std::fabs(area) > sameEdge)) {
        return std::nullopt;
    }
    shape.colour = corner[0]->color;
    return shape;
}

// A side of a copy cut to the target: the visible pixels, and the whole texels that cover them with the
// pixels they land on (a cut texel reaches past the target's edge by less than its own size, and SDL cuts
// that off).
struct CopySpan {
    float visible0 = 0.0f;
    float visible1 = 0.0f;
    int texel0 = 0;
    int texel1 = 0;
    float pixel0 = 0.0f;
    float pixel1 = 0.0f;
    bool flipped = false;
};

// Copies cover whole pixels, those whose centres the quad covers, as the triangle path does; SDL would
// cut a fractional edge off instead.
float coveredEdge(float edge) {
    // Pixel n counts when its centre n + 0.5 lies in the span. A side from 2.4 to 5.6 gives edges
    // 2 and 6, so pixels 2 to 5. A shared edge rounds the same way for both neighbours, which
    // leaves neither gap nor overlap between them.
    return std::ceil(edge - 0.5f);
}

// `textured` false: only the visible pixels count (a fill).
std::optional<CopySpan> clipSpan(QuadSide side, float limit, bool textured) {
    // Ends are put in rising pixel order with their texels following along, so a mirrored side is
    // the one whose texels now fall.
    if (side.pixel1 < side.pixel0) {
        std::swap(side.pixel0, side.pixel1);
        std::swap(side.texel0, side.texel1);
    }
    CopySpan span;
    span.visible0 = std::max(side.pixel0, 0.0f);
    span.visible1 = std::min(side.pixel1, limit);
    if (!(span.visible0 < span.visible1)) {
        return std::nullopt;
    }
    if (!textured) {
        span.visible0 = coveredEdge(span.visible0);
        span.visible1 = coveredEdge(span.visible1);
        return span.visible0 < span.visible1 ? std::optional<CopySpan>(span) : std::nullopt;
    }
    span.flipped = side.texel1 < side.texel0;
    const float low = std::min(side.texel0, side.texel1);
    const float high = std::max(side.texel0, side.texel1);
    // Negative for a mirrored side, which lets the same two formulas serve both directions.
    // Neither divisor is zero: the pixel ends are known to differ here, and axisAlignedQuad
    // refuses equal texel ends.
    const float texelsPerPixel = (side.texel1 - side.texel0) / (side.pixel1 - side.pixel0);
    const auto texelAt = [&](float pixel) { return side.texel0 + (pixel - side.pixel0) * texelsPerPixel; };
    const auto pixelAt = [&](float texel) {
        // The quad's own edges stay exact; only cut edges are computed.
        if (texel == side.texel0) {
            return side.pixel0;
        }
        if (texel == side.texel1) {
            return side.pixel1;
        }
        return side.pixel0 + (texel - side.texel0) / texelsPerPixel;
    };
    const float a = span.visible0 == side.pixel0 ? side.texel0 : texelAt(span.visible0);
    const float b = span.visible1 == side.pixel1 ? side.texel1 : texelAt(span.visible1);
    // Widens the cut to whole texels. With texels 0 to 4 on pixels -6 to 10, pixel 0 falls on
    // texel 1.5, so the copy starts at texel 1, which lands on pixel -2. The small shift keeps
    // rounding noise such as 4.9995 from pulling in an extra texel.
    float first = std::clamp(std::floor(std::min(a, b) + sameEdge), low, high);
    float last = std::clamp(std::ceil(std::max(a, b) - sameEdge), low, high);
    if (last <= first) {
        // Less than a texel shows: take the one under it.
        last = std::min(first + 1.0f, high);
        first = last - 1.0f;
    }
    span.texel0 = static_cast<int>(first);
    span.texel1 = static_cast<int>(last);
    const float p0 = pixelAt(span.flipped ? last : first);
    const float p1 = pixelAt(span.flipped ? first : last);
    span.pixel0 = coveredEdge(std::min(p0, p1));
    span.pixel1 = coveredEdge(std::max(p0, p1));
    return span.pixel0 < span.pixel1 ? std::optional<CopySpan>(span) : std::nullopt;
}

// A triangle cut by the four sides of a rectangle has at most seven corners.
struct Polygon {
    std::array<SDL_Vertex, 9> vertices{};
    std::size_t count = 0;
};

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
    };
    return SDL_Vertex{
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
         channel(a.color.a, b.color.a)},
        {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
         a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// Keeps the part of the polygon where `distance` (of a vertex from the cutting line) is not negative.
template <class Distance>
Polygon keepInside(const Polygon& in, Distance distance) {
    Polygon out;
    for (std::size_t i = 0; i < in.count; ++i) {
        const SDL_Vertex& from = in.vertices[i];
        const SDL_Vertex& to = in.vertices[(i + 1) % in.count];
        const float d0 = distance(from);
        const float d1 = distance(to);
        if (d0 >= 0.0f) {
            out.vertices[out.count++] = from;
        }
        if ((d0 >= 0.0f) != (d1 >= 0.0f)) {
            // One distance is negative and the other is not, so the divisor is never 0. With 3 and
            // -1 the cut lies at 3 / 4 of the way.
            out.vertices[out.count++] = lerp(from, to, d0 / (d0 - d1));
        }
    }
    return out;
}

// Sutherland-Hodgman against each side of the target, texture coordinates and colours carried along.
Polygon clipToRectangle(const std::array<SDL_Vertex, 3>& triangle, float width, float height) {
    Polygon polygon;
    std::copy(triangle.begin(), triangle.end(), polygon.vertices.begin());
    polygon.count = 3;
    // Each cut works on what the one before left. A polygon cut away whole has no corners and
    // passes through the rest unchanged.
    polygon = keepInside(polygon, [](const SDL_Vertex& v) { return v.position.x; });
    polygon = keepInside(polygon, [width](const SDL_Vertex& v) { return width - v.position.x; });
    polygon = keepInside(polygon, [](const SDL_Vertex& v) { return v.position.y; });
    polygon = keepInside(polygon, [height](const SDL_Vertex& v) { return height - v.position.y; });
    return polygon;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer), m_stretches(renderer) {
    SDL_RendererInfo info{};
    // Asked once here: the software renderer is the one for which stretching, bands and filled
    // parallelograms replace SDL's own drawing.
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Destroying an SDL renderer frees its textures too, so this object has to go before the SDL
// renderer it was given.
SdlRenderer::~SdlRenderer() {
    if (m_mapped != nullptr) {
        SDL_DestroyTexture(m_mapped);
    }
    for (auto& [id, uploaded] : m_textures) {
        SDL_DestroyTexture(uploaded.texture);
    }
    for (Target& target : m_targets) {
        SDL_DestroyTexture(target.sdlTexture);
    }
}

void SdlRenderer::beginFrame(const engine::Size& designSize) {
    ++m_frame;
    SDL_SetRenderTarget(m_renderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    const float designWidth = designSize.width > 0.0f ? designSize.width : static_cast<float>(width);
    const float designHeight = designSize.height > 0.0f ? designSize.height : static_cast<float>(height);
    // A 640x360 design on a 1280x720 screen scales by 2 both ways. The design height is kept to
    // turn the engine's upward y into SDL's downward one: y 360 lands on row 0, y 0 on the bottom
    // edge.
    m_space = {static_cast<float>(width) / designWidth, static_cast<float>(height) / designHeight,
               designHeight, static_cast<float>(width), static_cast<float>(height)};
    m_counts = {};
    m_clearPending = true;
}

// Runs the clear that beginFrame put off, at the first drawing of the frame; later calls do
// nothing. The argument tells that the coming picture overwrites the whole screen, and then the
// clear is dropped for good. Every path that draws has to come through here first, or a late clear
// would wipe what is already there.
void SdlRenderer::settleClear(bool covered) {
    if (!m_clearPending) {
        return;
    }
    m_clearPending = false;
    if (!covered) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
}

void SdlRenderer::drawTriangles(const engine::TriangleBatch& batch) {
    // A target that could not be made takes what is drawn into it, rather than the screen beneath.
    if (batch.vertices == nullptr || batch.vertexCount == 0 ||
        (!m_targets.empty() && m_targets.back().sdlTexture == nullptr)) {
        return;
    }
    // Premultiplied drawing carries opacity in the colour too; undo it, as the pixels were.
    const bool premultipliedColour = batch.blend.src == BlendFactor::One;
    m_vertices.resize(batch.vertexCount);
    Bounds bounds;
    for (std::size_t i = 0; i < batch.vertexCount; ++i) {
        const engine::Vertex& in = batch.vertices[i];
        engine::Color4B colour = in.color;
        if (premultipliedColour && colour.a != 0 && colour.a != 255) {
            colour = {unpremultiply(colour.r, colour.a), unpremultiply(colour.g, colour.a),
                      unpremultiply(colour.b, colour.a), colour.a};
        }
        m_vertices[i] = SDL_Vertex{{in.x * m_space.scaleX, (m_space.height - in.y) * m_space.scaleY},
                                   {colour.r, colour.g, colour.b, colour.a},
                                   {in.u, in.v}};
        bounds.add(m_vertices[i].position);
    }
    // Culling comes before the texture is touched, so a batch off the screen neither decodes nor
    // uploads its picture, nor keeps it from being dropped as unused.
    if (!bounds.overlaps(m_space.pixelsWide, m_space.pixelsHigh)) {
        ++m_counts.culledBatches;
        return;
    }

    m_indices.clear();
    if (batch.indices != nullptr && batch.indexCount > 0) {
        for (std::size_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const std::uint16_t a = batch.indices[i], b = batch.indices[i + 1], c = batch.indices[i + 2];
            // A bad index would read outside the vertices; drop that triangle only.
            if (a < batch.vertexCount && b < batch.vertexCount && c < batch.vertexCount) {
                m_indices.insert(m_indices.end(), {a, b, c});
            }
        }
    } else {
        // Without indices each three vertices in turn make a triangle; one or two left over are
        // ignored, so 8 vertices give two triangles.
        for (std::size_t i = 0; i < batch.vertexCount / 3 * 3; ++i) {
            m_indices.push_back(static_cast<int>(i));
        }
    }
    if (m_indices.empty()) {
        return;
    }

    Sampler sampler;
    sampler.blend = sdlBlendMode(batch.blend);
    // Asking for the pixels decodes a picture read lazily; one that failed to decode has none.
    if (batch.texture != nullptr && batch.texture->hasPixels() && !batch.texture->getPixels().empty()) {
        const Uploaded* uploaded = textureFor(*batch.texture);
        if (uploaded == nullptr) {
            return;
        }
        sampler.texture = uploaded->texture;
        sampler.id = batch.texture->getId();
        sampler.version = batch.texture->getVersion();
        sampler.wide = batch.texture->getPixelsWide();
        sampler.high = batch.texture->getPixelsHigh();
        sampler.opaque = uploaded->opaque;
        sampler.rows = &uploaded->rows;
        sampler.runs = &uploaded->runs;
        // The pixels read by hand have to match the uploaded ones: the converted copy where one
        // exists, the engine's own otherwise. The pointers are borrowed for this call only.
        sampler.texels =
            uploaded->straight.empty() ? batch.texture->getPixels().data() : uploaded->straight.data();
    } else {
        // Fills and untextured triangles take their blending from the renderer rather than from a
        // texture.
        SDL_SetRenderDrawBlendMode(m_renderer, static_cast<SDL_BlendMode>(sampler.blend));
    }
    m_clipped.clear();
    // Quads come as pairs of triangles; a pair that is no rectangle goes to the triangles whole, so the
    // pairs after it stay in step.
    std::size_t t = 0;
    for (; t + 6 <= m_indices.size(); t += 6) {
        if (!copyQuad(sampler, &m_indices[t]) && !copyParallelogram(sampler, &m_indices[t])) {
            addClippedTriangle(&m_indices[t]);
            addClippedTriangle(&m_indices[t + 3]);
        }
    }
    // An odd count leaves one triangle over: five make two pairs and a single one.
    if (t < m_indices.size()) {
        addClippedTriangle(&m_indices[t]);
    }
    flushGeometry(sampler);
}

// Returns false only when the pair is no such quad, leaving it to the next method; true also
// covers one with nothing to show. A filled quad goes to SDL directly. A picture takes the first
// way that fits: a kept stretch on the software renderer when its size changes, blending on the
// canvas at its own size, bands of rows, and at last an ordinary SDL copy, which is also the one
// that mirrors.
bool SdlRenderer::copyQuad(const Sampler& sampler, const int* indices) {
    const bool textured = sampler.texture != nullptr;
    const std::optional<AxisAlignedQuad> quad =
        axisAlignedQuad(m_vertices.data(), indices, textured, sampler.wide, sampler.high);
    if (!quad) {
        return false;
    }
    const std::optional<CopySpan> across = clipSpan(quad->x, m_space.pixelsWide, textured);
    const std::optional<CopySpan> down = clipSpan(quad->y, m_space.pixelsHigh, textured);
    if (!across || !down) {
        return true;  // wholly outside: nothing to draw
    }
    // What came before is drawn first, so the order of the batch holds.
    flushGeometry(sampler);
    ++m_counts.copies;
    const SDL_Color c = quad->colour;
    if (!textured) {
        settleClear();
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect area{across->visible0, down->visible0, across->visible1 - across->visible0,
                             down->visible1 - down->visible0};
        SDL_RenderFillRectF(m_renderer, &area);
        return true;
    }
    const SDL_Rect source{across->texel0, down->texel0, across->texel1 - across->texel0,
                          down->texel1 - down->texel0};
    const SDL_FRect destination{across->pixel0, down->pixel0, across->pixel1 - across->pixel0,
                                down->pixel1 - down->pixel0};
    const int flip = (across->flipped ? SDL_FLIP_HORIZONTAL : 0) | (down->flipped ? SDL_FLIP_VERTICAL : 0);
    // Blending a fully opaque picture at full opacity overwrites what is below: SDL's plain copy does that
    // many times faster.
    const bool overwrites =
        sampler.opaque && c.a == 255 && sampler.blend == SDL_BLENDMODE_BLEND && flip == SDL_FLIP_NONE;
    const bool plainColour = isPlain(c);
    // The screen's clear is no use under an opaque picture that covers it.
    settleClear(overwrites && plainColour && m_targets.empty() && destination.x <= 0.0f &&
                destination.y <= 0.0f && destination.x + destination.w >= m_space.pixelsWide &&
                destination.y + destination.h >= m_space.pixelsHigh);
    if (m_software && flip == SDL_FLIP_NONE && !(overwrites && plainColour) &&
        (source.w != static_cast<int>(destination.w) || source.h != static_cast<int>(destination.h))) {
        copyStretched(sampler, c, overwrites, source, destination);
        return true;
    }
    if (flip == SDL_FLIP_NONE && sampler.texels != nullptr && blendsOnCanvas(sampler.blend) &&
        source.w == static_cast<int>(destination.w) && source.h == static_cast<int>(destination.h)) {
        blendOnCanvas(sampler.texels, sampler.wide * 4, source.x, source.y,
                      {static_cast<int>(destination.x), static_cast<int>(destination.y), source.w, source.h},
                      c, sampler.runs);
        return true;
    }
    if (m_software && flip == SDL_FLIP_NONE && !overwrites && sampler.rows != nullptr &&
        (sampler.blend == SDL_BLENDMODE_BLEND || sampler.blend == SDL_BLENDMODE_ADD) &&
        source.w == static_cast<int>(destination.w) && source.h == static_cast<int>(destination.h)) {
        // copyInBands numbers rows from the top of the copied part, so the kinds are cut out of
        // the whole picture's list starting at source.y.
        m_bandKinds.assign(sampler.rows->begin() + source.y, sampler.rows->begin() + source.y + source.h);
        copyInBands(sampler.texture, sampler.blend, c, source,
                    {static_cast<int>(destination.x), static_cast<int>(destination.y), source.w, source.h});
        return true;
    }
    // SDL keeps these settings on the texture, so they are set anew for each copy instead of
    // relying on the last one.
    SDL_SetTextureBlendMode(sampler.texture,
                            overwrites ? SDL_BLENDMODE_NONE : static_cast<SDL_BlendMode>(sampler.blend));
    SDL_SetTextureColorMod(sampler.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sampler.texture, c.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_renderer, sampler.texture, &source, &destination);
    } else {
        SDL_RenderCopyExF(m_renderer, sampler.texture, &source, &destination, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    return true;
}

// Draws a picture laid on a turned or skewed parallelogram by looking up a texel for each pixel.
// Every false comes before pending triangles are sent or counts raised, so drawTriangles can still
// hand the pair to the triangles. A shape with no pixel on the target returns true, as nothing is
// left to draw.
bool SdlRenderer::copyParallelogram(const Sampler& sampler, const int* indices) {
    // The shape is filled into a picture of its own, transparent around it, and blended from there: only
    // blends that leave the destination alone under transparent pixels keep its surroundings.
    if (!m_software || sampler.texture == nullptr || sampler.texels == nullptr ||
        (sampler.blend != SDL_BLENDMODE_BLEND && sampler.blend != SDL_BLENDMODE_ADD)) {
        return false;
    }
    const std::optional<Parallelogram> shape = parallelogram(m_vertices.data(), indices);
    if (!shape) {
        return false;
    }
    const SDL_FPoint& o = shape->origin;
    const SDL_FPoint& a = shape->across;
    const SDL_FPoint& b = shape->down;
    // The pixels whose centres the shape may cover, within the target.
    const float minX = o.x + std::min({0.0f, a.x, b.x, a.x + b.x});
    // The four corners lie at 0, a, b and a + b from the origin; their extremes bound the shape
    // however it is turned.
    const float maxX = o.x + std::max({0.0f, a.x, b.x, a.x + b.x});
    const float minY = o.y + std::min({0.0f, a.y, b.y, a.y + b.y});
    const float maxY = o.y + std::max({0.0f, a.y, b.y, a.y + b.y});
    const int left = std::max(0, static_cast<int>(coveredEdge(minX)));
    const int top = std::max(0, static_cast<int>(coveredEdge(minY)));
    const int right = std::min(static_cast<int>(m_space.pixelsWide), static_cast<int>(coveredEdge(maxX)));
    const int bottom = std::min(static_cast<int>(m_space.pixelsHigh), static_cast<int>(coveredEdge(maxY)));
    if (right <= left || bottom <= top) {
        return true;  // nothing of it shows
    }
    const int wide = right - left;
    const int high = bottom - top;
    const bool onCanvas = blendsOnCanvas(sampler.blend);
    // A plain blend goes straight onto the canvas as each texel is found.
    const SDL_Color& c = shape->colour;
    const bool straightOn = onCanvas && isPlain(c) && right <= m_canvas->w && bottom <= m_canvas->h;
    if (!onCanvas && (m_mapped == nullptr || m_mappedWide < wide || m_mappedHigh < high)) {
        if (m_mapped != nullptr) {
            SDL_DestroyTexture(m_mapped);
        }
        // The scratch texture only grows: after 100x50, a shape of 60x80 makes it 100x80. Smaller
        // shapes then use its top left part.
        m_mappedWide = std::max(m_mappedWide, wide);
        m_mappedHigh = std::max(m_mappedHigh, high);
        m_mapped = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     m_mappedWide, m_mappedHigh);
    }
    const SDL_Rect part{0, 0, wide, high};
    void* pixels = nullptr;
    int pitch = 0;
    if (straightOn) {
        // What SDL was asked to draw before lands first.
        SDL_RenderFlush(m_renderer);
        if (SDL_LockSurface(m_canvas) != 0) {
            return false;
        }
        pitch = m_canvas->pitch;
        pixels = static_cast<std::uint8_t*>(m_canvas->pixels) + static_cast<std::ptrdiff_t>(top) * pitch +
                 static_cast<std::ptrdiff_t>(left) * 4;
    } else if (onCanvas) {
        m_mappedOnCanvas.resize(static_cast<std::size_t>(wide) * static_cast<std::size_t>(high));
        pixels = m_mappedOnCanvas.data();
        pitch = wide * 4;
    } else if (m_mapped == nullptr || SDL_LockTexture(m_mapped, &part, &pixels, &pitch) != 0) {
        return false;
    }
    flushGeometry(sampler);
    settleClear();
    ++m_counts.copies;
    ++m_counts.parallelograms;

    // Each pixel centre goes back through the shape to the texel under it: (s, t) from 0 to 1 across
    // and down the shape, outside it transparent.
    const float area = a.x * b.y - a.y * b.x;
    // Each pixel is o + s * a + t * b, solved for s and t with cross products. One pixel to the
    // right changes them by fixed amounts: with a = (10, 0) and b = (0, 20) the area is 200, so s
    // grows by 20 / 200 = 0.1 and t by 0.
    const float sPerX = b.y / area;
    const float tPerX = -a.y / area;
    const float texelsAcross = (shape->u1 - shape->u0) * static_cast<float>(sampler.wide);
    const float texelsDown = (shape->v1 - shape->v0) * static_cast<float>(sampler.high);
    const float firstColumn = shape->u0 * static_cast<float>(sampler.wide);
    const float firstRow = shape->v0 * static_cast<float>(sampler.high);
    const int lastColumn = sampler.wide - 1;
    const int lastRow = sampler.high - 1;
    const auto* texels = reinterpret_cast<const std::uint32_t*>(sampler.texels);
    // `put(pixel, texel)` for the pixels the shape covers, `clear(pixel)` for the others.
    const auto fill = [&](auto put, auto clear) {
        for (int y = 0; y < high; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const float dx = static_cast<float>(left) + 0.5f - o.x;
            const float dy = static_cast<float>(top + y) + 0.5f - o.y;
            // Computed afresh for every row, so rounding in the added steps builds up over one row
            // at most.
            float s = (dx * b.y - dy * b.x) / area;
            float t = (a.x * dy - a.y * dx) / area;
            for (int x = 0; x < wide; ++x, s += sPerX, t += tPerX) {
                // 1 is left out because it already names the next column or row past the picture's
                // part.
                if (s >= 0.0f && s < 1.0f && t >= 0.0f && t < 1.0f) {
                    // Rounding can carry a product up to the full width, hence the limits to the
                    // last column and row.
                    const int column = std::min(static_cast<int>(firstColumn + s * texelsAcross), lastColumn);
                    const int line = std::min(static_cast<int>(firstRow + t * texelsDown), lastRow);
                    put(row + x, texels +
                                     static_cast<std::size_t>(line) * static_cast<std::size_t>(sampler.wide) +
                                     static_cast<std::size_t>(column));
                } else {
                    clear(row + x);
                }
            }
        }
    };
    if (straightOn) {
        fill(
            [](std::uint32_t* pixel, const std::uint32_t* texel) {
                blendPlainPixel(reinterpret_cast<const std::uint8_t*>(texel),
                                reinterpret_cast<std::uint8_t*>(pixel));
            },
            [](std::uint32_t*) {});
        SDL_UnlockSurface(m_canvas);
        return true;
    }
    // Uncovered pixels are written too, as the buffer may still hold an earlier shape; a zero
    // pixel is transparent and leaves the target unchanged.
    fill([](std::uint32_t* pixel, const std::uint32_t* texel) { *pixel = *texel; },
         [](std::uint32_t* pixel) { *pixel = 0; });
    const SDL_Rect landing{left, top, wide, high};
    if (onCanvas) {
        // No runs are handed on, since the sampler's describe the source picture and not this
        // filled shape.
        blendOnCanvas(static_cast<const std::uint8_t*>(pixels), pitch, 0, 0, landing, shape->colour, nullptr);
        return true;
    }
    SDL_UnlockTexture(m_mapped);
    SDL_SetTextureBlendMode(m_mapped, static_cast<SDL_BlendMode>(sampler.blend));
    SDL_SetTextureColorMod(m_mapped, shape->colour.r, shape->colour.g, shape->colour.b);
    SDL_SetTextureAlphaMod(m_mapped, shape->colour.a);
    SDL_RenderCopy(m_renderer, m_mapped, &part, &landing);
    return true;
}

bool SdlRenderer::blendsOnCanvas(int blend) const {
    // Writing by hand is open only while drawing to the screen, never inside a render target, as
    // the canvas stands for the screen. The blending reads bytes as R, G, B, A, so another pixel
    // format rules it out.
    return m_canvas != nullptr && m_canvas->format->format == SDL_PIXELFORMAT_RGBA32 && m_targets.empty() &&
           blend == SDL_BLENDMODE_BLEND;
}

void SdlRenderer::blendOnCanvas(const std::uint8_t* picture, int pitch, int x, int y,
                                const SDL_Rect& destination, const SDL_Color& colour, const PixelRuns* runs) {
    const int left = std::max(destination.x, 0);
    const int top = std::max(destination.y, 0);
    const int right = std::min(destination.x + destination.w, m_canvas->w);
    const int bottom = std::min(destination.y + destination.h, m_canvas->h);
    if (right <= left || bottom <= top) {
        return;
    }
    // What SDL was asked to draw before lands first.
    SDL_RenderFlush(m_renderer);
    if (SDL_LockSurface(m_canvas) != 0) {
        return;
    }
    // Whatever is cut off at the left or top moves the start within the picture: a landing at -5
    // from column 10 starts at column 15 on pixel 0.
    const int column = x + left - destination.x;
    const int row = y + top - destination.y;
    const int wide = right - left;
    const int high = bottom - top;
    const std::uint8_t* from =
        picture + static_cast<std::ptrdiff_t>(row) * pitch + static_cast<std::ptrdiff_t>(column) * 4;
    auto* to = static_cast<std::uint8_t*>(m_canvas->pixels) +
               static_cast<std::ptrdiff_t>(top) * m_canvas->pitch + static_cast<std::ptrdiff_t>(left) * 4;
    // Tinting has its own loop. Untinted pictures use their runs where they have them, and those
    // take the whole picture with a starting column and row; otherwise every pixel of the part is
    // blended.
    const bool plain = isPlain(colour);
    if (!plain) {
        blendTinted(from, pitch, to, m_canvas->pitch, wide, high, {colour.r, colour.g, colour.b, colour.a});
    } else if (runs != nullptr && !runs->empty()) {
        runs->blend(picture, pitch, column, row, wide, high, to, m_canvas->pitch);
    } else {
        for (int line = 0; line < high; ++line) {
            blendPlain(from + static_cast<std::ptrdiff_t>(line) * pitch,
                       to + static_cast<std::ptrdiff_t>(line) * m_canvas->pitch, wide);
        }
    }
    SDL_UnlockSurface(m_canvas);
}

// Splits a copy into bands so that only rows needing it are blended: clear rows are skipped and
// solid ones overwritten. m_bandKinds must hold one kind for each row of the source, and both
// rectangles must have the same size. With 20 clear, 3 solid, 30 mixed and 12 clear rows, the
// first 20 are skipped, the 3 join the 30 in one blended band of 33, and the last 12 are skipped.
void SdlRenderer::copyInBands(SDL_Texture* from, int blend, const SDL_Color& colour, const SDL_Rect& source,
                              const SDL_Rect& destination) {
    // Bands thinner than this are blended with their neighbours: each band is a call of its own.
    constexpr int thinnest = 8;
    // Solid rows may overwrite only under plain blending at full opacity. When adding, or when
    // faded, what lies below still shows, so they count as mixed.
    const bool canOverwrite = blend == SDL_BLENDMODE_BLEND && colour.a == 255;
    const auto kindOf = [&](int row) {
        const std::uint8_t kind = m_bandKinds[static_cast<std::size_t>(row)];
        return kind == OpaqueRow && !canOverwrite ? std::uint8_t{MixedRow} : kind;
    };
    SDL_SetTextureColorMod(from, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(from, colour.a);
    const int end = source.h;
    int start = 0;
    while (start < end) {
        // A band: rows of one kind, or a mixed stretch that swallows runs too thin to be worth a call.
        std::uint8_t kind = kindOf(start);
        int stop = start + 1;
        while (stop < end && kindOf(stop) == kind) {
            ++stop;
        }
        // The last run stands as it is even when thin, as no later rows could take it in.
        if (kind != MixedRow && stop - start < thinnest && stop < end) {
            kind = MixedRow;
        }
        if (kind == MixedRow) {
            while (stop < end) {
                int next = stop + 1;
                while (next < end && kindOf(next) == kindOf(stop)) {
                    ++next;
                }
                if (kindOf(stop) != MixedRow && next - stop >= thinnest) {
                    break;
                }
                // Thin runs of either kind and further mixed rows join the band; it ends at the
                // first clear or solid run of 8 rows or more.
                stop = next;
            }
        }
        if (kind != TransparentRow) {
            const SDL_Rect part{source.x, source.y + start, source.w, stop - start};
            const SDL_Rect to{destination.x, destination.y + start, destination.w, stop - start};
            SDL_SetTextureBlendMode(
                from, kind == OpaqueRow ? SDL_BLENDMODE_NONE : static_cast<SDL_BlendMode>(blend));
            SDL_RenderCopy(m_renderer, from, &part, &to);
        }
        start = stop;
    }
}

// Takes the whole stretched picture from the cache, then draws only the part that lands on the
// target: blended on the canvas when its pixels can be had, in bands when its rows allow, else by
// an SDL copy. The destination must be whole pixels and not mirrored, as copyQuad makes sure.
void SdlRenderer::copyStretched(const Sampler& sampler, const SDL_Color& colour, bool overwrites,
                                const SDL_Rect& source, const SDL_FRect& destination) {
    const SDL_Rect whole{static_cast<int>(destination.x), static_cast<int>(destination.y),
                         static_cast<int>(destination.w), static_cast<int>(destination.h)};
    // The key holds what the stretched pixels depend on: the picture and its version, the part
    // taken and the size. Position, tint and blend stay out, so a moving or fading picture finds
    // the same entry.
    const StretchCache::Key key{sampler.id, sampler.version, source.x, source.y,
                                source.w,   source.h,        whole.w,  whole.h};
    SDL_Texture* const stretched = m_stretches.stretched(sampler.texture, key, source);
    // Only what lands on the target is copied on.
    const int left = std::max(whole.x, 0);
    const int top = std::max(whole.y, 0);
    const int right = std::min(whole.x + whole.w, static_cast<int>(m_space.pixelsWide));
    const int bottom = std::min(whole.y + whole.h, static_cast<int>(m_space.pixelsHigh));
    if (stretched == nullptr || right <= left || bottom <= top) {
        return;
    }
    // One rectangle counts from the corner of the stretched picture, the other from that of the
    // target; both have the same size, so nothing is scaled again.
    const SDL_Rect part{left - whole.x, top - whole.y, right - left, bottom - top};
    const SDL_Rect landing{left, top, right - left, bottom - top};
    if (blendsOnCanvas(sampler.blend)) {
        // A plain blend is done here only from a kept stretch: reading back one made this frame costs more.
        const bool plain = isPlain(colour);
        const PixelRuns* runs = plain ? m_stretches.runs(key) : nullptr;
        // An untinted picture needs its runs for this and a tinted one only its pixels; when the
        // cache lacks them, the picture is copied by SDL below.
        if (!plain || runs != nullptr) {
            if (const std::uint8_t* pixels = m_stretches.pixels(key)) {
                blendOnCanvas(pixels, whole.w * 4, part.x, part.y, landing, colour, runs);
                return;
            }
        }
    }
    if (!overwrites && sampler.rows != nullptr &&
        (sampler.blend == SDL_BLENDMODE_BLEND || sampler.blend == SDL_BLENDMODE_ADD)) {
        // A stretched row shows one of the source's rows near the same place (SDL rounds on its own): it is
        // clear or solid when all of them are.
        m_bandKinds.resize(static_cast<std::size_t>(part.h));
        for (int row = 0; row < part.h; ++row) {
            const long shown = part.y + row;
            // One row is added on either side for SDL's own rounding. With 10 rows stretched to
            // 20, row 7 starts at source row 3 and ends at 4, so rows 2 to 5 all have to agree.
            const int first = std::max(source.y, source.y + static_cast<int>(shown * source.h / whole.h) - 1);
            const int last = std::min(source.y + source.h - 1,
                                      source.y + static_cast<int>((shown + 1) * source.h / whole.h) + 1);
            std::uint8_t kind = (*sampler.rows)[static_cast<std::size_t>(first)];
            for (int r = first + 1; r <= last && kind != MixedRow; ++r) {
                kind = (*sampler.rows)[static_cast<std::size_t>(r)] == kind ? kind : std::uint8_t{MixedRow};
            }
            m_bandKinds[static_cast<std::size_t>(row)] = kind;
        }
        copyInBands(stretched, sampler.blend, colour, part, landing);
        return;
    }
    SDL_SetTextureBlendMode(stretched,
                            overwrites ? SDL_BLENDMODE_NONE : static_cast<SDL_BlendMode>(sampler.blend));
    SDL_SetTextureColorMod(stretched, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(stretched, colour.a);
    SDL_RenderCopy(m_renderer, stretched, &part, &landing);
}

// Queues a triangle for flushGeometry: not at all when outside the target, as it is when inside,
// and cut to the target's edges when it crosses them.
void SdlRenderer::addClippedTriangle(const int* indices) {
    const SDL_Vertex& a = m_vertices[static_cast<std::size_t>(indices[0])];
    const SDL_Vertex& b = m_vertices[static_cast<std::size_t>(indices[1])];
    const SDL_Vertex& c = m_vertices[static_cast<std::size_t>(indices[2])];
    Bounds bounds;
    for (const SDL_Vertex* v : {&a, &b, &c}) {
        bounds.add(v->position);
    }
    if (!bounds.overlaps(m_space.pixelsWide, m_space.pixelsHigh)) {
        return;
    }
    if (bounds.inside(m_space.pixelsWide, m_space.pixelsHigh)) {
        m_clipped.insert(m_clipped.end(), {a, b, c});
        return;
    }
    ++m_counts.clippedTriangles;
    const Polygon polygon = clipToRectangle({a, b, c}, m_space.pixelsWide, m_space.pixelsHigh);
    // The cut shape is convex, so triangles fanned out from its first corner fill it: five corners
    // give 0 1 2, 0 2 3 and 0 3 4. Fewer than three corners give none.
    for (std::size_t i = 1; i + 1 < polygon.count; ++i) {
        m_clipped.insert(m_clipped.end(),
                         {polygon.vertices[0], polygon.vertices[i], polygon.vertices[i + 1]});
    }
}

// Sends the waiting triangles in one call and empties the list. They all belong to the batch at
// hand, because drawTriangles ends with a flush, so a single sampler fits them all.
void SdlRenderer::flushGeometry(const Sampler& sampler) {
    if (m_clipped.empty()) {
        return;
    }
    settleClear();
    SDL_Texture* const texture = sampler.texture;
    if (texture != nullptr) {
        // Geometry takes its colour from the vertices alone.
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(sampler.blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    ++m_counts.geometryCalls;
    m_counts.triangles += m_clipped.size() / 3;
    SDL_RenderGeometry(m_renderer, texture, m_clipped.data(), static_cast<int>(m_clipped.size()), nullptr, 0);
    m_clipped.clear();
}

void SdlRenderer::endFrame() {
    // A frame in which nothing was drawn is still cleared to black here.
    settleClear();
    m_stretches.endFrame();
    if (m_presents) {
        SDL_RenderPresent(m_renderer);
    }
    dropUnusedTextures();
}

void SdlRenderer::beginTarget(engine::Texture2D* target, bool clear, const engine::Color4F& clearColor) {
    // SDL clears whichever target is current, so the screen's clear has to happen before the
    // switch.
    settleClear();
    Target entry{target, nullptr};
    if (target != nullptr && target->getPixelsWide() > 0 && target->getPixelsHigh() > 0) {
        entry.sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                             target->getPixelsWide(), target->getPixelsHigh());
    }
    // Both stacks grow even when the texture could not be made, so that each endTarget finds its
    // own entry and its space to restore.
    m_savedSpaces.push_back(m_space);
    m_targets.push_back(entry);
    if (entry.sdlTexture == nullptr) {
        engine::log(engine::LogLevel::Warning, "render", "cannot draw into a texture: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderTarget(m_renderer, entry.sdlTexture);
    const auto wide = static_cast<float>(target->getPixelsWide());
    const auto high = static_cast<float>(target->getPixelsHigh());
    // A target is drawn at one unit per pixel, with its own height for turning y over.
    m_space = {1.0f, 1.0f, high, wide, high};
    if (clear) {
        const engine::Color4B c = clearColor.toColor4B();
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(m_renderer);
    } else if (target->hasPixels()) {
        // Keep what the texture held: start from its pixels.
        if (const Uploaded* old = textureFor(*target)) {
            SDL_SetTextureBlendMode(old->texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(m_renderer, old->texture, nullptr, nullptr);
        }
    }
}

void SdlRenderer::endTarget() {
    if (m_targets.empty()) {
        return;
    }
    const Target target = m_targets.back();
    m_targets.pop_back();
    if (target.sdlTexture != nullptr) {
        const int width = target.texture->getPixelsWide();
        const int height = target.texture->getPixelsHigh();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                         4);
        // Pixels are read while the target is still the current one, then handed to the engine's
        // texture; after a failed read it keeps what it had.
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) ==
            0) {
            target.texture->setPremultipliedAlpha(false);
            target.texture->setPixels(width, height, std::move(pixels));
        }
        SDL_DestroyTexture(target.sdlTexture);
    }
    // Goes back to the enclosing target, or to the screen when there is none.
    SDL_SetRenderTarget(m_renderer, m_targets.empty() ? nullptr : m_targets.back().sdlTexture);
    m_space = m_savedSpaces.back();
    m_savedSpaces.pop_back();
}

void SdlRenderer::textureDecoded(const engine::Texture2D& texture) {
    if (texture.hasPixels() && !texture.getPixels().empty()) {
        textureFor(texture);
    }
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    // Every byte is read back: a buffer kept from the last shot is not cleared first.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

// Returns the upload for a texture, refreshing it when the engine's pixels have a new version, or
// null when SDL cannot make one. Each call also marks the texture as used in this frame, which is
// what dropUnusedTextures goes by.
const SdlRenderer::Uploaded* SdlRenderer::textureFor(const engine::Texture2D& texture) {
    Uploaded& uploaded = m_textures[texture.getId()];
    uploaded.lastUsedFrame = m_frame;
    // A texture from prepareTexture exists but holds no pixels yet, hence the check of filled
    // beside the version.
    if (uploaded.texture != nullptr && uploaded.filled && uploaded.version == texture.getVersion()) {
        return &uploaded;
    }
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (uploaded.texture != nullptr) {
        int oldWidth = 0;
        int oldHeight = 0;
        SDL_QueryTexture(uploaded.texture, nullptr, nullptr, &oldWidth, &oldHeight);
        // An SDL texture cannot be resized; one of the same size is refilled in place.
        if (oldWidth != width || oldHeight != height) {
            SDL_DestroyTexture(uploaded.texture);
            uploaded.texture = nullptr;
        }
    }
    if (uploaded.texture == nullptr) {
        uploaded.texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (uploaded.texture == nullptr) {
            engine::log(engine::LogLevel::Warning, "render", "[%s] cannot be uploaded: %s",
                        texture.getPath().c_str(), SDL_GetError());
            // Erasing the entry lets a later draw try again from the start.
            m_textures.erase(texture.getId());
            return nullptr;
        }
    }
    // Only premultiplied pictures need a converted copy (kept for parallelograms); the others upload as
    // they are.
    if (texture.hasPremultipliedAlpha()) {
        uploaded.straight = straightAlpha(texture);
        SDL_UpdateTexture(uploaded.texture, nullptr, uploaded.straight.data(), width * 4);
    } else {
        uploaded.straight.clear();
        SDL_UpdateTexture(uploaded.texture, nullptr, texture.getPixels().data(), width * 4);
    }
    // Judged from the engine's pixels in either case, as removing premultiplication leaves alpha
    // unchanged.
    uploaded.rows = rowKinds(texture.getPixels(), width, height);
    // Runs are built for the software renderer only, and only from a buffer of the full size.
    uploaded.runs =
        m_software && uploaded.rows.size() * static_cast<std::size_t>(width) * 4 == texture.getPixels().size()
            ? PixelRuns(texture.getPixels().data(), width, height)
            : PixelRuns();
    uploaded.opaque = !uploaded.rows.empty() && std::all_of(uploaded.rows.begin(), uploaded.rows.end(),
                                                            [](std::uint8_t r) { return r == OpaqueRow; });
    uploaded.version = texture.getVersion();
    uploaded.filled = true;
    return &uploaded;
}

void SdlRenderer::prepareTexture(const engine::Texture2D& texture) {
    // SDL clears a new texture's memory, which costs about what decoding its pixels does: done meanwhile.
    Uploaded& uploaded = m_textures[texture.getId()];
    uploaded.lastUsedFrame = m_frame;
    // The filled flag stays false, so textureFor still uploads the pixels at the first use. If
    // creation fails here, textureFor tries it again itself.
    if (uploaded.texture == nullptr) {
        uploaded.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texture.getPixelsWide(), texture.getPixelsHigh());
    }
}

void SdlRenderer::dropUnusedTextures() {
    const auto unseen = [this](const Uploaded& uploaded) {
        // Last used in frame 100, a texture is kept through frame 220 and dropped at the end of
        // 221.
        return m_frame - uploaded.lastUsedFrame > unusedFramesBeforeDrop;
    };
    // The list of textures to keep is asked for only when something is about to be dropped; those
    // on it count as used now, which gives them another 120 frames.
    if (m_keptTextures && std::any_of(m_textures.begin(), m_textures.end(),
                                      [&unseen](const auto& entry) { return unseen(entry.second); })) {
        for (const engine::Texture2D* texture : m_keptTextures()) {
            if (const auto found = m_textures.find(texture->getId()); found != m_textures.end()) {
                found->second.lastUsedFrame = m_frame;
            }
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (unseen(it->second)) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
