#include "desktop/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace desktop {

namespace {

// An SDL texture nobody drew for this many frames is let go; the engine's texture may be gone.
constexpr std::uint64_t unusedFramesBeforeDrop = 120;

using engine::BlendFactor;

// Pictures are uploaded with straight alpha, so every blend maps to one SDL's software renderer has too.
SDL_BlendMode sdlBlendMode(const engine::BlendFunc& blend) {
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
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

std::vector<std::uint8_t> straightAlpha(const engine::Texture2D& texture) {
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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {}

SdlRenderer::~SdlRenderer() {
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
    m_space = {static_cast<float>(width) / designWidth, static_cast<float>(height) / designHeight,
               designHeight};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::drawTriangles(const engine::TriangleBatch& batch) {
    // A target that could not be made takes what is drawn into it, rather than the screen beneath.
    if (batch.vertices == nullptr || batch.vertexCount == 0 ||
        (!m_targets.empty() && m_targets.back().sdlTexture == nullptr)) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (batch.texture != nullptr && batch.texture->hasPixels()) {
        texture = textureFor(*batch.texture);
        if (texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(texture, sdlBlendMode(batch.blend));
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlendMode(batch.blend));
    }
    // Premultiplied drawing carries opacity in the colour too; undo it, as the pixels were.
    const bool premultipliedColour = batch.blend.src == BlendFactor::One;

    m_vertices.resize(batch.vertexCount);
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
    }
    const int* indices = nullptr;
    int indexCount = 0;
    if (batch.indices != nullptr && batch.indexCount > 0) {
        m_indices.clear();
        for (std::size_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const std::uint16_t a = batch.indices[i], b = batch.indices[i + 1], c = batch.indices[i + 2];
            // A bad index would read outside the vertices; drop that triangle only.
            if (a < batch.vertexCount && b < batch.vertexCount && c < batch.vertexCount) {
                m_indices.insert(m_indices.end(), {a, b, c});
            }
        }
        indices = m_indices.data();
        indexCount = static_cast<int>(m_indices.size());
        if (indexCount == 0) {
            return;
        }
    }
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), static_cast<int>(m_vertices.size()), indices,
                       indexCount);
}

void SdlRenderer::endFrame() {
    if (m_presents) {
        SDL_RenderPresent(m_renderer);
    }
    dropUnusedTextures();
}

void SdlRenderer::beginTarget(engine::Texture2D* target, bool clear, const engine::Color4F& clearColor) {
    Target entry{target, nullptr};
    if (target != nullptr && target->getPixelsWide() > 0 && target->getPixelsHigh() > 0) {
        entry.sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                             target->getPixelsWide(), target->getPixelsHigh());
    }
    m_savedSpaces.push_back(m_space);
    m_targets.push_back(entry);
    if (entry.sdlTexture == nullptr) {
        engine::log(engine::LogLevel::Warning, "render", "cannot draw into a texture: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderTarget(m_renderer, entry.sdlTexture);
    m_space = {1.0f, 1.0f, static_cast<float>(target->getPixelsHigh())};
    if (clear) {
        const engine::Color4B c = clearColor.toColor4B();
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(m_renderer);
    } else if (target->hasPixels()) {
        // Keep what the texture held: start from its pixels.
        if (SDL_Texture* old = textureFor(*target)) {
            SDL_SetTextureBlendMode(old, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(m_renderer, old, nullptr, nullptr);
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
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) ==
            0) {
            target.texture->setPremultipliedAlpha(false);
            target.texture->setPixels(width, height, std::move(pixels));
        }
        SDL_DestroyTexture(target.sdlTexture);
    }
    SDL_SetRenderTarget(m_renderer, m_targets.empty() ? nullptr : m_targets.back().sdlTexture);
    m_space = m_savedSpaces.back();
    m_savedSpaces.pop_back();
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

SDL_Texture* SdlRenderer::textureFor(const engine::Texture2D& texture) {
    Uploaded& uploaded = m_textures[texture.getId()];
    uploaded.lastUsedFrame = m_frame;
    if (uploaded.texture != nullptr && uploaded.version == texture.getVersion()) {
        return uploaded.texture;
    }
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (uploaded.texture != nullptr) {
        int oldWidth = 0;
        int oldHeight = 0;
        SDL_QueryTexture(uploaded.texture, nullptr, nullptr, &oldWidth, &oldHeight);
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
            m_textures.erase(texture.getId());
            return nullptr;
        }
    }
    // Only premultiplied pictures need a converted copy; the others upload as they are.
    if (texture.hasPremultipliedAlpha()) {
        const std::vector<std::uint8_t> pixels = straightAlpha(texture);
        SDL_UpdateTexture(uploaded.texture, nullptr, pixels.data(), width * 4);
    } else {
        SDL_UpdateTexture(uploaded.texture, nullptr, texture.getPixels().data(), width * 4);
    }
    uploaded.version = texture.getVersion();
    return uploaded.texture;
}

void SdlRenderer::dropUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsedFrame > unusedFramesBeforeDrop) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
