// The floor of a drawn frame: what the engine's renderer was handed, drawn straight through SDL with one
// rectangle copy per picture (turned or mirrored where the picture is), in the same order, with the
// textures uploaded once beforehand.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace bench {

/// Keeps what one frame handed to the renderer, in pixels of a `width` x `height` output (y down).
class FrameRecorder final : public engine::Renderer {
public:
    // Vertices and indices are copies, but the texture is only pointed at and must live until
    // BareFrame has uploaded it.
    struct Batch {
        const engine::Texture2D* texture = nullptr;
        engine::BlendFunc blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    FrameRecorder(int width, int height) : m_width(width), m_height(height) {}

    // Starts a new recording, so only the latest frame is held. It must come before drawTriangles,
    // which relies on the scales and height set here.
    void beginFrame(const engine::Size& designSize) override {
        m_batches.clear();
        m_scaleX = static_cast<float>(m_width) / designSize.width;
        m_scaleY = static_cast<float>(m_height) / designSize.height;
        m_designHeight = designSize.height;
    }
    void drawTriangles(const engine::TriangleBatch& batch) override {
        Batch kept{batch.texture, batch.blend, {}, {}};
        for (std::size_t i = 0; i < batch.vertexCount; ++i) {
            const engine::Vertex& v = batch.vertices[i];
            // Scales to output pixels and turns y over. With a 512x384 design on 1024x768, (100,
            // 84) becomes (200, 600).
            kept.vertices.push_back({{v.x * m_scaleX, (m_designHeight - v.y) * m_scaleY},
                                     {v.color.r, v.color.g, v.color.b, v.color.a},
                                     {v.u, v.v}});
        }
        // Copied because the recording is read after the draw call has returned, when the caller's
        // arrays may be gone.
        kept.indices.assign(batch.indices, batch.indices + batch.indexCount);
        m_batches.push_back(std::move(kept));
    }
    void endFrame() override {}

    const std::vector<Batch>& batches() const { return m_batches; }

private:
    int m_width;
    int m_height;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_designHeight = 0.0f;
    std::vector<Batch> m_batches;
};

/// The recorded frame as bare SDL calls: a copy per quad (SDL_RenderCopyExF where it is turned or
/// mirrored), SDL_RenderGeometry for anything that is not a quad.
class BareFrame {
public:
    struct Counts {
        std::size_t copies = 0;
        // Counts copies with an angle; one that is only mirrored is not included, though it also
        // goes through SDL_RenderCopyExF.
        std::size_t turnedCopies = 0;
        std::size_t triangles = 0;
    };

    // Does all uploading and sorting out of shapes up front, so that draw only replays commands.
    // The batches are not needed afterwards, but the renderer must outlive this object.
    BareFrame(SDL_Renderer* renderer, const std::vector<FrameRecorder::Batch>& batches)
        : m_renderer(renderer) {
        for (const FrameRecorder::Batch& batch : batches) {
            SDL_Texture* texture = upload(batch.texture);
            // A destination factor of One means additive; every other factor is drawn as ordinary
            // alpha blending.
            const SDL_BlendMode blend =
                batch.blend.dst == engine::BlendFactor::One ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            std::vector<SDL_Vertex> loose;
            for (std::size_t t = 0; t + 5 < batch.indices.size(); t += 6) {
                // On success addQuad has already queued a copy. Otherwise the six corners are
                // written out without indices, to be drawn as two triangles.
                if (!addQuad(batch, &batch.indices[t], texture, blend)) {
                    for (int k = 0; k < 6; ++k) {
                        loose.push_back(batch.vertices[static_cast<std::size_t>(batch.indices[t + k])]);
                    }
                }
            }
            if (!loose.empty()) {
                m_commands.push_back({texture, blend, {}, {}, 0.0, SDL_FLIP_NONE, {}, std::move(loose)});
                // Counted from the stored command, since loose has just been moved from.
                m_counts.triangles += m_commands.back().triangles.size() / 3;
            }
        }
    }
    ~BareFrame() {
        for (auto& [texture, sdl] : m_uploaded) {
            SDL_DestroyTexture(sdl);
        }
    }
    // A copy would destroy the same textures a second time.
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    void draw() const {
        // Target and colour are set every time because other code may draw through the same
        // renderer between calls.
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        for (const Command& c : m_commands) {
            if (!c.triangles.empty()) {
                SDL_SetTextureBlendMode(c.texture, c.blend);
                // The tint is already in the vertex colours, so modulation left by an earlier copy
                // of the same texture is reset to neutral.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_RenderGeometry(m_renderer, c.texture, c.triangles.data(),
                                   static_cast<int>(c.triangles.size()), nullptr, 0);
                continue;
            }
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            // Upright, unmirrored pictures take the plain copy; the exact comparison works because
            // addQuad snaps tiny angles to zero.
            if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(m_renderer, c.texture, &c.source, &c.destination);
            } else {
                // The null centre turns the picture about the middle of its destination, which is
                // how addQuad worked out that rectangle.
                SDL_RenderCopyExF(m_renderer, c.texture, &c.source, &c.destination, c.angle, nullptr, c.flip);
            }
        }
    }
    const Counts& counts() const { return m_counts; }

private:
    // The constructor fills one of these by position, so the order of the members matters.
    // Non-empty triangles mark a geometry command; source, destination, angle, flip and colour
    // then go unused.
    struct Command {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect source{};
        SDL_FRect destination{};
        double angle = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color colour{};
        std::vector<SDL_Vertex> triangles;
    };

    SDL_Texture* upload(const engine::Texture2D* texture) {
        // Without a texture addQuad refuses the quad, so it ends up as geometry filled with the
        // vertex colours alone.
        if (texture == nullptr || !texture->hasPixels()) {
            return nullptr;
        }
        // Each texture is uploaded once, however many batches use it.
        auto found = m_uploaded.find(texture);
        if (found != m_uploaded.end()) {
            return found->second;
        }
        std::vector<std::uint8_t> pixels = texture->getPixels();
        // The blend modes used here expect straight alpha, so premultiplied colours are divided
        // back, in a local copy that leaves the engine's pixels alone.
        if (texture->hasPremultipliedAlpha()) {
            for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
                // Alpha 0 would divide by zero, and alpha 255 changes nothing.
                if (const int a = pixels[i + 3]; a != 0 && a != 255) {
                    for (int c = 0; c < 3; ++c) {
                        // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 +
                        // 64) / 128 = 128. The cap holds colours that exceed their alpha: 200 at
                        // alpha 100 would give 510.
                        pixels[i + c] =
                            static_cast<std::uint8_t>(std::min(255, (pixels[i + c] * 255 + a / 2) / a));
                    }
                }
            }
        }
        SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texture->getPixelsWide(), texture->getPixelsHigh());
        SDL_UpdateTexture(sdl, nullptr, pixels.data(), texture->getPixelsWide() * 4);
        m_uploaded[texture] = sdl;
        return sdl;
    }

    // Two triangles over four corners: the corners at the smallest and largest texture coordinates give
    // the picture's top-left, top-right and bottom-left, so its size, turn and mirroring.
    bool addQuad(const FrameRecorder::Batch& batch, const int* six, SDL_Texture* texture,
                 SDL_BlendMode blend) {
        std::vector<int> corners(six, six + 6);
        // Sorting first matters because std::unique drops only adjacent repeats. Indices 0, 1, 2,
        // 1, 3, 2 leave the four corners 0, 1, 2, 3.
        std::sort(corners.begin(), corners.end());
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        if (corners.size() != 4 || texture == nullptr) {
            return false;
        }
        const SDL_Vertex* v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = &batch.vertices[static_cast<std::size_t>(corners[static_cast<std::size_t>(i)])];
        }
        float u0 = 1e9f, u1 = -1e9f, t0 = 1e9f, t1 = -1e9f;
        for (const SDL_Vertex* c : v) {
            u0 = std::min(u0, c->tex_coord.x);
            u1 = std::max(u1, c->tex_coord.x);
            t0 = std::min(t0, c->tex_coord.y);
            t1 = std::max(t1, c->tex_coord.y);
        }
        const auto at = [&](float u, float t) -> const SDL_Vertex* {
            for (const SDL_Vertex* c : v) {
                // Exact comparison works because the limits were taken from these same vertices.
                if (c->tex_coord.x == u && c->tex_coord.y == t) {
                    return c;
                }
            }
            return nullptr;
        };
        const SDL_Vertex* topLeft = at(u0, t0);
        const SDL_Vertex* topRight = at(u1, t0);
        const SDL_Vertex* bottomLeft = at(u0, t1);
        // Texture coordinates that do not form an upright rectangle have no vertex at one of these
        // corners, so the shape is left to the triangle path.
        if (topLeft == nullptr || topRight == nullptr || bottomLeft == nullptr) {
            return false;
        }
        int wide = 0, high = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &wide, &high);
        const float ax = topRight->position.x - topLeft->position.x,
                    ay = topRight->position.y - topLeft->position.y;
        const float bx = bottomLeft->position.x - topLeft->position.x,
                    by = bottomLeft->position.y - topLeft->position.y;
        // The cross product of the top and left edges is positive with y down unless the picture
        // is mirrored: edges (40, 0) and (0, 20) give 800, (-40, 0) and (0, 20) give -800.
        const bool mirrored = ax * by - ay * bx < 0.0f;
        const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
        // The centre is half of both edges from the top-left corner, and stays right at any angle.
        const float cx = topLeft->position.x + (ax + bx) / 2.0f, cy = topLeft->position.y + (ay + by) / 2.0f;
        // Degrees clockwise, as SDL turns with y down: a top edge of (0, 40) gives 90. A mirrored
        // edge is reversed first, so a plain left-right flip gives 0 and an upside-down picture
        // becomes a flip plus a half turn.
        double angle = std::atan2(mirrored ? -ay : ay, mirrored ? -ax : ax) * 180.0 / 3.14159265358979;
        // Rounding noise would otherwise send upright pictures through the turning copy and count
        // them as turned.
        if (std::fabs(angle) < 1e-3) {
            angle = 0.0;
        }
        Command c;
        c.texture = texture;
        c.blend = blend;
        // Texture coordinates become whole texels, rounded so that a product just under an integer
        // does not lose one: 0.25 of 256 is 64.
        c.source = {static_cast<int>(std::lround(u0 * static_cast<float>(wide))),
                    static_cast<int>(std::lround(t0 * static_cast<float>(high))),
                    static_cast<int>(std::lround((u1 - u0) * static_cast<float>(wide))),
                    static_cast<int>(std::lround((t1 - t0) * static_cast<float>(high)))};
        // The rectangle is the unturned one around the same centre; SDL applies the angle and flip
        // when drawing.
        c.destination = {cx - w / 2.0f, cy - h / 2.0f, w, h};
        c.angle = angle;
        c.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        // A copy has a single colour, so the first corner's is used for the whole picture.
        c.colour = v[0]->color;
        m_commands.push_back(c);
        ++m_counts.copies;
        m_counts.turnedCopies += angle != 0.0 ? 1 : 0;
        return true;
    }

    // Borrowed; the destructor frees the textures but leaves the renderer alone.
    SDL_Renderer* m_renderer;
    std::map<const engine::Texture2D*, SDL_Texture*> m_uploaded;
    std::vector<Command> m_commands;
    Counts m_counts;
};

}  // namespace bench
