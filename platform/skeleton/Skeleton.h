#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

/// A bone's pose: local values the timelines set, the values applied this frame (constraints may change
/// them from the local ones), and the world transform computed from the applied ones.
struct Bone {
    const BoneData* data = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    /// How it takes its parent's transform (inherit keys change it).
    TransformMode inherit = TransformMode::Normal;
    float ax = 0.0f;
    float ay = 0.0f;
    float arotation = 0.0f;
    float ascaleX = 1.0f;
    float ascaleY = 1.0f;
    float ashearX = 0.0f;
    float ashearY = 0.0f;
    /// World transform: x' = a*x + b*y + worldX, y' = c*x + d*y + worldY, in skeleton space.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
    /// Posed this frame: false for a bone its skin does not bring along.
    bool active = true;
};

/// A constraint of one skeleton: the values its keys set, over its shared data.
template <class Data, class Pose>
struct Constraint : Pose {
    explicit Constraint(const Data& setup) : Pose(setup), data(&setup) {}
    const Data* data;
    /// Applied this frame: false for one its skin does not bring along.
    bool active = true;

    void setToSetupPose() { static_cast<Pose&>(*this) = *data; }
};

using IkConstraint = Constraint<IkConstraintData, IkPose>;

using TransformConstraint = Constraint<TransformConstraintData, TransformPose>;
using PathConstraint = Constraint<PathConstraintData, PathPose>;

/// One bezier of a path in skeleton space, measured along ten chords at equal parameter steps.
struct PathCurve {
    float x[4];
    float y[4];
    float length = 0.0f;
    /// The length from the curve's start to the end of each chord.
    std::array<float, 10> chordEnds{};
};

/// A slot's state: colour (the game changes its alpha) and current attachment.
struct Slot {
    const SlotData* data = nullptr;
    Color color;
    /// Two-colour tinting's dark colour; kept, not drawn.
    Color dark;
    const Attachment* attachment = nullptr;
    /// Offsets of the attachment's vertex values set by deform keys; empty for none.
    std::vector<float> deform;
    /// The sequence frame sequence keys show; -1 for the attachment's setup frame.
    int sequenceIndex = -1;

    /// Shows another attachment; deform offsets stay only for one that follows the same keys.
    void setAttachment(const Attachment* next) {
        if (next == attachment) {
            return;
        }
        sequenceIndex = -1;
        if (next == nullptr || attachment == nullptr ||
            next->timelineAttachment() != attachment->timelineAttachment()) {
            deform.clear();
        }
        attachment = next;
    }
};

/// One skeleton instance: its own pose and slot state over shared, immutable data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return m_data; }

    /// Bones, slots in data order; the draw order as slot indices.
    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    std::vector<Slot>& slots() { return m_slots; }
    const std::vector<Slot>& slots() const { return m_slots; }
    std::vector<int>& drawOrder() { return m_drawOrder; }
    const std::vector<int>& drawOrder() const { return m_drawOrder; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Constraint values back to the setup pose.
    void setConstraintsToSetupPose();
    /// Recomputes every bone's world transform from its local values, parents first, then applies the
    /// constraints in their order, each followed by the bones below the ones it moved. Constraints change the
    /// applied values and the world transforms, never the local values the animations set.
    void updateWorldTransform();

    std::vector<IkConstraint>& ikConstraints() { return m_ik; }
    const std::vector<IkConstraint>& ikConstraints() const { return m_ik; }
    std::vector<TransformConstraint>& transformConstraints() { return m_transform; }
    const std::vector<TransformConstraint>& transformConstraints() const { return m_transform; }
    std::vector<PathConstraint>& pathConstraints() { return m_path; }
    const std::vector<PathConstraint>& pathConstraints() const { return m_path; }

    /// The skin set on the skeleton, or null for the default skin alone.
    const Skin* getSkin() const { return m_skin; }
    /// Sets the skin (null: none). Slots showing an attachment of the old skin show the new skin's one of
    /// that name, if it has one; with no old skin, slots take their setup attachment from the new skin where
    /// it has it. Bones and constraints that need a skin are posed only while the skin (or the default
    /// skin) lists them.
    void setSkin(const Skin* skin);
    /// The attachment of that name for a slot: the skin's, else the default skin's; null if neither has it.
    const Attachment* getAttachment(int slot, std::string_view name) const;
    /// Writes the world (skeleton-space) x, y of every vertex of the slot's attachment into `out`;
    /// returns the vertex count, 0 when the slot shows nothing drawable.
    int computeWorldVertices(const Slot& slot, std::vector<float>& out) const;
    /// Extent of every drawn attachment (regions and meshes) in skeleton space, slots hidden by alpha
    /// included; false (and all zero) when there is none.
    bool getBounds(float& minX, float& minY, float& maxX, float& maxY) const;

private:
    void updateActive();
    Bone* parentOf(const Bone& bone);
    void updateBone(Bone& bone);
    void applyConstraint(ConstraintRef ref);
    void applyIk(IkConstraint& constraint);
    void applyIkOneBone(Bone& bone, float targetX, float targetY, const IkConstraint& constraint);
    void applyIkTwoBones(Bone& parent, Bone& child, float targetX, float targetY,
                         const IkConstraint& constraint);
    void applyTransform(const TransformConstraint& constraint);
    void applyPath(const PathConstraint& constraint);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<int> m_drawOrder;
    std::vector<IkConstraint> m_ik;
    std::vector<TransformConstraint> m_transform;
    std::vector<PathConstraint> m_path;
    // Reused by path constraints every frame, so posing allocates nothing once warmed up.
    std::vector<float> m_pathVertices;
    std::vector<PathCurve> m_pathCurves;
    std::vector<float> m_pathSpaces;
    const Skin* m_skin = nullptr;
    /// Per constraint in their order: the bones below the ones it moves, which follow them after it applies.
    std::vector<std::vector<int>> m_followers;
};

}  // namespace skeleton
