#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/ReadResult.h"

namespace engine {
class Texture2D;
}

namespace skeleton {

/// One page image of an atlas.
struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
    bool premultipliedAlpha = false;
    /// The page's texture; set by the file loader, empty for text-only atlases (tests, benchmarks).
    std::shared_ptr<engine::Texture2D> texture;
};

/// One packed picture of a page. Sizes are in pixels; `width`/`height` are the packed size as the
/// picture stands upright, whitespace stripped; the original size and offsets give the stripped margins.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int index = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Left and bottom stripped margins.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int originalWidth = 0;
    int originalHeight = 0;
    /// Counter-clockwise rotation of the picture in the page: 0, 90, 180 or 270.
    int degrees = 0;
    /// Size of the page it lies on, in pixels.
    int pageWidth = 0;
    int pageHeight = 0;
    /// The atlas line that last placed it (its name, bounds, xy, size or rotate line), for errors.
    int line = 0;

    /// Page texture coordinates of a point of the packed picture; s runs right and t down, both 0..1.
    void pageUV(float s, float t, float& u, float& v) const;
};

/// A texture atlas read from the text format: pages and their regions, in file order.
class Atlas {
public:
    /// Parses atlas text. Errors name the line that is wrong; a region that does not lie inside its page
    /// (as far as the page's size is given) is one.
    static ReadResult<Atlas> parse(std::string_view text);

    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const std::vector<AtlasRegion>& regions() const { return m_regions; }
    const AtlasRegion* findRegion(std::string_view name) const;
    /// For the file loader: gives page i its texture; a page without a size in the text takes the texture's.
    /// Returns why a region of the page then lies outside it ("atlas line N: ..."); empty when none does.
    [[nodiscard]] std::string setPageTexture(std::size_t i, std::shared_ptr<engine::Texture2D> texture,
                                             int width, int height);

private:
    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
};

}  // namespace skeleton
