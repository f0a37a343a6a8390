#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/PixelRuns.h"
#include "desktop/StretchCache.h"
#include "engine/render/Renderer.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace desktop {

/// Draws the engine's triangles through an SDL renderer (a window's, or the software one into memory).
/// The design space is stretched over the whole output, y up.
class SdlRenderer final : public engine::Renderer {
public:
    /// Draws with `renderer`, which must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const engine::Size& designSize) override;
    void drawTriangles(const engine::TriangleBatch& batch) override;
    void endFrame() override;
    void beginTarget(engine::Texture2D* target, bool clear, const engine::Color4F& clearColor) override;
    void endTarget() override;
    void prepareTexture(const engine::Texture2D& texture) override;
    /// Uploads the texture's pixels now, so the frame that first draws it need not.
    void textureDecoded(const engine::Texture2D& texture) override;

    /// Whether endFrame shows the frame (a window) or leaves it in place (memory).
    void setPresents(bool presents) { m_presents = presents; }
    /// The picture in memory a software renderer draws into, when it has one (null: none): alpha-blended
    /// pictures are then blended straight into its pixels, to the same values SDL gives.
    void setCanvas(SDL_Surface* canvas) { m_canvas = canvas; }
    /// Whether the coming frame builds a scene, whose slowness nobody minds: stretched pictures are then
    /// made ready for blending at once rather than over the next frames.
    void setBuildingFrame(bool building) { m_stretches.setKeepAtOnce(building); }
    /// Asked, when uploads are about to be let go for going unseen, for the textures whose uploads to keep
    /// all the same (a scene waiting under the running one shows them again when it comes back).
    void setKeptTextures(std::function<std::vector<const engine::Texture2D*>()> kept) {
        m_keptTextures = std::move(kept);
    }
    /// The output's pixels as RGBA8, top row first; false when they cannot be read.
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
    /// SDL textures held for the engine's textures (for tests of the cache).
    std::size_t cachedTextureCount() const { return m_textures.size(); }

    /// What the SDL calls of the frame so far covered (for benchmarks and tests).
    struct DrawCounts {
        std::size_t copies = 0;            ///< rectangle copies and fills
        std::size_t parallelograms = 0;    ///< pictures mapped onto parallelograms
        std::size_t geometryCalls = 0;     ///< calls to SDL_RenderGeometry
        std::size_t triangles = 0;         ///< triangles given to those calls, after clipping
        std::size_t clippedTriangles = 0;  ///< triangles that crossed the target's edge
        std::size_t culledBatches = 0;     ///< batches wholly outside the target
    };
    const DrawCounts& drawCounts() const { return m_counts; }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        bool filled = false;  ///< false while the texture was only made, not yet given its pixels
        bool opaque = false;  ///< every texel fully opaque
        /// Each row of texels: fully transparent, fully opaque or neither.
        std::vector<std::uint8_t> rows;
        /// The same within rows, for blends on the canvas (software renderer only).
        PixelRuns runs;
        /// A premultiplied picture's texels with straight alpha, as uploaded (empty for the others).
        std::vector<std::uint8_t> straight;
    };
    /// What a batch samples and how it blends.
    struct Sampler {
        SDL_Texture* texture = nullptr;  ///< null: plain colour
        std::uint64_t id = 0;            ///< the engine texture's id and pixel version
        std::uint64_t version = 0;
        int wide = 1;
        int high = 1;
        bool opaque = false;
        const std::vector<std::uint8_t>* rows = nullptr;
        const PixelRuns* runs = nullptr;       ///< null or empty: none
        const std::uint8_t* texels = nullptr;  ///< RGBA8 with straight alpha, top row first
        int blend = 0;                         ///< an SDL_BlendMode
    };
    struct Target {
        engine::Texture2D* texture = nullptr;
        SDL_Texture* sdlTexture = nullptr;
    };
    struct Space {
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float height = 0.0f;      ///< design height, for flipping y
        float pixelsWide = 0.0f;  ///< the target's size: nothing is drawn beyond it
        float pixelsHigh = 0.0f;
    };

    /// The upload of the texture's current pixels; null when it cannot be made.
    const Uploaded* textureFor(const engine::Texture2D& texture);
    /// Lets go of the uploads unseen for a while, but for those setKeptTextures names.
    void dropUnusedTextures();
    /// Draws the two triangles at `indices` as one rectangle copy when they form a rectangle along the
    /// axes, cut to the target; false otherwise.
    bool copyQuad(const Sampler& sampler, const int* indices);
    void copyStretched(const Sampler& sampler, const SDL_Color& colour, bool overwrites,
                       const SDL_Rect& source, const SDL_FRect& destination);
    /// Copies `source` of `from` unstretched to `destination` in bands of rows, as m_bandKinds (one per
    /// row of `source`) says: fully transparent rows are left out, fully opaque ones overwrite when they
    /// would blend to the same.
    void copyInBands(SDL_Texture* from, int blend, const SDL_Color& colour, const SDL_Rect& source,
                     const SDL_Rect& destination);
    /// Whether a blend is done on the canvas rather than by SDL.
    bool blendsOnCanvas(int blend) const;
    /// Blends the straight-alpha RGBA8 `picture` (rows `pitch` bytes apart) tinted by `colour` onto the
    /// canvas, its texel at column `x`, row `y` on the top left of `destination`, cut to the canvas. `runs`
    /// (null: none) are the picture's, for plain blends.
    void blendOnCanvas(const std::uint8_t* picture, int pitch, int x, int y, const SDL_Rect& destination,
                       const SDL_Color& colour, const PixelRuns* runs);
    /// Clears the screen if the frame has not yet; `covered` when what comes next covers it all anyway.
    void settleClear(bool covered = false);
    /// With SDL's software renderer, draws the two triangles as one picture mapped onto the parallelogram
    /// they make (turned, skewed, cut to the target), when they make one; false otherwise.
    bool copyParallelogram(const Sampler& sampler, const int* indices);
    /// Adds the triangle, cut to the target, to the geometry drawn at the next flush.
    void addClippedTriangle(const int* indices);
    void flushGeometry(const Sampler& sampler);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_canvas = nullptr;
    bool m_presents = true;
    bool m_software = false;      ///< SDL's software renderer, which stretches slowly
    bool m_clearPending = false;  ///< the frame's clear, left out when a picture covers the screen
    StretchCache m_stretches;
    SDL_Texture* m_mapped = nullptr;  ///< where parallelograms are filled before they are blended
    int m_mappedWide = 0;
    int m_mappedHigh = 0;
    std::vector<std::uint32_t> m_mappedOnCanvas;  ///< a parallelogram filled for the canvas
    std::uint64_t m_frame = 0;
    Space m_space;
    std::vector<Space> m_savedSpaces;
    std::vector<Target> m_targets;
    std::unordered_map<std::uint64_t, Uploaded> m_textures;
    std::function<std::vector<const engine::Texture2D*>()> m_keptTextures;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<SDL_Vertex> m_clipped;
    std::vector<std::uint8_t> m_bandKinds;
    DrawCounts m_counts;
};

}  // namespace desktop
