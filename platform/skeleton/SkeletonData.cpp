/*
 * Looks up the parts of a loaded skeleton by name, slot or constraint reference, and stores the
 * attachments of a skin. Searches are linear and return the first match, with null or -1 for a
 * miss. Skins own their attachments and the data owns its skins, so the pointers handed out are
 * borrowed and last only as long as their owner keeps the object.
 */
#include "skeleton/SkeletonData.h"

namespace skeleton {

const Attachment* Skin::find(int slot, std::string_view name) const {
    for (const Entry& e : attachmentsOf(slot)) {
        if (e.name == name) {
            return e.attachment.get();
        }
    }
    return nullptr;
}

const std::vector<Skin::Entry>& Skin::attachmentsOf(int slot) const {
    // A shared empty list gives the returned reference something lasting to bind to. Slots past
    // the end are normal, since m_slots grows only as far as the highest slot added.
    static const std::vector<Entry> none;
    return slot >= 0 && static_cast<std::size_t>(slot) < m_slots.size()
               ? m_slots[static_cast<std::size_t>(slot)]
               : none;
}

Attachment* Skin::add(int slot, std::string name, std::unique_ptr<Attachment> attachment) {
    // The attachment was passed by value, so a refused one is destroyed on return.
    if (slot < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(slot) >= m_slots.size()) {
        // Adding to slot 5 of an empty skin makes six lists, with 0 to 4 left empty.
        m_slots.resize(static_cast<std::size_t>(slot) + 1);
    }
    // Taken before the move, which leaves the unique_ptr null.
    Attachment* raw = attachment.get();
    auto& entries = m_slots[static_cast<std::size_t>(slot)];
    for (Entry& e : entries) {
        if (e.name == name) {
            // Replacing destroys the previous attachment, so a slot still pointing at it would be
            // left dangling.
            e.attachment = std::move(attachment);
            return raw;
        }
    }
    entries.push_back({std::move(name), std::move(attachment)});
    return raw;
}

const Skin* SkeletonData::defaultSkin() const {
    return findSkin("default");
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& skin : m_skins) {
        if (skin->getName() == name) {
            return skin.get();
        }
    }
    return nullptr;
}

// The index is not range-checked and must come from the list of the same kind. Physics leaves the
// switch and is served by the last return.
const ConstraintData& SkeletonData::constraint(ConstraintRef ref) const {
    const auto i = static_cast<std::size_t>(ref.index);
    switch (ref.type) {
        case ConstraintType::Ik:
            return m_ik[i];
        case ConstraintType::Transform:
            return m_transform[i];
        case ConstraintType::Path:
            return m_path[i];
        case ConstraintType::Physics:
            break;
    }
    return m_physics[i];
}

// The result counts within one kind's list, so it identifies a constraint only together with its
// type, as in ConstraintRef.
int SkeletonData::findConstraint(ConstraintType type, std::string_view name) const {
    auto search = [&](const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    switch (type) {
        case ConstraintType::Ik:
            return search(m_ik);
        case ConstraintType::Transform:
            return search(m_transform);
        case ConstraintType::Path:
            return search(m_path);
        case ConstraintType::Physics:
            break;
    }
    return search(m_physics);
}

const BoneData* SkeletonData::findBone(std::string_view name) const {
    const int i = findBoneIndex(name);
    return i < 0 ? nullptr : &m_bones[static_cast<std::size_t>(i)];
}

const SlotData* SkeletonData::findSlot(std::string_view name) const {
    const int i = findSlotIndex(name);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& animation : m_animations) {
        if (animation.getName() == name) {
            return &animation;
        }
    }
    return nullptr;
}

int SkeletonData::findBoneIndex(std::string_view name) const {
    for (const BoneData& bone : m_bones) {
        if (bone.name == name) {
            // Returns the stored index, not the loop position. Callers use it to index the bone
            // vectors, so the two must agree.
            return bone.index;
        }
    }
    return -1;
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    for (const SlotData& slot : m_slots) {
        if (slot.name == name) {
            return slot.index;
        }
    }
    return -1;
}

}  // namespace skeleton
