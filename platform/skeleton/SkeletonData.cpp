#include "skeleton/SkeletonData.h"

namespace skeleton {

const Attachment* Skin::find(int slot, std::string_view name) const {
    for (const Entry& e : m_storage) {
        if (e.slot == slot && e.name == name) {
            return e.attachment.get();
        }
    }
    return nullptr;
}

Attachment* Skin::add(int slot, std::string name, std::unique_ptr<Attachment> attachment) {
    Attachment* raw = attachment.get();
    for (Entry& e : m_storage) {
        if (e.slot == slot && e.name == name) {
            for (auto& entry : m_entries) {
                if (entry.second == e.attachment.get()) {
                    entry.second = raw;
                }
            }
            e.attachment = std::move(attachment);
            return raw;
        }
    }
    m_storage.push_back({slot, std::move(name), std::move(attachment)});
    m_entries.emplace_back(slot, raw);
    return raw;
}

const Skin* SkeletonData::defaultSkin() const {
    for (const auto& skin : m_skins) {
        if (skin->getName() == "default") {
            return skin.get();
        }
    }
    return m_skins.empty() ? nullptr : m_skins.front().get();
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
