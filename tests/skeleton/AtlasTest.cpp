/*
 * Parses atlas text with Atlas::parse, from the fixture file or written inline, and checks the
 * pages and regions it yields or the error it reports. A result converts to true when parsing
 * worked; the tests assert that before they dereference `value`, so a failed parse prints its
 * error instead of reading a null pointer. Two layouts are covered, along with the mapping from
 * picture to page coordinates and the rule that a region must lie inside its page. That last rule
 * applies in parse when the text gives a page size, and in setPageTexture when the size comes
 * later.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "skeleton/Atlas.h"

namespace skeleton {
namespace {

TEST(Atlas, ReadsPagesAndRegionsOfTheCurrentLayout) {
    const auto result = Atlas::parse(test::readFixture("fixture.atlas"));
    ASSERT_TRUE(result) << result.error;
    const Atlas& atlas = *result.value;
    // An ASSERT, because the lines below index pages()[0] and a wrong count must end the test
    // first.
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.pages()[0].name, "fixture.png");
    EXPECT_EQ(atlas.pages()[0].width, 256);
    EXPECT_EQ(atlas.pages()[0].height, 128);
    EXPECT_TRUE(atlas.pages()[0].premultipliedAlpha);
    ASSERT_EQ(atlas.regions().size(), 3u);

    const AtlasRegion* arm = atlas.findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->degrees, 90);
    // Width and height stay those of the upright picture, 20x60, even though the region is turned
    // by 90 degrees and covers 60x20 on the page.
    EXPECT_EQ(arm->width, 20);
    EXPECT_EQ(arm->height, 60);
    EXPECT_EQ(arm->originalWidth, 20);  // no offsets: the original is the packed size

    const AtlasRegion* head = atlas.findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x, 120);
    EXPECT_FLOAT_EQ(head->offsetX, 2.0f);
    EXPECT_FLOAT_EQ(head->offsetY, 3.0f);
    EXPECT_EQ(head->originalWidth, 36);
    EXPECT_EQ(head->originalHeight, 34);
    // Lookup by name is case-sensitive and gives null for a name that is not there.
    EXPECT_EQ(atlas.findRegion("Head"), nullptr);
}

TEST(Atlas, ReadsTheOlderLayoutWithTwoPages) {
    // In this layout a blank line ends a page's regions and the next line names a new page.
    // Position and size come on separate lines, and the second page leaves out the keys between
    // its size and its first region.
    const char* text =
        "\n"
        "one.png\n"
        "size: 64,32\n"
        "format: RGBA8888\n"
        "filter: Linear,Linear\n"
        "repeat: none\n"
        "dot\n"
        "  rotate: false\n"
        "  xy: 4, 8\n"
        "  size: 10, 12\n"
        "  orig: 14, 16\n"
        "  offset: 1, 2\n"
        "  index: -1\n"
        "\n"
        "two.png\n"
        "size: 32,32\n"
        "ring\n"
        "  rotate: true\n"
        "  xy: 0, 0\n"
        "  size: 8, 4\n";
    const auto result = Atlas::parse(text);
    ASSERT_TRUE(result) << result.error;
    const Atlas& atlas = *result.value;
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.pages()[1].name, "two.png");
    EXPECT_EQ(atlas.pages()[0].width, 64);  // a region's "size" does not overwrite its page's
    const AtlasRegion* dot = atlas.findRegion("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->page, 0);
    EXPECT_EQ((std::array<int, 4>{dot->x, dot->y, dot->width, dot->height}),
              (std::array<int, 4>{4, 8, 10, 12}));
    // `orig` gives 14 while the packed width is 10, so the original size must not be taken from
    // `size` when both are present.
    EXPECT_EQ(dot->originalWidth, 14);
    EXPECT_FLOAT_EQ(dot->offsetY, 2.0f);
    const AtlasRegion* ring = atlas.findRegion("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->page, 1);
    // This layout writes the turn as true or false; true reads as 90 degrees.
    EXPECT_EQ(ring->degrees, 90);
}

TEST(Atlas, MapsPictureCornersToThePage) {
    const auto atlas = test::fixtureAtlas();
    ASSERT_NE(atlas, nullptr);
    struct Case {
        const char* region;
        float s, t, u, v;
    };
    // body lies upright at (2, 2) 40x80; arm is turned and covers 60x20 pixels at (50, 2).
    const Case cases[] = {
        {"body", 0, 0, 2 / 256.0f, 2 / 128.0f},  {"body", 1, 1, 42 / 256.0f, 82 / 128.0f},
        {"arm", 0, 0, 50 / 256.0f, 22 / 128.0f},  // the picture's top-left is the page's bottom-left
        {"arm", 1, 0, 50 / 256.0f, 2 / 128.0f},  {"arm", 0, 1, 110 / 256.0f, 22 / 128.0f},
    };
    // For arm, s runs up the page and t runs across it: s from 0 to 1 takes y from 22 to 2, and t
    // from 0 to 1 takes x from 50 to 110. Dividing by the 256x128 page gives u and v.
    for (const Case& c : cases) {
        float u = 0, v = 0;
        // The lookup is used without a null check, so each name in the table has to exist in the
        // fixture.
        atlas->findRegion(c.region)->pageUV(c.s, c.t, u, v);
        EXPECT_FLOAT_EQ(u, c.u) << c.region << " " << c.s << "," << c.t;
        EXPECT_FLOAT_EQ(v, c.v) << c.region << " " << c.s << "," << c.t;
    }
}

TEST(Atlas, BrokenTextGivesAnErrorNamingTheProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row breaks one rule: a size with no page to belong to, too few or too many numbers, a
    // negative width, a turn of 45 degrees, or a position with no size.
    const Case cases[] = {
        {"", "no page"},
        {"size: 10, 10\n", "before the first page"},
        {"p.png\nsize: ten, 10\n", "bad page size"},
        {"p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3\n", "bad bounds"},
        {"p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3, 4, 5\n", "bad bounds"},
        {"p.png\nsize: 10, 10\nr\nbounds: 1, 2, -3, 4\n", "bad bounds"},
        {"p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3, 4\nrotate: 45\n", "bad rotate"},
        {"p.png\nsize: 10, 10\nr\nxy: 1, 2\n", "has no size"},
        {"p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3, 4\noffsets: 1, 2\n", "bad offsets"},
    };
    for (const Case& c : cases) {
        const auto result = Atlas::parse(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << " gave: " << result.error;
    }
}

TEST(Atlas, ARegionOutsideItsPageIsAnErrorNamingItsLine) {
    struct Case {
        const char* text;
        const char* error;  // empty: the region fits
    };
    // Touching the edge is allowed: 7 + 3 and 6 + 4 both equal 10. 8 + 3 = 11 is outside, and so
    // is the turned region with 5 + 8 = 13. In the second row x + width exceeds the largest int,
    // which must still come out as an error and not wrap to a small number. The line named in the
    // error is the last line of the region in each failing row.
    const Case cases[] = {
        {"p.png\nsize: 10, 10\nr\nbounds: 7, 6, 3, 4\n", ""},
        {"p.png\nsize: 10, 10\nr\nbounds: 2147483647, 2147483647, 3, 4\n", "atlas line 4: region \"r\""},
        {"p.png\nsize: 10, 10\nr\nbounds: -1, 0, 3, 4\n", "atlas line 4: region \"r\""},
        {"p.png\nsize: 10, 10\nr\nbounds: 8, 0, 3, 4\n", "atlas line 4: region \"r\""},
        // Turned, 2x8 covers 8 pixels across the page.
        {"p.png\nsize: 10, 10\nr\nbounds: 5, 0, 2, 8\nrotate: 90\n", "atlas line 5: region \"r\""},
        {"p.png\nsize: 10, 10\nr\n  xy: 9, 9\n  size: 2, 2\n", "atlas line 5: region \"r\""},
        // Without a page size only a sum past the largest int is known to be outside.
        {"p.png\nr\nbounds: 2147483000, 0, 2000, 4\n", "atlas line 3: region \"r\""},
        {"p.png\nr\nbounds: 20, 30, 3, 4\n", ""},
    };
    for (const Case& c : cases) {
        const auto result = Atlas::parse(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(result) << c.text << " gave: " << result.error;
            continue;
        }
        EXPECT_FALSE(result) << c.text;
        // Position 0 means the message must begin with the line and region, not just contain them.
        EXPECT_EQ(result.error.find(c.error), 0u) << c.text << " gave: " << result.error;
        EXPECT_NE(result.error.find("outside its page"), std::string::npos) << result.error;
    }

    // A page without a size in the text takes its picture's; its regions must lie inside that.
    const auto sizeless = Atlas::parse("p.png\nr\nbounds: 10, 10, 8, 4\n");
    ASSERT_TRUE(sizeless) << sizeless.error;
    // Each size is tried on its own copy, so the second call starts from a page that still has no
    // size.
    Atlas small = *sizeless.value;
    // The region ends at x = 10 + 8 = 18, outside a width of 16 but exactly fitting the 18 used
    // below. An empty string from setPageTexture means success.
    EXPECT_EQ(small.setPageTexture(0, nullptr, 16, 16).find("atlas line 3: region \"r\""), 0u);
    Atlas large = *sizeless.value;
    EXPECT_EQ(large.setPageTexture(0, nullptr, 18, 16), "");
    // Regions carry their page's width, so setting the page size has to update them as well.
    EXPECT_EQ(large.regions()[0].pageWidth, 18);
}

}  // namespace
}  // namespace skeleton
