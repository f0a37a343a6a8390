#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/Color.h"

namespace skeleton {

struct AtlasRegion;

enum class AttachmentType {
    Region,
    Mesh,
    /// Bounding boxes, points, paths, clipping: read so real exports load, never drawn.
    Other,
};

/// An attachment of a skin: a textured quad or mesh placed on a slot's bone. Immutable once read.
struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;
    std::string path;
    Color color;
    const AtlasRegion* region = nullptr;
    int page = 0;

    /// Region: the four corners (bottom-left, top-left, top-right, bottom-right) in bone space.
    /// Mesh, unweighted: x, y per vertex in bone space. Mesh, weighted: see `bones` and `weights`.
    std::vector<float> vertices;
    /// Weighted meshes: per vertex, the number of bones followed by that many bone indices.
    std::vector<int> bones;
    /// Weighted meshes: per influence, bind x, bind y and weight.
    std::vector<float> weights;
    int vertexCount = 0;
    /// Page texture coordinates, u, v per vertex.
    std::vector<float> uvs;
    /// Vertex indices, three per triangle.
    std::vector<std::uint16_t> triangles;

    bool isWeighted() const { return !bones.empty(); }
};

}  // namespace skeleton
