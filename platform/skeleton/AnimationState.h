#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

/// One animation played on a track: what plays, for how long it has played, and what is queued after it.
class TrackEntry {
public:
    const Animation& getAnimation() const { return *m_animation; }
    const std::string& getAnimationName() const { return m_animation->getName(); }
    int getTrackIndex() const { return m_track; }
    bool getLoop() const { return m_loop; }
    /// Seconds this entry has played (not wrapped for loops); at or past `getAnimationEnd` for the rest of
    /// the frame in which it played through, before its successor takes over.
    float getTrackTime() const { return static_cast<float>(m_trackTime); }
    /// The length of one pass of its animation, in seconds.
    float getAnimationEnd() const { return m_animation->getDuration(); }
    /// The entry queued after this one, or null.
    TrackEntry* getNext() const { return m_next.get(); }
    /// This entry's own track time at which its queued successor takes over.
    float getStartOfNext() const;

private:
    friend class AnimationState;
    const Animation* m_animation = nullptr;
    int m_track = 0;
    bool m_loop = false;
    // Summed in double so sixty frames of 1/60 s come to a full second.
    double m_trackTime = 0.0;
    /// Set by its first update: only then may it give way, so even a zero-length animation poses once.
    bool m_advanced = false;
    /// For a queued entry: the time of the entry before it at which this one starts.
    float m_startAt = 0.0f;
    /// Per timeline: whether, before its first key, it shows the setup pose (no lower track keys what it
    /// keys) rather than leaving the lower tracks' pose.
    std::vector<std::uint8_t> m_setupBeforeFirstKey;
    std::unique_ptr<TrackEntry> m_next;
};

/// Tracks of entries over one skeleton's animations. Later tracks apply over earlier ones. Before a
/// timeline's first key, what it keys shows the setup pose if no lower track's animation keys it, and the
/// lower tracks' pose otherwise.
///
/// Timing: `update` first hands over entries whose time passed their end in an earlier update, then
/// advances time. So an entry whose time passes its end (a zero-length animation's, in its first update)
/// stays the current entry for the rest of that frame, and its successor (or an empty track) shows from the
/// next update on; the successor's time counts from the moment it was due, so a long queue keeps to the sum
/// of its lengths. An entry that ends with nothing queued leaves the pose as it was. Pointers to entries stay
/// valid until the update after the entry left its track.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Replaces what the track plays and drops what is queued on it; null when the name is unknown.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    /// Queues behind the last entry of the track. A delay of 0 or less starts it when the entry before
    /// it has played its animation once (plus the delay); a positive delay, that many seconds after the
    /// entry before it began. On an empty track it starts at once. Null when the name is unknown.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    /// Empties one track, or all; the pose stays as it is.
    void clearTrack(int track);
    void clearTracks();
    /// The entry playing on a track, or null.
    TrackEntry* getCurrent(int track) const;
    int trackCount() const { return static_cast<int>(m_tracks.size()); }

    /// Advances time by `delta` seconds.
    void update(float delta);
    /// Poses the skeleton from every track in order.
    void apply(Skeleton& skeleton);

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        /// Animations replaced on the track since the last apply; what they keyed goes back to the setup
        /// pose.
        std::vector<const Animation*> replaced;
    };

    Track& track(int index);
    void retire(std::unique_ptr<TrackEntry> entry);
    /// Works out which timelines show the setup pose before their first key.
    void layer();
    std::unique_ptr<TrackEntry> makeEntry(int track, const Animation& animation, bool loop) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_retired;
    /// The current entries changed since the last `layer`.
    bool m_relayer = false;
    /// Reused by `layer`: the animations of the tracks below the one it looks at.
    std::vector<const Animation*> m_below;
};

}  // namespace skeleton
