#include "engine/services/TextureCache.h"

#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::unique_ptr<TextureCache>& instanceSlot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

// Until pictures are decoded, every name loads as a small picture without pixels.
constexpr int kPlaceholderSize = 64;
}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new TextureCache());
    }
    return slot.get();
}

void TextureCache::destroyInstance() {
    instanceSlot().reset();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) {
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(file)) {
        return cached;
    }
    Texture2D* texture = Texture2D::create(kPlaceholderSize, kPlaceholderSize);
    texture->setPath(file);
    texture->retain();
    m_textures[file] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    texture->retain();
    if (texture->getPath().empty()) {
        texture->setPath(name);
    }
    auto it = m_textures.find(name);
    if (it != m_textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_textures[name] = texture;
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) {
        it->second->release();
        m_textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    std::vector<Texture2D*> released;
    for (auto& [name, texture] : m_textures) {
        released.push_back(texture);
    }
    m_textures.clear();
    for (Texture2D* texture : released) {
        texture->release();
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
