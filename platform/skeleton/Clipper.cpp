/*
 * Clips triangles to an arbitrary simple polygon by cutting the polygon into anticlockwise
 * triangles once, then intersecting every input triangle with each of these pieces. The pieces
 * stay in force from a successful begin until end or the next begin, and their presence is what
 * marks clipping as active. Each clip call replaces the previous output, so results must be used
 * before the next call. The working buffers are members to keep their capacity between calls.
 */
#include "skeleton/Clipper.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

namespace {

// Twice the signed area of the triangle a, b, c: positive when it turns anticlockwise.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    // Its sign also tells on which side of the line a-b the point c lies: positive is left.
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Needs an anticlockwise triangle, where inside means left of all three edges. Points on an edge
// count as inside.
bool inside(float px, float py, const float* t) {
    return cross(t[0], t[1], t[2], t[3], px, py) >= 0.0f && cross(t[2], t[3], t[4], t[5], px, py) >= 0.0f &&
           cross(t[4], t[5], t[0], t[1], px, py) >= 0.0f;
}

}  // namespace

bool Clipper::begin(const float* polygon, int count) {
    // Cleared before the check, so a polygon that is refused also ends any clipping that was
    // active.
    m_pieces.clear();
    if (count < 3) {
        return false;
    }
    // Anticlockwise corners, then ears cut off one at a time: a convex corner with no other corner inside
    // its triangle.
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        // The shoelace sum gives twice the signed area, of which only the sign is used.
        area += polygon[2 * i] * polygon[2 * j + 1] - polygon[2 * j] * polygon[2 * i + 1];
    }
    m_corners.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A clockwise polygon is listed backwards (3, 2, 1, 0 for four corners), so the convexity
        // test and the pieces can count on anticlockwise order.
        m_corners[static_cast<std::size_t>(i)] = area >= 0.0f ? i : count - 1 - i;
    }
    auto x = [&](int corner) { return polygon[2 * corner]; };
    auto y = [&](int corner) { return polygon[2 * corner + 1]; };
    auto addPiece = [&](int a, int b, int c) {
        // Pieces with next to no area are left out: they would cover nothing and still cost a pass
        // for every triangle.
        if (std::fabs(cross(x(a), y(a), x(b), y(b), x(c), y(c))) > 1e-9f) {
            m_pieces.insert(m_pieces.end(), {x(a), y(a), x(b), y(b), x(c), y(c)});
        }
    };
    // Each round removes one corner or leaves the loop, so it ends. A simple polygon of n corners
    // gives at most n - 2 pieces, the last one coming from the fan below.
    while (m_corners.size() > 3) {
        const std::size_t n = m_corners.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const int a = m_corners[(i + n - 1) % n], b = m_corners[i], c = m_corners[(i + 1) % n];
            // At a reflex or straight corner the triangle lies outside the polygon or is flat, so
            // it cannot be cut off.
            if (cross(x(a), y(a), x(b), y(b), x(c), y(c)) <= 0.0f) {
                continue;
            }
            const float ear[6] = {x(a), y(a), x(b), y(b), x(c), y(c)};
            bool empty = true;
            for (const int k : m_corners) {
                // The ear's own corners are skipped by index, not by position, so a different
                // corner at the same place still blocks the ear.
                if (k != a && k != b && k != c && inside(x(k), y(k), ear)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                addPiece(a, b, c);
                m_corners.erase(m_corners.begin() + static_cast<long>(i));
                cut = true;
            }
        }
        if (!cut) {
            break;  // a polygon that crosses itself: the rest as a fan
        }
    }
    // Normally three corners are left and this adds the final triangle. After an early break it
    // covers the remainder as a fan, without the triangles that turn clockwise.
    for (std::size_t i = 1; i + 1 < m_corners.size(); ++i) {
        if (cross(x(m_corners[0]), y(m_corners[0]), x(m_corners[i]), y(m_corners[i]), x(m_corners[i + 1]),
                  y(m_corners[i + 1])) > 0.0f) {
            addPiece(m_corners[0], m_corners[i], m_corners[i + 1]);
        }
    }
    return !m_pieces.empty();
}

// Without pieces the output is empty rather than a copy of the input, so callers should check
// `isClipping` first. The inputs must not point into this object's own output, which is cleared
// before they are read.
void Clipper::clip(const float* positions, const float* uvs, const std::uint16_t* triangles,
                   std::size_t indexCount) {
    m_positions.clear();
    m_uvs.clear();
    m_triangles.clear();
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::uint16_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        const float x0 = positions[2 * i0], y0 = positions[2 * i0 + 1];
        const float x1 = positions[2 * i1], y1 = positions[2 * i1 + 1];
        const float x2 = positions[2 * i2], y2 = positions[2 * i2 + 1];
        const float area = cross(x0, y0, x1, y1, x2, y2);
        // A flat triangle shows nothing, and its area is the divisor for the texture coordinates
        // below.
        if (std::fabs(area) < 1e-12f) {
            continue;
        }
        // The pieces do not overlap for a simple polygon, so a triangle that spans several comes
        // out as adjoining parts, with none drawn twice.
        for (std::size_t p = 0; p < m_pieces.size(); p += 6) {
            const float* piece = m_pieces.data() + p;
            // Sutherland-Hodgman: keep what lies left of each edge of the (anticlockwise) piece.
            m_polygon.assign({x0, y0, x1, y1, x2, y2});
            // Each edge trims what the edge before left over; an empty result ends the loop early,
            // since nothing can come back.
            for (int e = 0; e < 3 && !m_polygon.empty(); ++e) {
                const float ax = piece[2 * e], ay = piece[2 * e + 1];
                const float bx = piece[(2 * e + 2) % 6], by = piece[(2 * e + 3) % 6];
                m_scratch.clear();
                const std::size_t n = m_polygon.size() / 2;
                for (std::size_t k = 0; k < n; ++k) {
                    const float px = m_polygon[2 * k], py = m_polygon[2 * k + 1];
                    const float qx = m_polygon[(2 * k + 2) % (2 * n)], qy = m_polygon[(2 * k + 3) % (2 * n)];
                    const float sp = cross(ax, ay, bx, by, px, py), sq = cross(ax, ay, bx, by, qx, qy);
                    if (sp >= 0.0f) {
                        m_scratch.insert(m_scratch.end(), {px, py});
                    }
                    // The side from p to q crosses the edge's line when only one end is inside.
                    // The signed distances then differ in sign, so the divisor is not zero: with
                    // sp 3 and sq -1, f is 0.75, three quarters of the way to q.
                    if ((sp >= 0.0f) != (sq >= 0.0f)) {
                        const float f = sp / (sp - sq);
                        m_scratch.insert(m_scratch.end(), {px + (qx - px) * f, py + (qy - py) * f});
                    }
                }
                m_polygon.swap(m_scratch);
            }
            const std::size_t corners = m_polygon.size() / 2;
            // Indices are 16 bits wide, so a part that would take the output past 65535 vertices
            // is left out.
            if (corners < 3 || m_positions.size() / 2 + corners > 65535) {
                continue;
            }
            // Texture coordinates by the corner's place in the original triangle.
            const auto base = static_cast<std::uint16_t>(m_positions.size() / 2);
            for (std::size_t k = 0; k < corners; ++k) {
                const float px = m_polygon[2 * k], py = m_polygon[2 * k + 1];
                // Each weight is the area opposite a corner as a share of the whole triangle. The
                // area is signed, so the signs cancel and either winding of the input works.
                const float w0 = cross(x1, y1, x2, y2, px, py) / area;
                const float w1 = cross(x2, y2, x0, y0, px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                m_positions.insert(m_positions.end(), {px, py});
                m_uvs.push_back(w0 * uvs[2 * i0] + w1 * uvs[2 * i1] + w2 * uvs[2 * i2]);
                m_uvs.push_back(w0 * uvs[2 * i0 + 1] + w1 * uvs[2 * i1 + 1] + w2 * uvs[2 * i2 + 1]);
            }
            // A triangle cut by a convex piece stays convex, so a fan from its first corner covers
            // it: five corners give three triangles, in the input's winding.
            for (std::size_t k = 1; k + 1 < corners; ++k) {
                m_triangles.insert(m_triangles.end(), {base, static_cast<std::uint16_t>(base + k),
                                                       static_cast<std::uint16_t>(base + k + 1)});
            }
        }
    }
}

}  // namespace skeleton
