/*
 * Holds the shared blend presets and the empty defaults of the optional hooks, so a back end
 * overrides only those it needs.
 */
#include "engine/render/Renderer.h"

namespace engine {

// With a source alpha of 0.25 the result is 0.25 * source + 0.75 * destination.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};
const BlendFunc BlendFunc::DISABLE{BlendFactor::One, BlendFactor::Zero};

Renderer::~Renderer() = default;

void Renderer::beginTarget(Texture2D*, bool, const Color4F&) {}

void Renderer::endTarget() {}

void Renderer::prepareTexture(const Texture2D&) {}

void Renderer::textureDecoded(const Texture2D&) {}

}  // namespace engine
