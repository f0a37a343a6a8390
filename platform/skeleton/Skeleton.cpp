#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skeleton {

namespace {

constexpr float degToRad = 3.14159265358979323846f / 180.0f;
constexpr float radToDeg = 180.0f / 3.14159265358979323846f;

float cosDeg(float deg) {
    return std::cos(deg * degToRad);
}
float sinDeg(float deg) {
    return std::sin(deg * degToRad);
}

float wrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) {
        deg -= 360.0f;
    } else if (deg < -180.0f) {
        deg += 360.0f;
    }
    return deg;
}

// `rotation` is the bone's local rotation as applied this frame (IK may turn it from the keyed one).
void computeWorld(Bone& bone, const Bone* parent, float rotation) {
    const float rx = rotation + bone.shearX;
    const float ry = rotation + 90.0f + bone.shearY;
    float la = cosDeg(rx) * bone.scaleX;
    float lb = cosDeg(ry) * bone.scaleY;
    float lc = sinDeg(rx) * bone.scaleX;
    float ld = sinDeg(ry) * bone.scaleY;
    if (parent == nullptr) {
        bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
        bone.worldX = bone.x;
        bone.worldY = bone.y;
        return;
    }
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    bone.worldX = pa * bone.x + pb * bone.y + parent->worldX;
    bone.worldY = pc * bone.x + pd * bone.y + parent->worldY;

    switch (bone.inherit) {
        case TransformMode::Normal:
            break;
        case TransformMode::OnlyTranslation:
            bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
            return;
        case TransformMode::NoRotationOrReflection: {
            // Keep the parent's scale and shear but take out its rotation.
            float s = pa * pa + pc * pc;
            float parentRotation;
            if (s > 0.0001f) {
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                parentRotation = std::atan2(pc, pa) * radToDeg;
            } else {
                pa = 0.0f;
                pc = 0.0f;
                parentRotation = 90.0f - std::atan2(pd, pb) * radToDeg;
            }
            const float rx2 = rotation + bone.shearX - parentRotation;
            const float ry2 = rotation + bone.shearY - parentRotation + 90.0f;
            la = cosDeg(rx2) * bone.scaleX;
            lb = cosDeg(ry2) * bone.scaleY;
            lc = sinDeg(rx2) * bone.scaleX;
            ld = sinDeg(ry2) * bone.scaleY;
            bone.a = pa * la - pb * lc;
            bone.b = pa * lb - pb * ld;
            bone.c = pc * la + pd * lc;
            bone.d = pc * lb + pd * ld;
            return;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // Follow the parent's rotation with its scale normalised away.
            const float cs = cosDeg(rotation), sn = sinDeg(rotation);
            float za = pa * cs + pb * sn;
            float zc = pc * cs + pd * sn;
            float s = std::sqrt(za * za + zc * zc);
            if (s > 0.00001f) {
                s = 1.0f / s;
            }
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            if (bone.inherit == TransformMode::NoScale && pa * pd - pb * pc < 0.0f) {
                s = -s;
            }
            const float r = 3.14159265358979323846f / 2.0f + std::atan2(zc, za);
            const float zb = std::cos(r) * s;
            const float zd = std::sin(r) * s;
            la = cosDeg(bone.shearX) * bone.scaleX;
            lb = cosDeg(90.0f + bone.shearY) * bone.scaleY;
            lc = sinDeg(bone.shearX) * bone.scaleX;
            ld = sinDeg(90.0f + bone.shearY) * bone.scaleY;
            bone.a = za * la + zb * lc;
            bone.b = za * lb + zb * ld;
            bone.c = zc * la + zd * lc;
            bone.d = zc * lb + zd * ld;
            return;
        }
    }
    bone.a = pa * la + pb * lc;
    bone.b = pa * lb + pb * ld;
    bone.c = pc * la + pd * lc;
    bone.d = pc * lb + pd * ld;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    m_bones.resize(m_data->bones().size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        m_bones[i].data = &m_data->bones()[i];
    }
    m_slots.resize(m_data->slots().size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].data = &m_data->slots()[i];
    }
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    const int i = m_data->findBoneIndex(name);
    return i < 0 ? nullptr : &m_bones[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int i = m_data->findSlotIndex(name);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : m_bones) {
        const BoneData& d = *bone.data;
        bone.x = d.x;
        bone.y = d.y;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
        bone.shearX = d.shearX;
        bone.shearY = d.shearY;
        bone.inherit = d.transform;
    }
}

void Skeleton::setSlotsToSetupPose() {
    m_drawOrder.resize(m_slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.color = slot.data->color;
        slot.dark = slot.data->dark;
        slot.deform.clear();
        slot.attachment = slot.data->attachmentName.empty()
                              ? nullptr
                              : getAttachment(static_cast<int>(i), slot.data->attachmentName);
        m_drawOrder[i] = static_cast<int>(i);
    }
}

void Skeleton::updateWorldTransform() {
    m_applied.resize(m_bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        m_applied[i] = m_bones[i].rotation;
    }
    updateWorldFrom(0);
    for (const ConstraintRef ref : m_data->constraintOrder()) {
        if (ref.type == ConstraintType::Ik) {
            applyIk(m_data->ikConstraints()[static_cast<std::size_t>(ref.index)]);
        }
    }
}

void Skeleton::updateWorldFrom(std::size_t first) {
    // Bones are stored parents first, so one pass in order is enough.
    for (std::size_t i = first; i < m_bones.size(); ++i) {
        Bone& bone = m_bones[i];
        const int parent = bone.data->parent;
        computeWorld(bone, parent < 0 ? nullptr : &m_bones[static_cast<std::size_t>(parent)], m_applied[i]);
    }
}

float Skeleton::turnTowards(std::size_t index, float targetX, float targetY, float pivotX, float pivotY,
                            float currentAngle) const {
    // The world turn that points the bone's line from the pivot at the target, as a local turn: a
    // mirrored parent turns the other way.
    const Bone& bone = m_bones[index];
    float sign = 1.0f;
    if (bone.data->parent >= 0) {
        const Bone& parent = m_bones[static_cast<std::size_t>(bone.data->parent)];
        sign = parent.a * parent.d - parent.b * parent.c < 0.0f ? -1.0f : 1.0f;
    }
    const float wanted = std::atan2(targetY - pivotY, targetX - pivotX) * radToDeg;
    return sign * wrapDegrees(wanted - currentAngle);
}

void Skeleton::applyIk(const IkConstraintData& constraint) {
    const Bone& target = m_bones[static_cast<std::size_t>(constraint.target)];
    const float tx = target.worldX, ty = target.worldY;
    const auto first = static_cast<std::size_t>(constraint.bones[0]);
    Bone& parent = m_bones[first];
    if (constraint.bones.size() == 1) {
        const float angle = std::atan2(parent.c, parent.a) * radToDeg;
        m_applied[first] += turnTowards(first, tx, ty, parent.worldX, parent.worldY, angle) * constraint.mix;
        updateWorldFrom(first);
        return;
    }
    const auto second = static_cast<std::size_t>(constraint.bones[1]);
    Bone& child = m_bones[second];
    const float px = parent.worldX, py = parent.worldY;
    const float l1 = std::hypot(child.worldX - px, child.worldY - py);
    const float l2 = child.data->length * std::hypot(child.a, child.c);
    const float d = std::hypot(tx - px, ty - py);
    if (l1 < 0.0001f || l2 < 0.0001f || d < 0.0001f) {
        const float angle = std::atan2(parent.c, parent.a) * radToDeg;
        m_applied[first] += turnTowards(first, tx, ty, px, py, angle) * constraint.mix;
        updateWorldFrom(first);
        return;
    }
    // Law of cosines: the angle at the parent's joint between the target line and the child's joint.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float bend = static_cast<float>(constraint.bendDirection);
    const float toTarget = std::atan2(ty - py, tx - px);
    const float elbow = toTarget - bend * std::acos(cosA);
    const float elbowX = px + std::cos(elbow) * l1, elbowY = py + std::sin(elbow) * l1;
    const float childAngle = std::atan2(child.worldY - py, child.worldX - px) * radToDeg;
    m_applied[first] += turnTowards(first, elbowX, elbowY, px, py, childAngle) * constraint.mix;
    updateWorldFrom(first);
    const float childDirection = std::atan2(child.c, child.a) * radToDeg;
    m_applied[second] +=
        turnTowards(second, tx, ty, child.worldX, child.worldY, childDirection) * constraint.mix;
    updateWorldFrom(second);
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    const Skin* skin = m_data->defaultSkin();
    return skin == nullptr ? nullptr : skin->find(slot, name);
}

int Skeleton::computeWorldVertices(const Slot& slot, std::vector<float>& out) const {
    const Attachment* att = slot.attachment;
    if (att == nullptr || att->type == AttachmentType::Point) {
        return 0;
    }
    const int count = att->vertexCount;
    out.resize(static_cast<std::size_t>(count) * 2);
    // Deform keys offset the setup vertices (or, weighted, each bone's bind position).
    const float* deform =
        att->hasVertices() && slot.deform.size() == att->deformSize() ? slot.deform.data() : nullptr;
    if (!att->isWeighted()) {
        const Bone& bone = m_bones[static_cast<std::size_t>(slot.data->bone)];
        const float* v = att->vertices.data();
        for (int i = 0; i < count; ++i) {
            float x = v[2 * i], y = v[2 * i + 1];
            if (deform != nullptr) {
                x += deform[2 * i];
                y += deform[2 * i + 1];
            }
            out[2 * i] = bone.a * x + bone.b * y + bone.worldX;
            out[2 * i + 1] = bone.c * x + bone.d * y + bone.worldY;
        }
        return count;
    }
    const int* bones = att->bones.data();
    const float* w = att->weights.data();
    std::size_t bi = 0, wi = 0, di = 0;
    for (int i = 0; i < count; ++i) {
        float wx = 0.0f, wy = 0.0f;
        const int n = bones[bi++];
        for (int k = 0; k < n; ++k) {
            const Bone& bone = m_bones[static_cast<std::size_t>(bones[bi++])];
            float x = w[wi], y = w[wi + 1];
            const float weight = w[wi + 2];
            wi += 3;
            if (deform != nullptr) {
                x += deform[di];
                y += deform[di + 1];
            }
            di += 2;
            wx += (bone.a * x + bone.b * y + bone.worldX) * weight;
            wy += (bone.c * x + bone.d * y + bone.worldY) * weight;
        }
        out[2 * i] = wx;
        out[2 * i + 1] = wy;
    }
    return count;
}

bool Skeleton::getBounds(float& minX, float& minY, float& maxX, float& maxY) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    minX = minY = inf;
    maxX = maxY = -inf;
    std::vector<float> vertices;
    bool any = false;
    for (const Slot& slot : m_slots) {
        if (slot.attachment == nullptr || !slot.attachment->isDrawn()) {
            continue;
        }
        const int n = computeWorldVertices(slot, vertices);
        for (int i = 0; i < n; ++i) {
            const float x = vertices[2 * i], y = vertices[2 * i + 1];
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            any = true;
        }
    }
    if (!any) {
        minX = minY = maxX = maxY = 0.0f;
    }
    return any;
}

}  // namespace skeleton
