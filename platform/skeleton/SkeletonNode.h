#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Clipper.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

/// A skeleton in the engine's tree: its own pose, slot colours and animation tracks over shared data.
///
/// It advances its animation from its own per-frame update, so it stands still whenever the node does not
/// run (a scene pushed over its scene) and keeps animating while invisible or at opacity 0. Its opacity
/// tints only its own attachments; children such as shadows draw with its transform, not its opacity.
/// An empty node (no data) draws nothing and logs each kind of animation or slot call it ignores once.
class SkeletonNode : public engine::Node {
public:
    /// A node over shared data; the data stays alive as long as the node does.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);
    /// A node without data, for a skeleton whose files could not be read.
    static SkeletonNode* createEmpty();

    bool isEmpty() const { return m_skeleton == nullptr; }
    /// The data, pose and tracks; null for an empty node.
    const SkeletonData* getData() const;
    Skeleton* getSkeleton() { return m_skeleton.get(); }
    AnimationState* getState() { return m_state.get(); }

    // -- animation -------------------------------------------------------------
    /// Replaces what the track plays and what is queued on it. Unknown names are logged and ignored (null).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues behind the track's last entry; a delay of 0 starts it when the one before has played once.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    /// Empties a track, or all of them; the pose stays.
    void clearTrack(int track = 0);
    void clearTracks();
    /// The entry playing on the track, or null.
    TrackEntry* getCurrent(int track = 0) const;
    /// Seconds of the named animation, 0 when the skeleton has none of that exact name.
    float getAnimationDuration(const std::string& name) const;

    // -- skins -----------------------------------------------------------------
    /// Shows the named skin over the default skin (see `Skeleton::setSkin`). Unknown names are logged and
    /// change nothing (false).
    bool setSkin(const std::string& name);

    // -- slots and bones -------------------------------------------------------
    /// Exact-name lookups on this node's own pose; null when absent.
    Slot* findSlot(const std::string& name);
    Bone* findBone(const std::string& name);
    /// Sets a slot's colour alpha (0 hides its attachment); false when there is no such slot.
    bool setSlotAlpha(const std::string& name, float alpha);
    /// A slot's colour alpha, or -1 when there is no such slot.
    float getSlotAlpha(const std::string& name) const;
    /// Names in data order.
    std::vector<std::string> getSlotNames() const;
    std::vector<std::string> getBoneNames() const;
    /// A bone's world position in this node's own space, as of the last update; (0, 0) when absent.
    engine::Vec2 getBoneWorldPosition(const std::string& name) const;

    // -- node ------------------------------------------------------------------
    /// The extent of the pose's attachments as of the last update (hidden slots included), carried into
    /// the parent's space: an axis-aligned box that holds under mirroring and rotation.
    engine::Rect getBoundingBox() const override;
    void update(float delta) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& worldTransform,
              std::uint8_t displayedOpacity) override;

protected:
    SkeletonNode() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data);

private:
    void ignored(std::string_view what, const std::string& name) const;
    void flush(engine::Renderer& renderer);
    void drawSlot(engine::Renderer& renderer, const engine::AffineTransform& world, const Slot& slot,
                  float opacity, engine::Color3B tint);

    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    mutable std::vector<std::string_view> m_reportedIgnored;  ///< kinds of call an empty node has logged

    // Reused between frames so drawing allocates nothing once warmed up.
    std::vector<float> m_world;
    std::vector<engine::Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    Clipper m_clipper;
    const engine::Texture2D* m_batchTexture = nullptr;
    engine::BlendFunc m_batchBlend;
};

}  // namespace skeleton
