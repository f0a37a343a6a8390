/*
 * Turns atlas text into pages and regions, and maps points of a packed picture to texture
 * coordinates. Parsing is one pass over the lines with a little state (page expected, region
 * open), followed by a pass that copies each page's size into its regions and checks that they
 * fit. A page whose size the text leaves out can only be checked fully once its texture arrives,
 * so setting the texture repeats the copy and the check. Because regions carry their page's size,
 * the coordinate mapping needs no access to the atlas, but for such pages it must wait until the
 * texture is set.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace skeleton {

namespace {

// The result is a view into the same characters, so it is valid only as long as the text behind
// it. Carriage returns count as blanks, which lets text with CRLF line ends parse like text with
// plain newlines.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits "a, b, c" into numbers; false when any field is not a number or the count is wrong.
bool parseInts(std::string_view value, int* out, int count) {
    // Each round reads the field before the next comma and then drops both: "2, 4" gives 2, then
    // goes on with " 4". On failure the fields already read stay in `out`, so callers must not use
    // it after false.
    for (int i = 0; i < count; ++i) {
        const auto comma = value.find(',');
        // Without a comma, `comma` is npos and substr takes all that is left, which is how the
        // last field is read.
        const std::string_view field = trim(value.substr(0, comma));
        if (field.empty()) {
            return false;
        }
        const char* end = field.data() + field.size();
        auto [ptr, ec] = std::from_chars(field.data(), end, out[i]);
        // from_chars stops at the first character that does not fit, so the pointer check is what
        // rejects "12px" or "1.5"; the error code covers non-numbers and values too large for int.
        if (ec != std::errc() || ptr != end) {
            return false;
        }
        // A comma must follow every field but the last, and none may follow the last: this is what
        // enforces the exact count.
        if (i + 1 < count) {
            if (comma == std::string_view::npos) {
                return false;
            }
            value = value.substr(comma + 1);
        } else if (comma != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Why the region does not lie inside a page of that size (0 for a side not known yet); empty when it does.
std::string outsideItsPage(const AtlasRegion& r, int pageWidth, int pageHeight) {
    // A quarter turn swaps the sides the picture takes up in the page, while width and height keep
    // describing it upright.
    const bool sideways = r.degrees == 90 || r.degrees == 270;
    // 64-bit sums: coordinates near INT_MAX must not wrap round into the page.
    const int64_t right = int64_t(r.x) + (sideways ? r.height : r.width);
    const int64_t bottom = int64_t(r.y) + (sideways ? r.width : r.height);
    // An unknown side is still limited to INT_MAX, so an accepted region's far edges fit an int
    // whatever the page turns out to be.
    const int64_t limitX = pageWidth > 0 ? pageWidth : std::numeric_limits<int>::max();
    const int64_t limitY = pageHeight > 0 ? pageHeight : std::numeric_limits<int>::max();
    // The far edges are exclusive and may touch the page's border: x 96 with width 32 fits a page
    // 128 wide, x 97 does not.
    if (r.x >= 0 && r.y >= 0 && right <= limitX && bottom <= limitY) {
        return {};
    }
    return "atlas line " + std::to_string(r.line) + ": region \"" + r.name + "\" at " + std::to_string(r.x) +
           "," + std::to_string(r.y) + " lies outside its page (" + std::to_string(pageWidth) + "x" +
           std::to_string(pageHeight) + ")";
}

}  // namespace

// Finds the region's rectangle in the page as u0..u1 and v0..v1, then lets s and t run along its
// sides in the direction the rotation gives them. For quarter turns s drives v and t drives u.
void AtlasRegion::pageUV(float s, float t, float& u, float& v) const {
    const bool sideways = degrees == 90 || degrees == 270;
    // With the page size still unknown the divisor is 1, which avoids a division by zero and
    // yields plain pixel positions.
    const float pw = pageWidth > 0 ? static_cast<float>(pageWidth) : 1.0f;
    const float ph = pageHeight > 0 ? static_cast<float>(pageHeight) : 1.0f;
    const float u0 = static_cast<float>(x) / pw;
    const float v0 = static_cast<float>(y) / ph;
    const float u1 = static_cast<float>(int64_t(x) + (sideways ? height : width)) / pw;
    const float v1 = static_cast<float>(int64_t(y) + (sideways ? width : height)) / ph;
    switch (degrees) {
        // Example: x 10, y 20, width 30, height 40 on a 100x100 page take up u 0.1..0.5 and v
        // 0.2..0.5. The picture's top-left (s 0, t 0) lands at (0.1, 0.5) and its top-right (s 1,
        // t 0) at (0.1, 0.2), so its top edge runs up the left side of the rectangle.
        case 90:
            u = u0 + t * (u1 - u0);
            v = v1 - s * (v1 - v0);
            break;
        case 180:
            u = u1 - s * (u1 - u0);
            v = v1 - t * (v1 - v0);
            break;
        // The opposite quarter turn: the picture's top edge runs down the right side, from (u1,
        // v0) to (u1, v1).
        case 270:
            u = u1 - t * (u1 - u0);
            v = v0 + s * (v1 - v0);
            break;
        default:
            u = u0 + s * (u1 - u0);
            v = v0 + t * (v1 - v0);
            break;
    }
}

// A linear search that compares names only, so among regions of the same name the first in the
// file wins, whatever their index. The pointer refers into the atlas's own vector and must not
// outlive the atlas.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& region : m_regions) {
        if (region.name == name) {
            return &region;
        }
    }
    return nullptr;
}

std::string Atlas::setPageTexture(std::size_t i, std::shared_ptr<engine::Texture2D> texture, int width,
                                  int height) {
    if (i >= m_pages.size()) {
        return {};
    }
    AtlasPage& page = m_pages[i];
    page.texture = std::move(texture);
    // A size given in the text stays in force even when the texture's differs, since the regions'
    // pixel positions are relative to it. If either side is missing, both are taken from the
    // texture.
    if (page.width <= 0 || page.height <= 0) {
        page.width = width;
        page.height = height;
        for (AtlasRegion& region : m_regions) {
            if (region.page == static_cast<int>(i)) {
                region.pageWidth = width;
                region.pageHeight = height;
                // While the side was unknown, parsing could check this region only against
                // INT_MAX; now the real limit applies.
                if (std::string outside = outsideItsPage(region, width, height); !outside.empty()) {
                    return outside;
                }
            }
        }
    }
    return {};
}

// Any error drops the partly filled atlas and returns null with a message, so a caller gets either
// a complete atlas or none.
ReadResult<Atlas> Atlas::parse(std::string_view text) {
    auto atlas = std::make_shared<Atlas>();
    // A name line right after a blank line (or at the start) opens a page; any other name line opens a
    // region of that page. Property lines belong to the region if one is open, else to the page. This
    // reads both the current layout and the older one with "xy"/"size"/"orig"/"offset" fields.
    bool expectPage = true;
    bool inRegion = false;
    bool origSeen = false;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        return ReadResult<Atlas>{nullptr, "atlas line " + std::to_string(lineNo) + ": " + what};
    };
    // Closes the open region, if there is one, and may be called when there is none. It works on
    // the last region in the vector, so it must run before another is added. Without an original
    // size in the text nothing was stripped, and the packed size serves as the original.
    auto finishRegion = [&]() {
        if (!inRegion) {
            return;
        }
        AtlasRegion& r = atlas->m_regions.back();
        if (!origSeen) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        inRegion = false;
    };

    std::size_t pos = 0;
    // After a last line without a newline, `pos` becomes size + 1 and ends the loop. Text that
    // ends in a newline gives one more, empty line, which merely closes the region.
    while (pos <= text.size()) {
        const auto nl = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            finishRegion();
            if (expectPage) {
                AtlasPage page;
                page.name = std::string(line);
                atlas->m_pages.push_back(std::move(page));
                expectPage = false;
            } else {
                AtlasRegion region;
                region.name = std::string(line);
                // The index cannot be -1: a page is expected from the start, and that state is
                // only cleared once a page exists. The final pass relies on this when it indexes
                // the pages.
                region.page = static_cast<int>(atlas->m_pages.size()) - 1;
                region.line = lineNo;
                atlas->m_regions.push_back(std::move(region));
                inRegion = true;
                origSeen = false;
            }
            continue;
        }
        if (atlas->m_pages.empty()) {
            return fail("a property before the first page name");
        }
        // A property after a blank line still belongs to the last page, and the name after it then
        // opens a region there rather than a new page.
        expectPage = false;
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        int n[4] = {0, 0, 0, 0};
        if (!inRegion) {
            AtlasPage& page = atlas->m_pages.back();
            if (key == "size") {
                // Zero is accepted and means the same as no size: the texture supplies it later.
                if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) {
                    return fail("bad page size \"" + std::string(value) + "\"");
                }
                page.width = n[0];
                page.height = n[1];
            } else if (key == "pma") {
                page.premultipliedAlpha = value == "true";
            }
            // format, filter, repeat and unknown page fields change nothing here.
            continue;
        }
        AtlasRegion& r = atlas->m_regions.back();
        auto need = [&](int count) { return parseInts(value, n, count); };
        // These lines decide where the region lies, so the error for a region outside its page
        // points at the last of them.
        if (key == "bounds" || key == "xy" || key == "size" || key == "rotate") {
            r.line = lineNo;
        }
        if (key == "bounds") {
            // Only the size is checked for negative values here; a negative position is caught by
            // the page check at the end.
            if (!need(4) || n[2] < 0 || n[3] < 0) {
                return fail("bad bounds \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.x = n[0], r.y = n[1], r.width = n[2], r.height = n[3];
        } else if (key == "xy") {
            if (!need(2)) {
                return fail("bad xy \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.x = n[0], r.y = n[1];
        } else if (key == "size") {
            if (!need(2) || n[0] < 0 || n[1] < 0) {
                return fail("bad size \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.width = n[0], r.height = n[1];
        } else if (key == "offsets") {
            if (!need(4)) {
                return fail("bad offsets \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.offsetX = static_cast<float>(n[0]), r.offsetY = static_cast<float>(n[1]);
            // This one line holds what the older layout splits into "offset" and "orig":
            // "1,2,30,40" means margins 1 and 2 and an original size of 30x40.
            r.originalWidth = n[2], r.originalHeight = n[3];
            origSeen = true;
        } else if (key == "offset") {
            if (!need(2)) {
                return fail("bad offset \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.offsetX = static_cast<float>(n[0]), r.offsetY = static_cast<float>(n[1]);
        } else if (key == "orig") {
            if (!need(2)) {
                return fail("bad orig \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.originalWidth = n[0], r.originalHeight = n[1];
            origSeen = true;
        } else if (key == "rotate") {
            if (value == "true") {
                r.degrees = 90;
            } else if (value == "false") {
                r.degrees = 0;
            } else if (need(1) && (n[0] == 0 || n[0] == 90 || n[0] == 180 || n[0] == 270)) {
                r.degrees = n[0];
            } else {
                return fail("bad rotate \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
        } else if (key == "index") {
            if (!need(1)) {
                return fail("bad index \"" + std::string(value) + "\" of region \"" + r.name + "\"");
            }
            r.index = n[0];
        }
        // split, pad and unknown region fields change nothing here.
    }
    // The last region usually has no blank line or name after it to close it.
    finishRegion();

    if (atlas->m_pages.empty()) {
        return {nullptr, "atlas has no page"};
    }
    // The fit can only be judged now, because position, size and rotation come on separate lines
    // in varying order, and a rotation swaps the sides.
    for (AtlasRegion& r : atlas->m_regions) {
        const AtlasPage& page = atlas->m_pages[static_cast<std::size_t>(r.page)];
        r.pageWidth = page.width;
        r.pageHeight = page.height;
        // Catches a region that got neither a bounds nor a size line; a region with just one side
        // of zero passes.
        if (r.width == 0 && r.height == 0) {
            return {nullptr, "region \"" + r.name + "\" has no size"};
        }
        if (std::string outside = outsideItsPage(r, page.width, page.height); !outside.empty()) {
            return {nullptr, std::move(outside)};
        }
    }
    return {std::move(atlas), {}};
}

}  // namespace skeleton
