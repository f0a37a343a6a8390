#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Size.h"

namespace engine {

class Texture2D;

/// Factors of a blend: result = source * src + destination * dst.
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

/// How drawn triangles combine with what is already drawn.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc& other) const = default;

    /// Straight alpha (PNG pictures).
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    /// Colours already multiplied by alpha (skeleton pages, render textures).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    /// Adds light (particles).
    static const BlendFunc ADDITIVE;
    /// Overwrites the destination.
    static const BlendFunc DISABLE;
};

/// One vertex: a position in design space (y up) already carried through the node's world transform,
/// texture coordinates (0..1, v = 0 is the top row), and a colour whose alpha holds the opacity.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color4B color;
};

/// A batch of triangles for the renderer.
struct TriangleBatch {
    /// The texture to sample, or null for plain colour.
    const Texture2D* texture = nullptr;
    BlendFunc blend;
    const Vertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    /// Three indices per triangle into `vertices`.
    const std::uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
};

/// Where drawing goes. Nodes only know this interface; the desktop implements it with SDL, the tests
/// with the null renderer.
class Renderer {
public:
    virtual ~Renderer();

    /// Starts a frame of the given design size, cleared to black.
    virtual void beginFrame(const Size& designSize) = 0;
    /// Draws the triangles; the pointers are valid only during the call.
    virtual void drawTriangles(const TriangleBatch& batch) = 0;
    /// Ends the frame (presents it).
    virtual void endFrame() = 0;
    /// Redirects drawing into the texture until `endTarget`, first clearing it when `clear` is set; the
    /// texture's size in pixels equals the design units drawn. The default draws nowhere.
    virtual void beginTarget(Texture2D* target, bool clear, const Color4F& clearColor);
    /// Ends the drawing started by `beginTarget`, leaving the pixels in the texture.
    virtual void endTarget();
    /// Told of a texture the next frame draws while its pixels are still being decoded (on other
    /// threads), so the renderer can make room for it meanwhile. The default does nothing.
    virtual void prepareTexture(const Texture2D& texture);
    /// Told, on its own thread, of a texture the coming frames draw once its pixels are there (at once when
    /// they already were), while others may still be decoding: the renderer can make it ready to draw
    /// meanwhile. The default does nothing.
    virtual void textureDecoded(const Texture2D& texture);
};

}  // namespace engine
