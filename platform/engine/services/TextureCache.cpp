/*
 * Keeps textures by name and holds one reference to each entry. `addImage` returns the cached
 * texture or reads the file: the header gives the size at once, while the pixels wait in a
 * deferred callback. A picture that cannot be found or has a bad header gets a checkerboard
 * placeholder, so callers receive a texture either way. Lookups hand out borrowed pointers, and
 * the remove methods drop the cache's reference, so a caller that keeps a texture must retain it.
 */
#include "engine/services/TextureCache.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

namespace {
// Holding the instance in a slot lets it be destroyed on request; the next `getInstance` then
// builds an empty cache.
std::unique_ptr<TextureCache>& instanceSlot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

constexpr const char* placeholderPath = "<missing picture>";

// Magenta and black squares: nothing in the game looks like it, so a missing picture shows at once.
std::vector<uint8_t> checkerboard(int wide, int high) {
    std::vector<uint8_t> rgba(size_t(wide) * size_t(high) * 4);
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            // Squares are 8 pixels wide: (0, 0) sums to 0 and is magenta, (8, 0) sums to 1 and is
            // black, (8, 8) sums to 2 and is magenta again.
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &rgba[(size_t(y) * size_t(wide) + size_t(x)) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return rgba;
}

Texture2D* makePlaceholder() {
    constexpr int size = TextureCache::placeholderSize;
    Texture2D* texture = Texture2D::createWithPixels(size, size, checkerboard(size, size));
    texture->setPath(placeholderPath);
    return texture;
}

// The picture's size comes from its header at once; its pixels are decoded when something first needs
// them (drawing, a render texture), which a headless run that draws nothing never does.
Texture2D* readPicture(const std::string& file) {
    std::string error;
    auto bytes = FileUtils::getInstance()->getContents(file, &error);
    if (!bytes) {
        const std::string why = error.empty() ? "not found" : "cannot be read (" + error + ")";
        log(LogLevel::Error, "TextureCache", "[%s] %s; showing a placeholder", file.c_str(), why.c_str());
        return nullptr;
    }
    const auto size = Image::readPngSize(*bytes, &error);
    if (!size) {
        log(LogLevel::Error, "TextureCache", "[%s] cannot be decoded (%s); showing a placeholder",
            file.c_str(), error.c_str());
        return nullptr;
    }
    const int wide = size->width;
    const int high = size->height;
    // The callback may run long after this function returns, so it owns copies of the name and
    // size and takes over the compressed bytes.
    Texture2D* texture = Texture2D::createDeferred(wide, high, [file, wide, high, png = std::move(*bytes)] {
        std::string why;
        if (auto image = Image::decodePng(png, &why)) {
            return image->releaseData();
        }
        // NOTE: a picture broken past its header only shows when it is drawn.
        log(LogLevel::Error, "TextureCache", "[%s] cannot be decoded (%s); showing a placeholder",
            file.c_str(), why.c_str());
        // Uses the size from the header, which the texture was already created with.
        return checkerboard(wide, high);
    });
    texture->setPath(file);
    return texture;
}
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
    if (Texture2D* cached = getTextureForKey(file)) {
        return cached;
    }
    Texture2D* texture = readPicture(file);
    if (!texture) {
        texture = makePlaceholder();
    }
    texture->retain();
    // A placeholder is stored under the file's name as well, so a missing picture is looked up and
    // logged once, until its entry is removed.
    m_textures[file] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    // Retained before the old entry is released: if the same texture is added again under its
    // name, releasing first could destroy it.
    texture->retain();
    // A texture that already has a path keeps it, so it can be cached under a name that differs
    // from its path.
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
    // Scans the whole map, since one texture can sit under several names, each with its own
    // reference. The argument is only compared, so it does not matter if a release here destroys
    // it.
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
    // The map is emptied before anything is released, so code run by a texture's destruction finds
    // no entries that are about to dangle.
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
        // A count of 1 is the cache's own reference. A texture stored under two names counts at
        // least 2 and therefore stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<Texture2D*> TextureCache::getTextures() const {
    std::vector<Texture2D*> textures;
    textures.reserve(m_textures.size());
    for (const auto& [name, texture] : m_textures) {
        textures.push_back(texture);
    }
    return textures;
}

// Goes by the path alone, so a picture whose pixels fail to decode later shows the checkerboard
// but keeps its file path and gives false.
bool TextureCache::isPlaceholder(const Texture2D* texture) {
    return texture && texture->getPath() == placeholderPath;
}

}  // namespace engine
