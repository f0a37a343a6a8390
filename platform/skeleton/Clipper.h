#pragma once

#include <cstdint>
#include <vector>

namespace skeleton {

/// Cuts textured triangles to a clipping polygon, as a clipping attachment clips the slots after it.
class Clipper {
public:
    /// Starts clipping to a polygon of `count` x, y pairs, in either winding and convex or not. False (and
    /// not clipping) for a polygon with less than three corners.
    bool begin(const float* polygon, int count);
    void end() { m_pieces.clear(); }
    bool isClipping() const { return !m_pieces.empty(); }

    /// Clips triangles given by x, y and u, v per vertex and three indices each; the parts inside the
    /// polygon come out as new vertices (x, y and u, v interpolated) and triangles over them.
    void clip(const float* positions, const float* uvs, const std::uint16_t* triangles,
              std::size_t indexCount);
    const std::vector<float>& positions() const { return m_positions; }
    const std::vector<float>& uvs() const { return m_uvs; }
    const std::vector<std::uint16_t>& triangles() const { return m_triangles; }

private:
    /// The polygon cut into triangles, each anticlockwise: six floats a piece.
    std::vector<float> m_pieces;
    std::vector<float> m_positions;
    std::vector<float> m_uvs;
    std::vector<std::uint16_t> m_triangles;
    // Reused while clipping, so drawing allocates nothing once warmed up.
    std::vector<float> m_polygon;
    std::vector<float> m_scratch;
    std::vector<int> m_corners;
};

}  // namespace skeleton
