/*
 * Renders node trees on the CPU into a byte buffer and hands the result to a texture that a child
 * sprite shows. beginWithClear wipes the buffer and opens drawing, drawNode sends a node's visit
 * through the Rasterizer, whose drawTriangles blends triangles into the buffer, and end passes the
 * buffer to the texture. m_drawing enforces that order: drawNode and end do nothing outside a
 * begin. newImage and saveToFile read the buffer rather than the texture, so they also see drawing
 * that end has not yet handed over.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Gives one multiplier per channel. Alpha follows the same rule as the colours, so SrcColor scales
// alpha by src.a. The return after the switch covers a value that is none of the enumerators and
// leaves the input unscaled.
Rgba factor(BlendFactor which, const Rgba& src, const Rgba& dst) {
    switch (which) {
        case BlendFactor::Zero:
            return {0, 0, 0, 0};
        case BlendFactor::One:
            return {1, 1, 1, 1};
        case BlendFactor::SrcColor:
            return src;
        case BlendFactor::OneMinusSrcColor:
            return {1 - src.r, 1 - src.g, 1 - src.b, 1 - src.a};
        case BlendFactor::SrcAlpha:
            return {src.a, src.a, src.a, src.a};
        case BlendFactor::OneMinusSrcAlpha:
            return {1 - src.a, 1 - src.a, 1 - src.a, 1 - src.a};
        case BlendFactor::DstColor:
            return dst;
        case BlendFactor::OneMinusDstColor:
            return {1 - dst.r, 1 - dst.g, 1 - dst.b, 1 - dst.a};
        case BlendFactor::DstAlpha:
            return {dst.a, dst.a, dst.a, dst.a};
        case BlendFactor::OneMinusDstAlpha:
            return {1 - dst.a, 1 - dst.a, 1 - dst.a, 1 - dst.a};
    }
    return {1, 1, 1, 1};
}

// Clamps first because blending can leave the 0 to 1 range: One with One can sum to 1.3, which
// must saturate at 255 instead of wrapping in the cast. Rounds to nearest, so 0.5 gives 127.5 and
// then 128.
uint8_t toByte(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Fills triangles into an RGBA buffer (top row first): nearest texel sampling, per-vertex colour
// interpolation and the renderer's blend factors.
class RenderTexture::Rasterizer final : public Renderer {
public:
    Rasterizer(int width, int height)
        : m_width(width), m_height(height), m_pixels(size_t(width) * height * 4, 0) {}

    void clear(const Color4F& colour) {
        for (size_t i = 0; i < m_pixels.size(); i += 4) {
            m_pixels[i] = toByte(colour.r);
            m_pixels[i + 1] = toByte(colour.g);
            m_pixels[i + 2] = toByte(colour.b);
            m_pixels[i + 3] = toByte(colour.a);
        }
    }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Frames mean nothing here: the buffer is cleared by beginWithClear and handed over by end, so
    // one picture can collect several drawNode calls.
    void beginFrame(const Size&) override {}
    void endFrame() override {}
    void drawTriangles(const TriangleBatch& batch) override {
        // Leftover indices that do not make a whole triangle are ignored: with 7 indices the loop
        // runs at 0 and 3 and stops at 6. A triangle naming a vertex past vertexCount is skipped
        // alone, and the rest of the batch still draws.
        for (size_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const uint16_t a = batch.indices[i], b = batch.indices[i + 1], c = batch.indices[i + 2];
            if (a < batch.vertexCount && b < batch.vertexCount && c < batch.vertexCount) {
                fill(batch, batch.vertices[a], batch.vertices[b], batch.vertices[c]);
            }
        }
    }

private:
    struct Point {
        float x, y;
    };
    // Twice the signed area of the triangle a, b, p; the sign tells the side of the line a to b on
    // which p lies. For (0,0), (4,0), (0,4) it is 4 * 4 - 0 = 16, twice the area of 8.
    static float edge(const Point& a, const Point& b, const Point& p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // A pixel centre exactly on an edge shared by two triangles goes to one of them only.
    static bool ownsEdge(const Point& a, const Point& b) { return b.y > a.y || (b.y == a.y && b.x < a.x); }
    // Two triangles of positive area walk their shared edge in opposite directions, and ownsEdge
    // accepts just one direction. Without this tie rule a translucent quad would be blended twice,
    // or not at all, where its diagonal crosses pixel centres.
    static bool inside(float e, const Point& a, const Point& b) {
        return e > 0.0f || (e == 0.0f && ownsEdge(a, b));
    }

    void fill(const TriangleBatch& batch, const Vertex& first, const Vertex& second, const Vertex& third) {
        // Pixel space: x right, y down from the top row; vertices turned so the area is positive.
        const Vertex* vs[3] = {&first, &second, &third};
        Point p[3];
        for (int i = 0; i < 3; ++i) {
            // Vertices come with y up, rows are stored top first: in a picture 100 high, y = 0
            // maps to 100, the lower border of row 99.
            p[i] = {vs[i]->x, float(m_height) - vs[i]->y};
        }
        float area = edge(p[0], p[1], p[2]);
        // Mirrored triangles are drawn too, not culled. Points and vertices must be swapped
        // together, or colours and texture coordinates would land on the wrong corners.
        if (area < 0.0f) {
            std::swap(vs[1], vs[2]);
            std::swap(p[1], p[2]);
            area = -area;
        }
        // Written as a negated comparison so that a NaN area is rejected as well as a degenerate
        // one; the weights below divide by area.
        if (!(area > 1e-12f)) {
            return;
        }
        const Vertex& v0 = *vs[0];
        const Vertex& v1 = *vs[1];
        const Vertex& v2 = *vs[2];
        // The bounding box is cut to the picture, which keeps every write inside m_pixels. For a
        // triangle wholly outside, a minimum exceeds its maximum and the loops do not run.
        const int minX = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int maxX = std::min(m_width - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int minY = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int maxY = std::min(m_height - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        const Texture2D* texture = batch.texture;
        // Without a texture, or with one that holds no pixels, the triangle is filled with the
        // interpolated vertex colour alone.
        const bool sampled = texture && texture->hasPixels();
        const int texWide = sampled ? texture->getPixelsWide() : 0;
        const int texHigh = sampled ? texture->getPixelsHigh() : 0;
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                const Point centre{float(x) + 0.5f, float(y) + 0.5f};
                // Each value belongs to the vertex opposite its edge: e0 to p[0], e1 to p[1], e2
                // to p[2]. They add up to area, so the weights below add up to 1.
                const float e0 = edge(p[1], p[2], centre);
                const float e1 = edge(p[2], p[0], centre);
                const float e2 = edge(p[0], p[1], centre);
                if (!inside(e0, p[1], p[2]) || !inside(e1, p[2], p[0]) || !inside(e2, p[0], p[1])) {
                    continue;
                }
                const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
                Rgba src{(w0 * v0.color.r + w1 * v1.color.r + w2 * v2.color.r) / 255.0f,
                         (w0 * v0.color.g + w1 * v1.color.g + w2 * v2.color.g) / 255.0f,
                         (w0 * v0.color.b + w1 * v1.color.b + w2 * v2.color.b) / 255.0f,
                         (w0 * v0.color.a + w1 * v1.color.a + w2 * v2.color.a) / 255.0f};
                if (sampled) {
                    const float u = w0 * v0.u + w1 * v1.u + w2 * v2.u;
                    const float v = w0 * v0.v + w1 * v1.v + w2 * v2.v;
                    // In a texture 4 texels wide, u = 0.6 gives 2.4 and texel 2. The clamp matters
                    // at the border, where u = 1 gives 4 and must fall back to 3; coordinates
                    // beyond the range repeat the edge texel.
                    const int tx = std::clamp(int(std::floor(u * float(texWide))), 0, texWide - 1);
                    const int ty = std::clamp(int(std::floor(v * float(texHigh))), 0, texHigh - 1);
                    const uint8_t* texel = &texture->getPixels()[(size_t(ty) * texWide + tx) * 4];
                    src = {src.r * texel[0] / 255.0f, src.g * texel[1] / 255.0f, src.b * texel[2] / 255.0f,
                           src.a * texel[3] / 255.0f};
                }
                uint8_t* out = &m_pixels[(size_t(y) * m_width + x) * 4];
                const Rgba dst{out[0] / 255.0f, out[1] / 255.0f, out[2] / 255.0f, out[3] / 255.0f};
                // Both factors come from the pixel as it was before any channel is written. With
                // SrcAlpha and OneMinusSrcAlpha, red 1 at alpha 0.5 over red 0 gives 0.5, stored
                // as 128.
                const Rgba s = factor(batch.blend.src, src, dst);
                const Rgba d = factor(batch.blend.dst, src, dst);
                out[0] = toByte(src.r * s.r + dst.r * d.r);
                out[1] = toByte(src.g * s.g + dst.g * d.g);
                out[2] = toByte(src.b * s.b + dst.b * d.b);
                out[3] = toByte(src.a * s.a + dst.a * d.a);
            }
        }
    }

    int m_width;
    int m_height;
    // Four bytes per pixel without row padding, so pixel (x, y) starts at (y * m_width + x) * 4.
    // It starts zeroed, which is transparent black.
    std::vector<uint8_t> m_pixels;
};

// Constructor and destructor are defined here because the header only declares Rasterizer, and
// unique_ptr needs the complete type to delete it.
RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    safeRelease(m_texture);
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int before it could be
    // compared with the limit.
    if (!Node::init() || width <= 0 || height <= 0 || int64_t(width) * height > Image::maxPixels) {
        return false;
    }
    m_rasterizer = std::make_unique<Rasterizer>(width, height);
    m_texture = Texture2D::createWithPixels(width, height, m_rasterizer->pixels());
    if (!m_texture) {
        return false;
    }
    // Own reference, given back in the destructor, because end and getTexture use the texture
    // independently of the sprite. m_sprite gets no such reference and relies on staying a child.
    m_texture->retain();
    m_texture->setPremultipliedAlpha(false);
    m_sprite = Sprite::createWithTexture(m_texture);
    if (!m_sprite) {
        return false;
    }
    addChild(m_sprite);
    return true;
}

void RenderTexture::begin() {
    beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
}

void RenderTexture::beginWithClear(float red, float green, float blue, float alpha) {
    m_rasterizer->clear({red, green, blue, alpha});
    m_drawing = true;
}

void RenderTexture::drawNode(Node* node) {
    if (!m_drawing || !node) {
        return;
    }
    const Node* parent = node->getParent();
    // The parent's world transform puts the node where it stands on the screen. Passing 255 as the
    // parent's opacity keeps a fading ancestor from dimming the picture.
    node->visit(*m_rasterizer, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY, 255);
}

void RenderTexture::end() {
    if (!m_drawing) {
        return;
    }
    m_drawing = false;
    m_texture->setPixels(m_rasterizer->width(), m_rasterizer->height(), m_rasterizer->pixels());
}

Image RenderTexture::newImage(bool flipImage) const {
    Image image(m_rasterizer->width(), m_rasterizer->height(), m_rasterizer->pixels());
    // The buffer already has its top row first, so the flip happens when flipImage is false.
    if (!flipImage) {
        image.flipVertically();
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    std::string path = fileName;
    // The emptiness test must come first, since front() on an empty string is undefined. An empty
    // name therefore goes through the name check like a relative one.
    if (fileName.empty() || fileName.front() != '/') {
        if (!FileUtils::isSafeName(fileName)) {
            log(LogLevel::Error, "RenderTexture", "[%s] is not a file name; nothing saved", fileName.c_str());
            return false;
        }
        path = FileUtils::getInstance()->getWritablePath() + fileName;
    }
    std::string error;
    if (!newImage(true).saveToFile(path, withAlpha, &error)) {
        log(LogLevel::Error, "RenderTexture", "[%s] not saved: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
