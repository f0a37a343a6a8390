#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/Color.h"

namespace skeleton {

struct AtlasRegion;

enum class AttachmentType : std::uint8_t {
    Region,
    Mesh,
    /// A polygon for hit tests; never drawn.
    BoundingBox,
    /// A bezier spline that path constraints place bones on; never drawn.
    Path,
    /// A position and rotation on a bone; never drawn.
    Point,
    /// A polygon that clips what the slots after it draw, up to its end slot.
    Clipping,
};

/// A picture sequence: the attachment's picture is one of `count` regions named by path and frame number.
struct Sequence {
    int count = 0;
    /// Number of the first frame's region.
    int start = 1;
    /// Frame numbers are padded with zeros to this many digits.
    int digits = 0;
    /// The frame shown in the setup pose, from 0.
    int setup = 0;
};

/// One picture of a sequence: its region and where it puts the attachment's corners on the page.
struct SequenceFrame {
    const AtlasRegion* region = nullptr;
    int page = 0;
    /// Regions: the four corners in bone space (a stripped picture's quad differs frame by frame).
    std::vector<float> vertices;
    std::vector<float> uvs;
};

/// An attachment of a skin. Immutable once read.
struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;
    std::string path;
    Color color;
    const AtlasRegion* region = nullptr;
    int page = 0;

    /// Region: the four corners (bottom-left, top-left, top-right, bottom-right) in bone space.
    /// Other kinds but points, unweighted: x, y per vertex in bone space. Weighted: see `bones` and
    /// `weights`.
    std::vector<float> vertices;
    /// Weighted vertices: per vertex, the number of bones followed by that many bone indices.
    std::vector<int> bones;
    /// Weighted vertices: per influence, bind x, bind y and weight.
    std::vector<float> weights;
    int vertexCount = 0;
    /// Page texture coordinates, u, v per vertex.
    std::vector<float> uvs;
    /// Vertex indices, three per triangle.
    std::vector<std::uint16_t> triangles;

    /// A linked mesh that follows its parent's deform and sequence keys names the parent here.
    const Attachment* timelineParent = nullptr;
    Sequence sequence;
    /// Regions and meshes with a sequence: one per frame (the setup frame's is also `region`, `vertices`
    /// and `uvs`).
    std::vector<SequenceFrame> frames;

    /// Paths: the first and last knots are joined; positions are measured by arc length rather than by
    /// curve parameter; the setup length from the path's start to the end of each curve.
    bool closed = false;
    bool constantSpeed = true;
    std::vector<float> lengths;
    /// Clipping: index of the last slot it clips, -1 for to the end of the draw order.
    int endSlot = -1;
    /// Points: position and rotation in bone space.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;

    bool isWeighted() const { return !bones.empty(); }
    /// The frame a slot's sequence index shows (-1: the setup frame); null without a sequence.
    const SequenceFrame* frameAt(int index) const {
        if (frames.empty()) {
            return nullptr;
        }
        const int i = index < 0 ? sequence.setup : std::min(index, static_cast<int>(frames.size()) - 1);
        return &frames[static_cast<std::size_t>(i)];
    }
    /// The attachment whose deform and sequence keys this one follows.
    const Attachment* timelineAttachment() const { return timelineParent ? timelineParent : this; }
    /// Kinds whose vertices follow bones (and deform keys).
    bool hasVertices() const { return type != AttachmentType::Region && type != AttachmentType::Point; }
    /// Kinds that draw a picture.
    bool isDrawn() const { return type == AttachmentType::Region || type == AttachmentType::Mesh; }
    /// Number of values a deform key offsets: x, y per vertex, or per bone influence when weighted.
    std::size_t deformSize() const { return isWeighted() ? weights.size() / 3 * 2 : vertices.size(); }
};

}  // namespace skeleton
