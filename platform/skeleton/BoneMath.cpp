/*
 * Builds each bone's world transform from its applied values and its parent, and recovers applied
 * values from a world transform that was changed directly. Both directions go through the same
 * parent matrix, which depends on the bone's inherit mode, so that one undoes the other. A
 * parent's world transform must be up to date before its children are computed. Matrix columns are
 * the bone's x and y axes.
 */
#include "skeleton/BoneMath.h"

#include "skeleton/Skeleton.h"

namespace skeleton {

// fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 270
// becomes -90, and 540 becomes 180.
float wrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) {
        deg -= 360.0f;
    } else if (deg < -180.0f) {
        deg += 360.0f;
    }
    return deg;
}

bool Mat2::invert(Mat2& out) const {
    const float det = a * d - b * c;
    // A determinant this close to zero means the axes are collapsed onto a line or a point, and
    // dividing by it would give huge or infinite values.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    out = {d * inv, -b * inv, -c * inv, a * inv};
    return true;
}

// Multiplies the rotation from the left, which turns both axes in world space and keeps their
// lengths and the angle between them. The position and the applied values are not touched;
// `updateApplied` brings the latter back in line.
void rotateWorld(Bone& bone, float degrees) {
    const float cs = cosDeg(degrees), sn = sinDeg(degrees);
    const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    bone.a = cs * a - sn * c;
    bone.b = cs * b - sn * d;
    bone.c = sn * a + cs * c;
    bone.d = sn * b + cs * d;
}

Mat2 worldMatrix(const Bone& bone) {
    return {bone.a, bone.b, bone.c, bone.d};
}

Mat2 localMatrix(const Bone& bone) {
    // The axes get their own angles: shear x turns the x axis, and shear y moves the y axis away
    // from its usual 90 degrees.
    const float rx = bone.arotation + bone.ashearX;
    const float ry = bone.arotation + 90.0f + bone.ashearY;
    return {cosDeg(rx) * bone.ascaleX, cosDeg(ry) * bone.ascaleY, sinDeg(rx) * bone.ascaleX,
            sinDeg(ry) * bone.ascaleY};
}

Mat2 parentMatrix(const Bone& bone, const Bone* parent) {
    if (parent == nullptr) {
        return {};
    }
    const Mat2 p = worldMatrix(*parent);
    switch (bone.inherit) {
        case TransformMode::Normal:
            return p;
        case TransformMode::OnlyTranslation:
            return {};
        case TransformMode::NoRotationOrReflection: {
            // Keep the parent's scale and shear but take out its rotation and reflection: its y axis becomes
            // its x axis turned a quarter anticlockwise.
            float s = p.a * p.a + p.c * p.c;
            Mat2 kept{p.a, -p.b, p.c, p.d};
            float parentRotation;
            if (s > 0.0001f) {
                s = std::fabs(p.det()) / s;
                kept.b = -p.c * s;
                kept.d = p.a * s;
                parentRotation = atan2Deg(p.c, p.a);
            } else {
                kept.a = 0.0f;
                kept.c = 0.0f;
                parentRotation = 90.0f - atan2Deg(p.d, p.b);
            }
            const float cs = cosDeg(parentRotation), sn = sinDeg(parentRotation);
            // Multiplying by the turn back through `parentRotation` removes the parent's rotation.
            // For an unscaled parent turned by 90 degrees, `kept` is {0, -1, 1, 0}, and the
            // product is the identity.
            return kept * Mat2{cs, sn, -sn, cs};
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // Follow the parent's rotation of the bone's direction with the parent's scale normalised away;
            // the bone's own rotation is then taken out again, since its local matrix brings it back.
            const float cs = cosDeg(bone.arotation), sn = sinDeg(bone.arotation);
            float za = p.a * cs + p.b * sn;
            float zc = p.c * cs + p.d * sn;
            float s = std::sqrt(za * za + zc * zc);
            // A direction squashed to almost nothing is not normalised, which avoids a division by
            // zero.
            if (s > 0.00001f) {
                s = 1.0f / s;
            }
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // A mirrored parent flips the y axis in this mode; the other mode drops the
            // reflection.
            if (bone.inherit == TransformMode::NoScale && p.det() < 0.0f) {
                s = -s;
            }
            // The y axis is built at a right angle to the x axis, so the parent's shear is lost
            // along with its scale.
            const float r = pi / 2.0f + std::atan2(zc, za);
            const Mat2 z{za, std::cos(r) * s, zc, std::sin(r) * s};
            return z * Mat2{cs, sn, -sn, cs};
        }
    }
    return p;
}

void computeWorld(Bone& bone, const Bone* parent) {
    const Mat2 local = localMatrix(bone);
    if (parent == nullptr) {
        bone.a = local.a, bone.b = local.b, bone.c = local.c, bone.d = local.d;
        bone.worldX = bone.ax;
        bone.worldY = bone.ay;
        return;
    }
    // Every bone, every frame: the usual inherit mode takes the parent's matrix as it is.
    const Mat2 w =
        (bone.inherit == TransformMode::Normal ? worldMatrix(*parent) : parentMatrix(bone, parent)) * local;
    bone.a = w.a, bone.b = w.b, bone.c = w.c, bone.d = w.d;
    // The position goes through the parent's full matrix in every inherit mode; the mode affects
    // only the axes.
    bone.worldX = parent->a * bone.ax + parent->b * bone.ay + parent->worldX;
    bone.worldY = parent->c * bone.ax + parent->d * bone.ay + parent->worldY;
}

void updateApplied(Bone& bone, const Bone* parent) {
    if (parent == nullptr) {
        bone.ax = bone.worldX;
        bone.ay = bone.worldY;
    } else {
        Mat2 inverse;
        // A parent squashed flat has no inverse, so the applied values stay as they were.
        if (!worldMatrix(*parent).invert(inverse)) {
            return;
        }
        inverse.apply(bone.worldX - parent->worldX, bone.worldY - parent->worldY, bone.ax, bone.ay);
        if (bone.inherit == TransformMode::NoScale || bone.inherit == TransformMode::NoScaleOrReflection) {
            // The parent matrix depends on the bone's rotation: find the rotation whose direction the parent
            // turns into the bone's world x axis.
            float x, y;
            inverse.apply(bone.a, bone.c, x, y);
            // This must come before the call to `parentMatrix` below, which reads the applied
            // rotation in these two modes.
            bone.arotation = atan2Deg(y, x);
        }
    }
    Mat2 inverse;
    if (!parentMatrix(bone, parent).invert(inverse)) {
        return;
    }
    // World is parent times local, so the inverse from the left leaves the local matrix, which is
    // then split into rotation, scale and shear.
    const Mat2 l = inverse * worldMatrix(bone);
    const float sx = std::sqrt(l.a * l.a + l.c * l.c);
    bone.ashearX = 0.0f;
    // The x axis has no length and so no direction: the rotation comes from the y axis instead,
    // less the 90 degrees between them.
    if (sx < 0.0001f) {
        bone.ascaleX = 0.0f;
        bone.ascaleY = std::sqrt(l.b * l.b + l.d * l.d);
        bone.arotation = atan2Deg(l.d, l.b) - 90.0f;
        bone.ashearY = 0.0f;
        return;
    }
    const float det = l.det();
    float sy = std::sqrt(l.b * l.b + l.d * l.d);
    // A reflection is put into scale y, so scale x comes out positive.
    if (det < 0.0f) {
        sy = -sy;
    }
    bone.arotation = atan2Deg(l.c, l.a);
    bone.ascaleX = sx;
    bone.ascaleY = sy;
    const float dot = l.a * l.b + l.c * l.d;
    // The dot product and determinant, divided by both scales, are minus the sine and the cosine
    // of the shear. For {1, 1, 0, 1} that is atan2(-0.71, 0.71), or -45 degrees: the y axis stands
    // at 45 instead of 90.
    bone.ashearY = sy == 0.0f ? 0.0f : atan2Deg(-dot / (sx * sy), det / (sx * sy));
}

}  // namespace skeleton
