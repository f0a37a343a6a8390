#include "desktop/DecodeAhead.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/Director.h"
#include "engine/base/AffineTransform.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/TextureCache.h"

namespace desktop {

namespace {

// Walks a frame without drawing it and keeps its textures: all, or those whose pixels still wait to be
// decoded.
class DrawnTextures final : public engine::Renderer {
public:
    explicit DrawnTextures(bool pendingOnly) : m_pendingOnly(pendingOnly) {}
    void beginFrame(const engine::Size&) override {}
    void endFrame() override {}
    void drawTriangles(const engine::TriangleBatch& batch) override {
        const engine::Texture2D* texture = batch.texture;
        if (texture != nullptr && (!m_pendingOnly || texture->isDecodePending()) &&
            m_seen.insert(texture).second) {
            m_textures.push_back(texture);
        }
    }
    const std::vector<const engine::Texture2D*>& textures() const { return m_textures; }

private:
    bool m_pendingOnly;
    std::unordered_set<const engine::Texture2D*> m_seen;
    std::vector<const engine::Texture2D*> m_textures;
};

// More threads than this mostly wait for memory.
constexpr unsigned mostThreads = 8;

// Decodes the textures still pending, several at a time when there are several, while `renderer` makes
// room for them; hands every texture to the renderer once its pixels are there.
void decodeTogether(const std::vector<const engine::Texture2D*>& textures, engine::Renderer& renderer) {
    std::vector<const engine::Texture2D*> pending;
    for (const engine::Texture2D* texture : textures) {
        if (texture->isDecodePending()) {
            pending.push_back(texture);
        } else if (texture->hasPixels()) {
            renderer.textureDecoded(*texture);
        }
    }
    const unsigned threads = std::min({static_cast<unsigned>(pending.size()),
                                       std::max(1u, std::thread::hardware_concurrency()), mostThreads});
    std::atomic<std::size_t> next{0};
    const std::unique_ptr<std::atomic<bool>[]> decoded(new std::atomic<bool>[pending.size()]);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        decoded[i] = false;
    }
    const auto decodeOne = [&](std::size_t i) {
        pending[i]->getPixels();
        decoded[i].store(true, std::memory_order_release);
    };
    const auto work = [&] {
        for (std::size_t i = next++; i < pending.size(); i = next++) {
            decodeOne(i);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
        helpers.emplace_back(work);
    }
    for (const engine::Texture2D* texture : pending) {
        renderer.prepareTexture(*texture);
    }
    // This thread hands each decoded picture to the renderer while the others go on decoding, and
    // decodes one itself whenever none is waiting.
    std::vector<bool> handed(pending.size(), false);
    for (std::size_t left = pending.size(); left > 0;) {
        bool handedOne = false;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!handed[i] && decoded[i].load(std::memory_order_acquire)) {
                renderer.textureDecoded(*pending[i]);
                handed[i] = true;
                handedOne = true;
                --left;
            }
        }
        if (handedOne) {
            continue;
        }
        if (const std::size_t i = next++; i < pending.size()) {
            decodeOne(i);
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace

void decodeAhead(engine::Director& director, engine::Renderer& renderer) {
    if (engine::Texture2D::getPendingDecodeCount() == 0) {
        return;
    }
    DrawnTextures pending(true);
    director.setRenderer(&pending);
    director.drawScene();
    director.setRenderer(&renderer);
    decodeTogether(pending.textures(), renderer);
}

std::vector<const engine::Texture2D*> decodeCachedAfter(std::uint64_t id, engine::Renderer& renderer) {
    if (engine::Texture2D::getLastId() == id || engine::Texture2D::getPendingDecodeCount() == 0) {
        return {};
    }
    std::vector<const engine::Texture2D*> textures;
    for (const engine::Texture2D* texture : engine::TextureCache::getInstance()->getTextures()) {
        if (texture->getId() > id && texture->isDecodePending()) {
            textures.push_back(texture);
        }
    }
    decodeTogether(textures, renderer);
    return textures;
}

std::vector<const engine::Texture2D*> scenePictures(engine::Scene& scene) {
    DrawnTextures drawn(false);
    // A transition keeps its incoming scene hidden until that shows.
    const bool visible = scene.isVisible();
    scene.setVisible(true);
    scene.visit(drawn, engine::AffineTransform::IDENTITY, 255);
    scene.setVisible(visible);
    return drawn.textures();
}

std::vector<const engine::Texture2D*> decodeSceneAhead(engine::Scene& scene, engine::Renderer& renderer) {
    std::vector<const engine::Texture2D*> textures = scenePictures(scene);
    decodeTogether(textures, renderer);
    return textures;
}

}  // namespace desktop
