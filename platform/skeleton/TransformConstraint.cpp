/*
 * Pulls each bone listed in a constraint towards one target bone, in one of two ways chosen by the
 * constraint's data. applyTransform finds the target and walks the bones in list order, so a later
 * bone sees what was done to the earlier ones. applyLocal edits the applied local values and must
 * be followed by updateBone; applyWorld edits the world axes and position and must be followed by
 * updateApplied. Both take the same offsets and mixes, where mix 0 leaves a property alone and mix
 * 1 applies the change in full.
 */
#include <cmath>

#include "skeleton/BoneMath.h"
#include "skeleton/Skeleton.h"

// Transform constraints move bones towards a target bone's rotation, position, scale and shear (or add the
// target's to theirs), by each property's mix, in world space or on the local values.

namespace skeleton {

namespace {

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Points the bone's world y axis at `degrees`, keeping its length.
void setWorldYAxis(Bone& bone, float degrees) {
    // Measured before b and d are overwritten. An axis of (0, 2) sent to 0 degrees becomes (2, 0).
    const float s = length(bone.b, bone.d);
    bone.b = cosDeg(degrees) * s;
    bone.d = sinDeg(degrees) * s;
}

// The steps build on each other: rotation turns both axes first, scale then stretches them, and
// shear last measures the angle between the axes as those steps left them. The target is only
// read.
void applyWorld(const TransformConstraint& constraint, const Bone& target, Bone& bone) {
    const TransformConstraintData& data = *constraint.data;
    const bool relative = data.relative;
    // Offsets are in the target's space: a mirrored target turns them the other way.
    const float sign = target.a * target.d - target.b * target.c > 0.0f ? 1.0f : -1.0f;
    const float targetRotation = atan2Deg(target.c, target.a);
    // The angle between the target's axes beyond a right angle.
    const float targetShear = wrapDegrees(atan2Deg(target.d, target.b) - targetRotation - 90.0f);
    if (constraint.mixRotate != 0.0f) {
        // The wrap has to come before the mix. With the target at 170 and the bone at -170 the gap
        // is 340, the same turn as -20, but half of 340 is 170 while half of -20 is -10.
        const float r = relative ? targetRotation : targetRotation - atan2Deg(bone.c, bone.a);
        rotateWorld(bone, wrapDegrees(r + data.offsetRotation * sign) * constraint.mixRotate);
    }
    if (constraint.mixX != 0.0f || constraint.mixY != 0.0f) {
        // The offset goes through the target's axes, so it turns and scales with the target. With
        // a = d = 2, b = c = 0, the target at (10, 5) and offset (3, 0), the point is (16, 5).
        const float tx = target.a * data.offsetX + target.b * data.offsetY + target.worldX;
        const float ty = target.c * data.offsetX + target.d * data.offsetY + target.worldY;
        // With tx = 16, mix 0.5 and the bone at 4, the absolute form moves it to 10 and the
        // relative form to 12.
        bone.worldX += (relative ? tx : tx - bone.worldX) * constraint.mixX;
        bone.worldY += (relative ? ty : ty - bone.worldY) * constraint.mixY;
    }
    // Multiplies both components of an axis by one factor, which changes its length without
    // tilting it.
    auto scaleAxis = [&](float& x, float& y, float targetLength, float offset, float mix) {
        if (mix == 0.0f) {
            return;
        }
        const float s = length(x, y);
        float factor;
        if (relative) {
            // Length 1 is neutral here: a target length of 1.5 with no offset and mix 0.5 gives a
            // factor of 1.25.
            factor = (targetLength - 1.0f + offset) * mix + 1.0f;
        } else if (s != 0.0f) {
            // The wanted length divided by the present one: from 2 towards 3 at mix 0.5 is 2.5 / 2
            // = 1.25.
            factor = (s + (targetLength - s + offset) * mix) / s;
        } else {
            // An axis of length zero has no direction to stretch along, and the division above
            // would fail, so it stays zero.
            return;
        }
        x *= factor;
        y *= factor;
    };
    scaleAxis(bone.a, bone.c, length(target.a, target.c), data.offsetScaleX, constraint.mixScaleX);
    scaleAxis(bone.b, bone.d, length(target.b, target.d), data.offsetScaleY, constraint.mixScaleY);
    if (constraint.mixShearY != 0.0f) {
        // Only the y axis is moved. With x at 30 and y at 130 the shear is 10; a target shear of
        // 30 at mix 0.5 without offset puts y at 140.
        const float yAxis = atan2Deg(bone.d, bone.b);
        const float shear = wrapDegrees(yAxis - atan2Deg(bone.c, bone.a) - 90.0f);
        const float r = relative ? targetShear : wrapDegrees(targetShear - shear);
        setWorldYAxis(bone, yAxis + (r + data.offsetShearY * sign) * constraint.mixShearY);
    }
}

// Needs no tests for a zero mix: it turns each sum into + 0 and each factor into 1.
void applyLocal(const TransformConstraint& constraint, const Bone& target, Bone& bone) {
    const TransformConstraintData& data = *constraint.data;
    if (data.relative) {
        bone.arotation += (target.arotation + data.offsetRotation) * constraint.mixRotate;
        bone.ax += (target.ax + data.offsetX) * constraint.mixX;
        bone.ay += (target.ay + data.offsetY) * constraint.mixY;
        bone.ascaleX *= (target.ascaleX - 1.0f + data.offsetScaleX) * constraint.mixScaleX + 1.0f;
        bone.ascaleY *= (target.ascaleY - 1.0f + data.offsetScaleY) * constraint.mixScaleY + 1.0f;
        bone.ashearY += (target.ashearY + data.offsetShearY) * constraint.mixShearY;
        return;
    }
    bone.arotation +=
        wrapDegrees(target.arotation - bone.arotation + data.offsetRotation) * constraint.mixRotate;
    bone.ax += (target.ax - bone.ax + data.offsetX) * constraint.mixX;
    bone.ay += (target.ay - bone.ay + data.offsetY) * constraint.mixY;
    // The offset is part of the gap, so mix 1 lands on target plus offset. From 1 towards 2 with
    // offset 0.5 and mix 0.5 the result is 1.75.
    bone.ascaleX += (target.ascaleX - bone.ascaleX + data.offsetScaleX) * constraint.mixScaleX;
    bone.ascaleY += (target.ascaleY - bone.ascaleY + data.offsetScaleY) * constraint.mixScaleY;
    bone.ashearY += wrapDegrees(target.ashearY - bone.ashearY + data.offsetShearY) * constraint.mixShearY;
}

}  // namespace

void Skeleton::applyTransform(const TransformConstraint& constraint) {
    if (!constraint.active) {
        return;
    }
    const TransformConstraintData& data = *constraint.data;
    // The index must be a valid one: a negative value would become a huge one in the cast. This is
    // a reference, so changes made to the target during the loop are seen.
    const Bone& target = m_bones[static_cast<std::size_t>(data.target)];
    for (const int index : data.bones) {
        Bone& bone = m_bones[static_cast<std::size_t>(index)];
        if (data.local) {
            applyLocal(constraint, target, bone);
            // applyLocal leaves the world axes and position as they were, so this has to come
            // after it.
            updateBone(bone);
        } else {
            applyWorld(constraint, target, bone);
            // Later constraints and the bones below start from what this one made of the bone.
            updateApplied(bone, parentOf(bone));
        }
    }
}

}  // namespace skeleton
