/*
 * Turns shared skeleton data into one posable instance: bone poses, slot states and constraint
 * values that can change while the data stays fixed. A frame flows from local bone values to
 * applied values, then to world transforms, then through the constraints in their order, and
 * finally to attachment vertices and bounds. Vertices and bounds read the stored world transforms,
 * so updateWorldTransform has to run after a pose change and before them. The active flags, worked
 * out from the default skin and the set skin, decide which bones take part, so they are refreshed
 * when the skin changes.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skeleton/BoneMath.h"

namespace skeleton {

// Bones, slots and constraints keep raw pointers into the data's own vectors; m_data shares
// ownership, which keeps those pointers valid as long as the skeleton lives.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    m_bones.resize(m_data->bones().size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        m_bones[i].data = &m_data->bones()[i];
    }
    m_slots.resize(m_data->slots().size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].data = &m_data->slots()[i];
    }
    for (const IkConstraintData& c : m_data->ikConstraints()) {
        m_ik.emplace_back(c);
    }
    for (const TransformConstraintData& c : m_data->transformConstraints()) {
        m_transform.emplace_back(c);
    }
    for (const PathConstraintData& c : m_data->pathConstraints()) {
        m_path.emplace_back(c);
    }
    // Works out once which bones must be recomputed after a constraint. A list is pushed for
    // physics constraints too, though it stays empty, so that m_followers[k] belongs to
    // constraintOrder()[k].
    for (const ConstraintRef ref : m_data->constraintOrder()) {
        std::vector<bool> moved(m_bones.size(), false);
        const std::vector<int>* bones = nullptr;
        switch (ref.type) {
            case ConstraintType::Ik:
                bones = &m_data->ikConstraints()[static_cast<std::size_t>(ref.index)].bones;
                break;
            case ConstraintType::Transform:
                bones = &m_data->transformConstraints()[static_cast<std::size_t>(ref.index)].bones;
                break;
            case ConstraintType::Path:
                bones = &m_data->pathConstraints()[static_cast<std::size_t>(ref.index)].bones;
                break;
            case ConstraintType::Physics:
                break;
        }
        std::vector<int> followers;
        if (bones != nullptr) {
            for (const int b : *bones) {
                moved[static_cast<std::size_t>(b)] = true;
            }
            std::vector<bool> below(m_bones.size(), false);
            // One forward pass is enough because parents are stored before their children. In a
            // chain 0-1-2-3 where the constraint moves bone 1, bone 2 follows through moved[1] and
            // bone 3 through below[2]. Bones the constraint moves itself are left out, since
            // recomputing them from their applied values could undo its result.
            for (std::size_t i = 0; i < m_bones.size(); ++i) {
                const int parent = m_bones[i].data->parent;
                const auto p = static_cast<std::size_t>(parent);
                // A root's parent of -1 turns into a huge index in p, so the sign has to be tested
                // before the two lookups.
                if (!moved[i] && parent >= 0 && (moved[p] || below[p])) {
                    below[i] = true;
                    followers.push_back(static_cast<int>(i));
                }
            }
        }
        m_followers.push_back(std::move(followers));
    }
    // The active flags come first because updateWorldTransform skips inactive bones; the setup
    // pose must also be in place before world transforms are computed from it.
    updateActive();
    setToSetupPose();
    updateWorldTransform();
}

// The pointer refers to an element of m_bones and would dangle if that vector were resized.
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
    setConstraintsToSetupPose();
}

// Only the pose part of a constraint is overwritten; its data pointer and active flag stay as they
// are.
void Skeleton::setConstraintsToSetupPose() {
    for (IkConstraint& c : m_ik) {
        c.setToSetupPose();
    }
    for (TransformConstraint& c : m_transform) {
        c.setToSetupPose();
    }
    for (PathConstraint& c : m_path) {
        c.setToSetupPose();
    }
}

// Resets local values only. The applied values and world transforms keep the old pose until
// updateWorldTransform runs.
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
        slot.sequenceIndex = -1;
        // The lookup goes through getAttachment, so a set skin's attachment wins over the default
        // skin's one of the same name. A name that neither skin has leaves the slot empty.
        slot.attachment = slot.data->attachmentName.empty()
                              ? nullptr
                              : getAttachment(static_cast<int>(i), slot.data->attachmentName);
        m_drawOrder[i] = static_cast<int>(i);
    }
}

Bone* Skeleton::parentOf(const Bone& bone) {
    const int parent = bone.data->parent;
    return parent < 0 ? nullptr : &m_bones[static_cast<std::size_t>(parent)];
}

void Skeleton::updateBone(Bone& bone) {
    computeWorld(bone, parentOf(bone));
}

void Skeleton::updateWorldTransform() {
    // Bones are stored parents first, so one pass in order is enough.
    for (Bone& bone : m_bones) {
        // Starting again from the local values drops what constraints wrote to the applied ones
        // last time, so their effect does not build up over frames. Inactive bones get the copy
        // too, but keep their last world transform.
        bone.ax = bone.x;
        bone.ay = bone.y;
        bone.arotation = bone.rotation;
        bone.ascaleX = bone.scaleX;
        bone.ascaleY = bone.scaleY;
        bone.ashearX = bone.shearX;
        bone.ashearY = bone.shearY;
        if (bone.active) {
            updateBone(bone);
        }
    }
    const auto& order = m_data->constraintOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        applyConstraint(order[k]);
        // Followers were computed in the first pass from where their parents stood then, so they
        // are recomputed before the next constraint reads them. The list runs in bone order, which
        // puts a follower's parent ahead of it.
        for (const int i : m_followers[k]) {
            Bone& bone = m_bones[static_cast<std::size_t>(i)];
            if (bone.active) {
                updateBone(bone);
            }
        }
    }
}

// The index fits the skeleton's own lists because the constructor filled them in the data's order.
// Physics constraints have no list here and change nothing.
void Skeleton::applyConstraint(ConstraintRef ref) {
    const auto i = static_cast<std::size_t>(ref.index);
    switch (ref.type) {
        case ConstraintType::Ik:
            applyIk(m_ik[i]);
            break;
        case ConstraintType::Transform:
            applyTransform(m_transform[i]);
            break;
        case ConstraintType::Path:
            applyPath(m_path[i]);
            break;
        case ConstraintType::Physics:
            break;
    }
}

void Skeleton::setSkin(const Skin* skin) {
    if (skin == m_skin) {
        return;
    }
    // With a null skin, slots go on showing what they show now; only the skin and the active flags
    // change.
    if (skin != nullptr) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Slot& slot = m_slots[i];
            const int index = static_cast<int>(i);
            if (m_skin != nullptr) {
                for (const Skin::Entry& entry : m_skin->attachmentsOf(index)) {
                    // A slot stores no attachment name, so the name is recovered by finding the
                    // shown pointer among the old skin's entries. A slot showing something from
                    // the default skin matches nothing here and is left alone.
                    if (entry.attachment.get() == slot.attachment) {
                        if (const Attachment* next = skin->find(index, entry.name)) {
                            slot.setAttachment(next);
                        }
                        break;
                    }
                }
            } else if (!slot.data->attachmentName.empty()) {
                if (const Attachment* next = skin->find(index, slot.data->attachmentName)) {
                    slot.setAttachment(next);
                }
            }
        }
    }
    // Replaced only after the loop, which still reads the old skin, and before updateActive, which
    // reads the new one.
    m_skin = skin;
    updateActive();
}

void Skeleton::updateActive() {
    // A bone a skin lists is posed with every bone above it; any other bone is posed unless it needs a skin
    // or hangs below one that is not posed.
    std::vector<bool> listed(m_bones.size(), false);
    std::vector<ConstraintRef> constraints;
    for (const Skin* skin : {m_data->defaultSkin(), m_skin}) {
        if (skin == nullptr) {
            continue;
        }
        for (int b : skin->bones()) {
            // The climb can stop at a bone already listed, because the walk that listed it went on
            // to mark the bones above it.
            for (; b >= 0 && !listed[static_cast<std::size_t>(b)];
                 b = m_bones[static_cast<std::size_t>(b)].data->parent) {
                listed[static_cast<std::size_t>(b)] = true;
            }
        }
        constraints.insert(constraints.end(), skin->constraints().begin(), skin->constraints().end());
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& bone = m_bones[i];
        const Bone* parent = parentOf(bone);
        // The parent's flag is already settled, as parents come first. If bone 2 needs a skin and
        // bone 3 hangs below it, both are off while unlisted; a skin listing bone 3 turns on 3, 2
        // and their ancestors.
        bone.active = listed[i] || (!bone.data->skinRequired && (parent == nullptr || parent->active));
    }
    // A constraint runs only if its target and the bones it moves are posed, since an inactive
    // bone's world transform may be stale. The target is a bone index here, so a path constraint
    // passes the bone of its target slot.
    auto isActive = [&](ConstraintRef ref, const std::vector<int>& bones, int target) {
        const ConstraintData& data = m_data->constraint(ref);
        if (data.skinRequired &&
            std::find(constraints.begin(), constraints.end(), ref) == constraints.end()) {
            return false;
        }
        const auto posed = [&](int b) { return m_bones[static_cast<std::size_t>(b)].active; };
        return posed(target) && std::all_of(bones.begin(), bones.end(), posed);
    };
    for (std::size_t i = 0; i < m_ik.size(); ++i) {
        const IkConstraintData& data = *m_ik[i].data;
        m_ik[i].active = isActive({ConstraintType::Ik, static_cast<int>(i)}, data.bones, data.target);
    }
    for (std::size_t i = 0; i < m_transform.size(); ++i) {
        const TransformConstraintData& data = *m_transform[i].data;
        m_transform[i].active =
            isActive({ConstraintType::Transform, static_cast<int>(i)}, data.bones, data.target);
    }
    for (std::size_t i = 0; i < m_path.size(); ++i) {
        const PathConstraintData& data = *m_path[i].data;
        const int targetBone = m_data->slots()[static_cast<std::size_t>(data.target)].bone;
        m_path[i].active = isActive({ConstraintType::Path, static_cast<int>(i)}, data.bones, targetBone);
    }
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    if (m_skin != nullptr) {
        if (const Attachment* attachment = m_skin->find(slot, name)) {
            return attachment;
        }
    }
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
        // A region's sequence frame places its own quad.
        const SequenceFrame* frame =
            att->type == AttachmentType::Region ? att->frameAt(slot.sequenceIndex) : nullptr;
        const float* v = frame != nullptr ? frame->vertices.data() : att->vertices.data();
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
    // Three cursors walk packed arrays: bones holds an influence count and then that many bone
    // indices, weights holds x, y and weight per influence, and deform holds two offsets per
    // influence. With bones {2, 4, 7, 1, 4}, vertex 0 blends bones 4 and 7 and leaves bi at 3, wi
    // at 6 and di at 4; vertex 1 then uses bone 4 alone.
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
            // Advances even without deform offsets; it counts influences, not vertices.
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
    // Starting from inverted infinities lets the first vertex set both ends of the range.
    minX = minY = inf;
    maxX = maxY = -inf;
    std::vector<float> vertices;
    bool any = false;
    for (const Slot& slot : m_slots) {
        // The test looks at the slot's own bone, even for a weighted mesh whose vertices follow
        // other bones.
        if (slot.attachment == nullptr || !slot.attachment->isDrawn() ||
            !m_bones[static_cast<std::size_t>(slot.data->bone)].active) {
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
    // Without a vertex the limits would still be infinite, so callers get zeros along with false.
    if (!any) {
        minX = minY = maxX = maxY = 0.0f;
    }
    return any;
}

}  // namespace skeleton
