#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/Color.h"

namespace skeleton {

/// How a bone takes its parent's transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

/// Setup pose of one bone. Angles in degrees, lengths in skeleton units.
struct BoneData {
    std::string name;
    int index = 0;
    /// Index of the parent bone, -1 for the root.
    int parent = -1;
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    TransformMode transform = TransformMode::Normal;
};

/// Setup state of one slot: its bone, colour, attachment and blend mode.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    /// Attachment shown in the setup pose; empty for none.
    std::string attachmentName;
    BlendMode blend = BlendMode::Normal;
};

/// Turns one bone, or a parent and its child, so the end reaches a target bone.
struct IkConstraintData {
    std::string name;
    int order = 0;
    /// One bone, or a parent and its direct child.
    std::vector<int> bones;
    int target = 0;
    /// How far to turn, 0..1.
    float mix = 1.0f;
    /// Which way the joint of a two-bone chain bends.
    bool bendPositive = true;
};

/// A named set of attachments, keyed by slot and attachment name.
class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }
    const Attachment* find(int slot, std::string_view name) const;
    /// Adds (or replaces) the attachment of a slot under a name; the skin keeps it.
    Attachment* add(int slot, std::string name, std::unique_ptr<Attachment> attachment);
    /// Every attachment with its slot, in reading order.
    const std::vector<std::pair<int, Attachment*>>& entries() const { return m_entries; }

private:
    struct Entry {
        int slot;
        std::string name;
        std::unique_ptr<Attachment> attachment;
    };
    std::string m_name;
    std::vector<Entry> m_storage;
    std::vector<std::pair<int, Attachment*>> m_entries;
};

/// Parsed skeleton: bones, slots and animations in file order, skins, and the atlas its attachments
/// use. Immutable and shared by every skeleton made from it; it keeps its atlas (and so the atlas's
/// page textures) alive.
class SkeletonData {
public:
    const std::vector<BoneData>& bones() const { return m_bones; }
    const std::vector<SlotData>& slots() const { return m_slots; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return m_skins; }
    const std::vector<Animation>& animations() const { return m_animations; }
    /// IK constraints in the order they apply.
    const std::vector<IkConstraintData>& ikConstraints() const { return m_ik; }
    /// The skin named "default", or the first skin, or null.
    const Skin* defaultSkin() const;
    const std::shared_ptr<const Atlas>& atlas() const { return m_atlas; }
    /// Editor version the file was exported with ("" when it does not say).
    const std::string& version() const { return m_version; }

    /// Exact, case-sensitive lookups; null or -1 when absent.
    const BoneData* findBone(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;

private:
    friend class SkeletonJson;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::unique_ptr<Skin>> m_skins;
    std::vector<Animation> m_animations;
    std::vector<IkConstraintData> m_ik;
    std::shared_ptr<const Atlas> m_atlas;
    std::string m_version;
};

}  // namespace skeleton
