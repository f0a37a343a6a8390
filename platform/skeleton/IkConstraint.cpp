#include <algorithm>
#include <cmath>

#include "skeleton/BoneMath.h"
#include "skeleton/Skeleton.h"

// IK constraints turn bones so the tip of the last one reaches a target. The solving happens in the
// space the first bone's own matrix acts in (its parent's, as it inherits it), so a mirrored or scaled
// parent bends its chain the way it was set up in the editor.

namespace skeleton {

namespace {

// A world point, relative to the bone's origin, in the space its local matrix acts in.
bool toBoneParentSpace(const Bone& bone, const Mat2& parent, float worldX, float worldY, float& x, float& y) {
    Mat2 inverse;
    if (!parent.invert(inverse)) {
        return false;
    }
    inverse.apply(worldX - bone.worldX, worldY - bone.worldY, x, y);
    return true;
}

// The local matrix's parent: world = parent * local, for whatever way the bone inherits.
Mat2 effectiveParent(const Bone& bone) {
    Mat2 inverse;
    if (!localMatrix(bone).invert(inverse)) {
        return {};
    }
    return worldMatrix(bone) * inverse;
}

// The angle the bone's applied rotation should have for its x axis to point along (x, y) of its parent
// space.
float rotationTowards(const Bone& bone, float x, float y) {
    float rotation = atan2Deg(y, x) - bone.ashearX;
    if (bone.ascaleX < 0.0f) {
        rotation += 180.0f;
    }
    return rotation;
}

// d, eased so the chain slows as it straightens: from `reach - softness` on it approaches `reach`, which it
// meets once the target is `softness` beyond reach.
float softened(float d, float reach, float softness) {
    const float start = reach - softness;
    if (softness <= 0.0f || d <= start) {
        return d;
    }
    const float over = d - start;
    return over >= 2.0f * softness ? reach : start + over - over * over / (4.0f * softness);
}

}  // namespace

void Skeleton::applyIk(IkConstraint& constraint) {
    const IkConstraintData& data = *constraint.data;
    if (!constraint.active || constraint.mix == 0.0f) {
        return;
    }
    const Bone& target = m_bones[static_cast<std::size_t>(data.target)];
    Bone& first = m_bones[static_cast<std::size_t>(data.bones[0])];
    if (data.bones.size() == 1) {
        applyIkOneBone(first, target.worldX, target.worldY, constraint);
    } else {
        applyIkTwoBones(first, m_bones[static_cast<std::size_t>(data.bones[1])], target.worldX, target.worldY,
                        constraint);
    }
}

void Skeleton::applyIkOneBone(Bone& bone, float targetX, float targetY, const IkConstraint& constraint) {
    float tx, ty;
    if (!toBoneParentSpace(bone, effectiveParent(bone), targetX, targetY, tx, ty)) {
        return;
    }
    const float mix = constraint.mix;
    bone.arotation += wrapDegrees(rotationTowards(bone, tx, ty) - bone.arotation) * mix;
    // Scaling to the target: the bone's length against the target's distance, both in the parent's space.
    const float length = bone.data->length * std::fabs(bone.ascaleX);
    const float distance = std::sqrt(tx * tx + ty * ty);
    if (length > 0.0001f &&
        ((constraint.compress && distance < length) || (constraint.stretch && distance > length))) {
        const float s = (distance / length - 1.0f) * mix + 1.0f;
        bone.ascaleX *= s;
        if (constraint.data->uniform) {
            bone.ascaleY *= s;
        }
    }
    updateBone(bone);
}

void Skeleton::applyIkTwoBones(Bone& parent, Bone& child, float targetX, float targetY,
                               const IkConstraint& constraint) {
    const float sx = parent.ascaleX, sy = parent.ascaleY;
    const bool uniformParent = std::fabs(sx - sy) <= 0.0001f;
    // With a non-uniformly scaled parent, or when stretching, the child sits on the parent's x axis.
    if (!uniformParent || constraint.stretch) {
        child.ay = 0.0f;
    }
    float tx, ty;
    if (!toBoneParentSpace(parent, effectiveParent(parent), targetX, targetY, tx, ty)) {
        return;
    }
    // In the parent's own (unscaled) space the chain is the child's offset (cx, cy) plus the child bone,
    // l2 long at angle a; the parent's scale (sx, sy) maps it into the space the target is in.
    const float cx = child.ax, cy = child.ay;
    const float l2 = child.data->length * child.ascaleX;
    const float distance = std::sqrt(tx * tx + ty * ty);
    float a = 0.0f;  // the child bone's angle in the parent's space
    if (std::fabs(l2) > 0.0001f && distance > 0.0001f) {
        // Squared reach in the target's space for cos(a) = c: f(c) = p c^2 + q c + r.
        float p, q, r, phi = 0.0f;
        if (uniformParent) {
            // The scale only sizes the chain: measure from the child's offset direction phi.
            const float offset = std::sqrt(cx * cx + cy * cy);
            phi = atan2Deg(cy, cx);
            p = 0.0f;
            q = 2.0f * sx * sx * offset * l2;
            r = sx * sx * (offset * offset + l2 * l2);
        } else {
            p = l2 * l2 * (sx * sx - sy * sy);
            q = 2.0f * sx * sx * cx * l2;
            r = sx * sx * cx * cx + sy * sy * l2 * l2;
        }
        auto reachAt = [&](float c) { return p * c * c + q * c + r; };
        const float vertex = p != 0.0f ? -q / (2.0f * p) : 2.0f;
        float reach = std::max(reachAt(1.0f), reachAt(-1.0f));
        if (vertex > -1.0f && vertex < 1.0f) {
            reach = std::max(reach, reachAt(vertex));
        }
        reach = std::sqrt(std::max(reach, 0.0f));
        float d = softened(distance, reach, constraint.softness);
        if (constraint.stretch && constraint.softness == 0.0f && uniformParent && distance > reach &&
            reach > 0.0001f) {
            // Out of reach: the parent grows so the straight chain reaches the target.
            const float s = (distance / reach - 1.0f) * constraint.mix + 1.0f;
            parent.ascaleX *= s;
            if (constraint.data->uniform) {
                parent.ascaleY *= s;
            }
            d = reach;
        }
        // Solve f(c) = d^2 on the branch where the reach grows as the chain straightens; out of range, take
        // the c that comes closest.
        const float dd = d * d;
        float c = 2.0f;
        if (p == 0.0f) {
            if (q != 0.0f) {
                c = (dd - r) / q;
            }
        } else {
            const float disc = q * q - 4.0f * p * (r - dd);
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                for (const float candidate : {(-q + root) / (2.0f * p), (-q - root) / (2.0f * p)}) {
                    if ((2.0f * p * candidate + q) * q >= 0.0f) {
                        c = candidate;
                    }
                }
            }
        }
        if (!(c >= -1.0f && c <= 1.0f)) {
            float best = 1.0f;
            for (const float candidate : {1.0f, -1.0f, vertex}) {
                if (candidate >= -1.0f && candidate <= 1.0f &&
                    std::fabs(reachAt(candidate) - dd) < std::fabs(reachAt(best) - dd)) {
                    best = candidate;
                }
            }
            c = best;
        }
        // Bending positively turns the child anticlockwise from the parent's line, in the parent's space.
        const float side = (uniformParent ? 1.0f : (cx < 0.0f ? -1.0f : 1.0f)) * (l2 < 0.0f ? -1.0f : 1.0f);
        const float s =
            static_cast<float>(constraint.bendDirection) * side * std::sqrt(std::max(0.0f, 1.0f - c * c));
        a = phi + atan2Deg(s, c);
    } else {
        a = child.arotation + child.ashearX;
    }
    // The parent turns so that the scaled chain points at the target.
    const float tipX = (cx + l2 * cosDeg(a)) * sx, tipY = (cy + l2 * sinDeg(a)) * sy;
    const float parentRotation = atan2Deg(ty, tx) - atan2Deg(tipY, tipX) - parent.ashearX;
    parent.arotation += wrapDegrees(parentRotation - parent.arotation) * constraint.mix;
    child.arotation += wrapDegrees(a - child.ashearX - child.arotation) * constraint.mix;
    updateBone(parent);
    updateBone(child);
}

}  // namespace skeleton
