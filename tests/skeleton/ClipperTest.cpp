#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "skeleton/Clipper.h"

namespace skeleton {
namespace {

struct Clipped {
    float area = 0.0f;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// The rectangle x -20..20, y 0..80 as two triangles, textured so that u = (x + 20) / 40 and v = y / 80;
// clipped to `polygon`. Every corner that comes out must keep that texture mapping.
Clipped clipRectangle(const std::vector<float>& polygon) {
    const float positions[] = {-20, 0, -20, 80, 20, 80, 20, 0};
    const float uvs[] = {0, 0, 0, 1, 1, 1, 1, 0};
    const std::uint16_t triangles[] = {0, 1, 2, 2, 3, 0};
    Clipper clipper;
    EXPECT_TRUE(clipper.begin(polygon.data(), static_cast<int>(polygon.size() / 2)));
    clipper.clip(positions, uvs, triangles, 6);
    Clipped out;
    const auto& p = clipper.positions();
    const auto& t = clipper.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const float* a = &p[2 * t[i]];
        const float* b = &p[2 * t[i + 1]];
        const float* c = &p[2 * t[i + 2]];
        out.area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2.0f;
    }
    for (std::size_t i = 0; i < p.size(); i += 2) {
        out.minX = std::min(out.minX, p[i]);
        out.maxX = std::max(out.maxX, p[i]);
        out.minY = std::min(out.minY, p[i + 1]);
        out.maxY = std::max(out.maxY, p[i + 1]);
        EXPECT_NEAR(clipper.uvs()[i], (p[i] + 20) / 40, 1e-5);
        EXPECT_NEAR(clipper.uvs()[i + 1], p[i + 1] / 80, 1e-5);
    }
    return out;
}

TEST(Clipper, KeepsWhatLiesInsideThePolygonWithItsTextureMapping) {
    // A square x 0..20, y 0..20 overlaps the rectangle by 20 x 20, in either winding.
    for (const auto& square :
         {std::vector<float>{0, 0, 20, 0, 20, 20, 0, 20}, std::vector<float>{0, 0, 0, 20, 20, 20, 20, 0}}) {
        const Clipped c = clipRectangle(square);
        EXPECT_NEAR(c.area, 400.0f, 1e-3);
        EXPECT_NEAR(c.minX, 0.0f, 1e-4);
        EXPECT_NEAR(c.maxX, 20.0f, 1e-4);
        EXPECT_NEAR(c.minY, 0.0f, 1e-4);
        EXPECT_NEAR(c.maxY, 20.0f, 1e-4);
    }
    // A concave L over the whole rectangle: its foot 40 x 20 and its upright 20 x 60.
    const Clipped l = clipRectangle({-20, 0, 20, 0, 20, 20, 0, 20, 0, 80, -20, 80});
    EXPECT_NEAR(l.area, 40 * 20 + 20 * 60, 1e-2);
    // Nothing of it lies beyond the polygon.
    const Clipped none = clipRectangle({30, 0, 50, 0, 40, 20});
    EXPECT_FLOAT_EQ(none.area, 0.0f);

    Clipper clipper;
    const float line[] = {0, 0, 10, 0};
    EXPECT_FALSE(clipper.begin(line, 2));
    EXPECT_FALSE(clipper.isClipping());
}

}  // namespace
}  // namespace skeleton
