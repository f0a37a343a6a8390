#pragma once

#include <cstdint>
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
    /// Posed only while the skeleton's skin lists it (or one of its descendants).
    bool skinRequired = false;
};

/// Setup state of one slot: its bone, colour, attachment and blend mode.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    /// Two-colour tinting's dark colour; kept, not drawn.
    Color dark{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasDark = false;
    /// Attachment shown in the setup pose; empty for none.
    std::string attachmentName;
    BlendMode blend = BlendMode::Normal;
};

enum class ConstraintType : std::uint8_t { Ik, Transform, Path, Physics };

/// What every constraint has: its name, its place in the order constraints apply in, and whether it
/// applies only while the skeleton's skin lists it.
struct ConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
};

/// What an IK constraint's keys set.
struct IkPose {
    /// How far to turn, 0..1.
    float mix = 1.0f;
    /// Two bones: how far short of full reach the chain starts to slow, in the parent's parent's units.
    float softness = 0.0f;
    /// Two bones: 1 bends the joint the positive (anticlockwise) way in the parent's space, -1 the other.
    int bendDirection = 1;
    /// One bone: scale it down to a target too near. Either: scale up to a target out of reach.
    bool compress = false;
    bool stretch = false;
};

/// Turns one bone, or a parent and its child, so the end reaches a target bone; the setup pose.
struct IkConstraintData : ConstraintData, IkPose {
    /// One bone, or a parent and its direct child.
    std::vector<int> bones;
    int target = 0;
    /// Compress and stretch scale both axes.
    bool uniform = false;
};

/// What a transform constraint's keys set: how far it moves each property.
struct TransformPose {
    float mixRotate = 1.0f;
    float mixX = 1.0f;
    float mixY = 1.0f;
    float mixScaleX = 1.0f;
    float mixScaleY = 1.0f;
    float mixShearY = 1.0f;
};

/// Copies (or adds) a target bone's rotation, position, scale and shear to bones, with offsets.
struct TransformConstraintData : ConstraintData, TransformPose {
    std::vector<int> bones;
    int target = 0;
    float offsetRotation = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetScaleX = 0.0f;
    float offsetScaleY = 0.0f;
    float offsetShearY = 0.0f;
    /// Works on the bones' local values rather than their world transforms.
    bool local = false;
    /// Adds the target's values rather than moving towards them.
    bool relative = false;
};

enum class PositionMode : std::uint8_t { Fixed, Percent };
enum class SpacingMode : std::uint8_t { Length, Fixed, Percent, Proportional };
enum class RotateMode : std::uint8_t { Tangent, Chain, ChainScale };

/// What a path constraint's keys set.
struct PathPose {
    /// Where the first bone sits along the path, and how far apart the bones are (as the modes say).
    float position = 0.0f;
    float spacing = 0.0f;
    float mixRotate = 1.0f;
    float mixX = 1.0f;
    float mixY = 1.0f;
};

/// Places bones along the path attachment a slot shows.
struct PathConstraintData : ConstraintData, PathPose {
    std::vector<int> bones;
    /// The slot whose path attachment is followed.
    int target = 0;
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0.0f;
};

/// A physics constraint as read: kept so exports that use one load, never applied.
struct PhysicsConstraintData : ConstraintData {
    int bone = 0;
    float x = 0.0f;
    float y = 0.0f;
    float rotate = 0.0f;
    float scaleX = 0.0f;
    float shearX = 0.0f;
    float limit = 5000.0f;
    float fps = 60.0f;
    float inertia = 1.0f;
    float strength = 100.0f;
    float damping = 1.0f;
    float mass = 1.0f;
    float wind = 0.0f;
    float gravity = 0.0f;
    float mix = 1.0f;
};

/// A constraint of any kind, by its index in the data's list of that kind.
struct ConstraintRef {
    ConstraintType type = ConstraintType::Ik;
    int index = 0;
    bool operator==(const ConstraintRef&) const = default;
};

/// An event the animations can fire, with its default values. Kept, not fired.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.0f;
    float balance = 0.0f;
};

/// A named set of attachments, keyed by slot and attachment name, and the skin-required bones and
/// constraints it brings along.
class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }
    const Attachment* find(int slot, std::string_view name) const;
    /// Adds (or replaces) the attachment of a slot under a name; the skin keeps it.
    Attachment* add(int slot, std::string name, std::unique_ptr<Attachment> attachment);
    /// The names and attachments the skin has for a slot, in reading order.
    struct Entry {
        std::string name;
        std::unique_ptr<Attachment> attachment;
    };
    const std::vector<Entry>& attachmentsOf(int slot) const;

    /// Bones and constraints this skin activates.
    std::vector<int>& bones() { return m_bones; }
    const std::vector<int>& bones() const { return m_bones; }
    std::vector<ConstraintRef>& constraints() { return m_constraints; }
    const std::vector<ConstraintRef>& constraints() const { return m_constraints; }

private:
    std::string m_name;
    std::vector<std::vector<Entry>> m_slots;
    std::vector<int> m_bones;
    std::vector<ConstraintRef> m_constraints;
};

/// Parsed skeleton: bones, slots and animations in file order, skins, constraints, and the atlas its
/// attachments use. Immutable and shared by every skeleton made from it; it keeps its atlas (and so the
/// atlas's page textures) alive.
class SkeletonData {
public:
    const std::vector<BoneData>& bones() const { return m_bones; }
    const std::vector<SlotData>& slots() const { return m_slots; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return m_skins; }
    const std::vector<Animation>& animations() const { return m_animations; }
    const std::vector<IkConstraintData>& ikConstraints() const { return m_ik; }
    const std::vector<TransformConstraintData>& transformConstraints() const { return m_transform; }
    const std::vector<PathConstraintData>& pathConstraints() const { return m_path; }
    const std::vector<PhysicsConstraintData>& physicsConstraints() const { return m_physics; }
    /// Every constraint in the order they apply ("order", then kind, then file order).
    const std::vector<ConstraintRef>& constraintOrder() const { return m_constraintOrder; }
    const ConstraintData& constraint(ConstraintRef ref) const;
    const std::vector<EventData>& events() const { return m_events; }
    /// The skin named "default", or null.
    const Skin* defaultSkin() const;
    const std::shared_ptr<const Atlas>& atlas() const { return m_atlas; }
    /// Editor version the file was exported with ("" when it does not say).
    const std::string& version() const { return m_version; }

    /// Exact, case-sensitive lookups; null or -1 when absent.
    const BoneData* findBone(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    /// The index of the constraint of that kind and name, or -1.
    int findConstraint(ConstraintType type, std::string_view name) const;

private:
    friend class SkeletonJson;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::unique_ptr<Skin>> m_skins;
    std::vector<Animation> m_animations;
    std::vector<IkConstraintData> m_ik;
    std::vector<TransformConstraintData> m_transform;
    std::vector<PathConstraintData> m_path;
    std::vector<PhysicsConstraintData> m_physics;
    std::vector<ConstraintRef> m_constraintOrder;
    std::vector<EventData> m_events;
    std::shared_ptr<const Atlas> m_atlas;
    std::string m_version;
};

}  // namespace skeleton
