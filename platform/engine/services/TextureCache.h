#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

/// Pictures by file name. The cache holds one reference per texture; sprites and other users hold their
/// own, so purging the cache never frees a texture that is still shown.
class TextureCache {
public:
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static TextureCache* getInstance();
    /// Drops the cache (tests call this between cases).
    static void destroyInstance();

    /// The texture for the PNG file, read on first use: its size at once, its pixels when they are first
    /// needed. A file that is missing or whose header cannot be read logs one line and gives a placeholder
    /// (a 64 x 64 magenta and black checkerboard, cached under the name like a picture) so the scene goes
    /// on and the fault shows; the result is never null. Pixels broken past the header log when they are
    /// needed and show the checkerboard at the picture's size.
    Texture2D* addImage(const std::string& file);
    /// Puts a texture under a name (tests make pictures in memory this way); replaces an earlier one.
    void addTexture(const std::string& name, Texture2D* texture);
    /// The cached texture, or null.
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    /// Drops the cache's references to every texture.
    void removeAllTextures();
    /// Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }
    /// Every cached texture, in no particular order.
    std::vector<Texture2D*> getTextures() const;
    /// True for the stand-in of a picture that could not be loaded.
    static bool isPlaceholder(const Texture2D* texture);
    static constexpr int placeholderSize = 64;

private:
    TextureCache() = default;

    std::unordered_map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
