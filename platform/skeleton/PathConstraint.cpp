#include <algorithm>
#include <cmath>

#include "skeleton/BoneMath.h"
#include "skeleton/Skeleton.h"

// Path constraints place bones along the path a slot shows: the first at the constraint's position, each
// next one its spacing further on, turned along the path (tangent) or towards the next bone (chain).

namespace skeleton {

namespace {

constexpr int chordsPerCurve = 10;

float cubic(float t, float p0, float p1, float p2, float p3) {
    const float r = 1.0f - t;
    return r * r * r * p0 + 3.0f * r * r * t * p1 + 3.0f * r * t * t * p2 + t * t * t * p3;
}

// Direction of the curve at t, from its derivative; the chord where the derivative vanishes.
float tangentAt(const PathCurve& c, float t) {
    const float r = 1.0f - t;
    const float dx = r * r * (c.x[1] - c.x[0]) + 2.0f * r * t * (c.x[2] - c.x[1]) + t * t * (c.x[3] - c.x[2]);
    const float dy = r * r * (c.y[1] - c.y[0]) + 2.0f * r * t * (c.y[2] - c.y[1]) + t * t * (c.y[3] - c.y[2]);
    if (dx * dx + dy * dy < 1e-12f) {
        return atan2Deg(c.y[3] - c.y[0], c.x[3] - c.x[0]);
    }
    return atan2Deg(dy, dx);
}

// Sets the curve's chord ends: ten straight pieces at equal parameter steps, their lengths summed.
void measure(PathCurve& c) {
    float x = c.x[0], y = c.y[0], sum = 0.0f;
    for (int i = 0; i < chordsPerCurve; ++i) {
        const float t = static_cast<float>(i + 1) / chordsPerCurve;
        const float nx = cubic(t, c.x[0], c.x[1], c.x[2], c.x[3]);
        const float ny = cubic(t, c.y[0], c.y[1], c.y[2], c.y[3]);
        sum += std::sqrt((nx - x) * (nx - x) + (ny - y) * (ny - y));
        c.chordEnds[static_cast<std::size_t>(i)] = sum;
        x = nx;
        y = ny;
    }
    c.length = sum;
}

// The direction a straight line leaves the curve's start (backwards) or end with: towards the nearest
// handle or knot that is not on top of it.
float endDirection(const PathCurve& c, bool atEnd) {
    for (int k = 1; k < 4; ++k) {
        const int from = atEnd ? 3 - k : 0, to = atEnd ? 3 : k;
        const float dx = c.x[to] - c.x[from], dy = c.y[to] - c.y[from];
        if (dx * dx + dy * dy > 1e-12f) {
            return atan2Deg(dy, dx);
        }
    }
    return 0.0f;
}

struct PathPoint {
    float x, y, angle;
};

// The point `distance` along the path and the path's direction there. An open path goes on straight past
// its ends; a closed one comes round again.
PathPoint pointAt(const std::vector<PathCurve>& curves, const Attachment& path, float total, float distance) {
    if (path.closed && total > 0.0f) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f) {
            distance += total;
        }
    } else if (distance < 0.0f) {
        const PathCurve& c = curves.front();
        const float angle = endDirection(c, false);
        return {c.x[0] + cosDeg(angle) * distance, c.y[0] + sinDeg(angle) * distance, angle};
    } else if (distance > total) {
        const PathCurve& c = curves.back();
        const float angle = endDirection(c, true);
        const float past = distance - total;
        return {c.x[3] + cosDeg(angle) * past, c.y[3] + sinDeg(angle) * past, angle};
    }
    // The curve the distance falls on, and how far into it.
    std::size_t i = 0;
    float start = 0.0f;
    for (; i + 1 < curves.size(); ++i) {
        const float length = path.constantSpeed ? curves[i].length : path.lengths[i] - start;
        if (distance <= start + length) {
            break;
        }
        start += length;
    }
    const PathCurve& c = curves[i];
    const float into = distance - start;
    float t;
    if (path.constantSpeed) {
        // By arc length: along the chords, their ends at equal steps of the parameter.
        std::size_t k = 0;
        while (k + 1 < c.chordEnds.size() && into > c.chordEnds[k]) {
            ++k;
        }
        const float chordStart = k == 0 ? 0.0f : c.chordEnds[k - 1];
        const float chord = c.chordEnds[k] - chordStart;
        const float within = chord > 0.0f ? (into - chordStart) / chord : 0.0f;
        t = (static_cast<float>(k) + within) / chordsPerCurve;
    } else {
        // By the curve's parameter, spread over its setup length.
        const float length = path.lengths[i] - (i == 0 ? 0.0f : path.lengths[i - 1]);
        t = length > 0.0f ? into / length : 0.0f;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    return {cubic(t, c.x[0], c.x[1], c.x[2], c.x[3]), cubic(t, c.y[0], c.y[1], c.y[2], c.y[3]),
            tangentAt(c, t)};
}

}  // namespace

void Skeleton::applyPath(const PathConstraint& constraint) {
    const PathConstraintData& data = *constraint.data;
    const Slot& slot = m_slots[static_cast<std::size_t>(data.target)];
    const Attachment* path = slot.attachment;
    if (!constraint.active || path == nullptr || path->type != AttachmentType::Path ||
        (constraint.mixRotate == 0.0f && constraint.mixX == 0.0f && constraint.mixY == 0.0f)) {
        return;
    }
    // The path in skeleton space: per knot a handle in, the knot and a handle out; a closed path also
    // joins its last knot to its first.
    const int knots = computeWorldVertices(slot, m_pathVertices) / 3;
    const int curveCount = path->closed ? knots : knots - 1;
    if (curveCount < 1) {
        return;
    }
    m_pathCurves.resize(static_cast<std::size_t>(curveCount));
    float total = 0.0f;
    for (int i = 0; i < curveCount; ++i) {
        PathCurve& c = m_pathCurves[static_cast<std::size_t>(i)];
        for (int k = 0; k < 4; ++k) {
            const auto v = static_cast<std::size_t>((3 * i + 1 + k) % (3 * knots));
            c.x[k] = m_pathVertices[2 * v];
            c.y[k] = m_pathVertices[2 * v + 1];
        }
        if (path->constantSpeed) {
            measure(c);
            total += c.length;
        }
    }
    if (!path->constantSpeed) {
        total = path->lengths.back();
    }

    // Each bone's length in the world, and the distance from it to the next.
    const std::size_t count = data.bones.size();
    m_pathSpaces.resize(count);
    float lengthSum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Bone& bone = m_bones[static_cast<std::size_t>(data.bones[i])];
        m_pathSpaces[i] = bone.data->length * std::sqrt(bone.a * bone.a + bone.c * bone.c);
        lengthSum += m_pathSpaces[i];
    }
    const float spacing = constraint.spacing;
    for (float& space : m_pathSpaces) {
        switch (data.spacingMode) {
            case SpacingMode::Length:
                space += spacing;
                break;
            case SpacingMode::Fixed:
                space = spacing;
                break;
            case SpacingMode::Percent:
                space = spacing * total;
                break;
            case SpacingMode::Proportional:
                // A share of the path as in percent spacing, sized by the bone against the bones' average.
                space = spacing * total *
                        (lengthSum > 0.0f ? space * static_cast<float>(count) / lengthSum : 1.0f);
                break;
        }
    }

    float distance =
        data.positionMode == PositionMode::Percent ? constraint.position * total : constraint.position;
    const bool chain = data.rotateMode != RotateMode::Tangent;
    PathPoint here = pointAt(m_pathCurves, *path, total, distance);
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = m_bones[static_cast<std::size_t>(data.bones[i])];
        distance += m_pathSpaces[i];
        const PathPoint next = pointAt(m_pathCurves, *path, total, distance);
        if (bone.active) {
            bone.worldX += (here.x - bone.worldX) * constraint.mixX;
            bone.worldY += (here.y - bone.worldY) * constraint.mixY;
            if (constraint.mixRotate != 0.0f) {
                float angle = here.angle;
                if (chain) {
                    // Towards where the next bone goes; chain scale also stretches it to reach there.
                    const float dx = next.x - here.x, dy = next.y - here.y;
                    angle = atan2Deg(dy, dx);
                    const float length = bone.data->length * std::sqrt(bone.a * bone.a + bone.c * bone.c);
                    if (data.rotateMode == RotateMode::ChainScale && length > 0.0001f) {
                        const float s =
                            (std::sqrt(dx * dx + dy * dy) / length - 1.0f) * constraint.mixRotate + 1.0f;
                        bone.a *= s;
                        bone.c *= s;
                    }
                }
                rotateWorld(bone, wrapDegrees(angle + data.offsetRotation - atan2Deg(bone.c, bone.a)) *
                                      constraint.mixRotate);
            }
            updateApplied(bone, parentOf(bone));
        }
        here = next;
    }
}

}  // namespace skeleton
