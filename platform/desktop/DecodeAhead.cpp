#include "desktop/DecodeAhead.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace desktop {

namespace {

// Walks a frame without drawing it and keeps the textures whose pixels still wait to be decoded.
class PendingTextures final : public engine::Renderer {
public:
    void beginFrame(const engine::Size&) override {}
    void endFrame() override {}
    void drawTriangles(const engine::TriangleBatch& batch) override {
        const engine::Texture2D* texture = batch.texture;
        if (texture != nullptr && texture->isDecodePending() && m_seen.insert(texture).second) {
            m_textures.push_back(texture);
        }
    }
    const std::vector<const engine::Texture2D*>& textures() const { return m_textures; }

private:
    std::unordered_set<const engine::Texture2D*> m_seen;
    std::vector<const engine::Texture2D*> m_textures;
};

// More threads than this mostly wait for memory.
constexpr unsigned mostThreads = 8;

}  // namespace

void decodeAhead(engine::Director& director, engine::Renderer& renderer) {
    if (engine::Texture2D::getPendingDecodeCount() == 0) {
        return;
    }
    PendingTextures pending;
    director.setRenderer(&pending);
    director.drawScene();
    director.setRenderer(&renderer);
    const std::vector<const engine::Texture2D*>& textures = pending.textures();
    const unsigned threads = std::min({static_cast<unsigned>(textures.size()),
                                       std::max(1u, std::thread::hardware_concurrency()), mostThreads});
    if (threads < 2) {
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < textures.size(); i = next++) {
            textures[i]->getPixels();
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
        helpers.emplace_back(work);
    }
    for (const engine::Texture2D* texture : textures) {
        renderer.prepareTexture(*texture);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace desktop
