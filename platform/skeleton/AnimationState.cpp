/*
 * Plays animations on numbered tracks and poses a skeleton from them. A frame runs `update`, which
 * moves track times on and swaps in queued entries, then `apply`, which resets what replaced
 * animations keyed and applies each track in index order. Each track owns its current entry, which
 * owns the next, so a queue is a chain. Entries leave a track through `retire`, which keeps them
 * alive until the next `update` and marks the layering stale for `apply`.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {

// A track index far beyond any use is refused rather than allocating for it.
constexpr int maxTracks = 64;

}  // namespace

// With nothing queued this is the end of one pass, even for a looping entry.
float TrackEntry::getStartOfNext() const {
    return m_next ? m_next->m_startAt : getAnimationEnd();
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

// Grows the list on demand. The index must not be negative, since the cast would make it huge;
// callers check it first. Growing invalidates `Track` references but not entry pointers, as
// entries live on the heap.
AnimationState::Track& AnimationState::track(int index) {
    if (static_cast<std::size_t>(index) >= m_tracks.size()) {
        m_tracks.resize(static_cast<std::size_t>(index) + 1);
    }
    return m_tracks[static_cast<std::size_t>(index)];
}

// Takes the entry together with whatever is still queued on it. A null entry only requests new
// layering.
void AnimationState::retire(std::unique_ptr<TrackEntry> entry) {
    if (entry) {
        m_retired.push_back(std::move(entry));
    }
    m_relayer = true;
}

void AnimationState::layer() {
    m_relayer = false;
    m_below.clear();
    KeyedProperty keyed[3];
    for (Track& t : m_tracks) {
        if (!t.current) {
            continue;
        }
        const Animation& animation = t.current->getAnimation();
        const auto& timelines = animation.timelines();
        std::vector<std::uint8_t>& setup = t.current->m_setupBeforeFirstKey;
        setup.assign(timelines.size(), 0);
        for (std::size_t i = 0; i < timelines.size(); ++i) {
            const int n = keyedProperties(timelines[i], keyed);
            // One unkeyed property decides for the whole timeline: if it keys x and y and lower
            // tracks key only x, it gets 1. On the lowest occupied track nothing is below, so all
            // timelines that key something get 1.
            for (int k = 0; k < n && setup[i] == 0; ++k) {
                // As soon as one of its properties is keyed by no lower track, it starts from the setup pose.
                setup[i] = std::none_of(m_below.begin(), m_below.end(),
                                        [&](const Animation* lower) { return lower->keys(keyed[k]); });
            }
        }
        // Added last, so an animation never counts as being below itself.
        m_below.push_back(&animation);
    }
}

std::unique_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation& animation,
                                                      bool loop) const {
    auto entry = std::make_unique<TrackEntry>();
    entry->m_animation = &animation;
    entry->m_track = track;
    entry->m_loop = loop;
    return entry;
}

TrackEntry* AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    const Animation* animation = m_data->findAnimation(name);
    if (animation == nullptr || index < 0 || index >= maxTracks) {
        return nullptr;
    }
    Track& t = track(index);
    if (t.current) {
        t.replaced.push_back(&t.current->getAnimation());
        // The queue goes with the entry. Calling this twice before an `apply` leaves both
        // animations in `replaced`, so both are reset.
        retire(std::move(t.current));
    }
    t.current = makeEntry(index, *animation, loop);
    m_relayer = true;
    return t.current.get();
}

TrackEntry* AnimationState::addAnimation(int index, std::string_view name, bool loop, float delay) {
    const Animation* animation = m_data->findAnimation(name);
    if (animation == nullptr || index < 0 || index >= maxTracks) {
        return nullptr;
    }
    Track& t = track(index);
    if (!t.current) {
        t.current = makeEntry(index, *animation, loop);
        m_relayer = true;
        if (delay > 0.0f) {
            // A negative time counts up to zero; meanwhile `apply` clamps it and holds the pose at
            // time 0.
            t.current->m_trackTime = -delay;
        }
        return t.current.get();
    }
    TrackEntry* last = t.current.get();
    while (last->m_next) {
        last = last->m_next.get();
    }
    auto entry = makeEntry(index, *animation, loop);
    if (delay <= 0.0f) {
        // After the pass the entry before it is in (its first, if it has not started yet).
        const float duration = last->getAnimationEnd();
        float complete = duration;
        if (last->m_loop && duration > 0.0f && last->m_trackTime > 0.0) {
            // Rounds up to the end of the running pass: with a length of 2 s and 5 s played, 2 *
            // (1 + 2) = 6, and a delay of -0.5 gives 5.5.
            complete = duration * (1.0f + std::floor(last->getTrackTime() / duration));
        }
        entry->m_startAt = std::max(0.0f, complete + delay);
    } else {
        entry->m_startAt = delay;
    }
    last->m_next = std::move(entry);
    return last->m_next.get();
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_tracks.size()) {
        return;
    }
    Track& t = m_tracks[static_cast<std::size_t>(index)];
    retire(std::move(t.current));
    // Drops pending resets too, so the next `apply` leaves those bones and slots alone.
    t.replaced.clear();
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        clearTrack(static_cast<int>(i));
    }
}

TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(index)].current.get();
}

void AnimationState::update(float delta) {
    // Frees only what was retired before this call; entries retired below last until the next one.
    m_retired.clear();
    for (Track& t : m_tracks) {
        // Hand over what passed its end in an earlier update: at most one entry per update, so every
        // entry is current for at least one frame.
        if (t.current && t.current->m_advanced) {
            TrackEntry& e = *t.current;
            if (e.m_next && e.m_trackTime >= e.m_next->m_startAt) {
                // Detached before `retire`, otherwise the successor would go with its predecessor.
                // `e` stays valid, as the retired list now owns it.
                std::unique_ptr<TrackEntry> next = std::move(e.m_next);
                // The successor began at its start time, not now: keeps long queues in step.
                next->m_trackTime = e.m_trackTime - next->m_startAt;
                t.replaced.push_back(&e.getAnimation());
                retire(std::move(t.current));
                t.current = std::move(next);
            } else if (!e.m_next && !e.m_loop && e.m_trackTime >= e.getAnimationEnd()) {
                // Not added to `replaced`, which is why the final pose remains.
                retire(std::move(t.current));
            }
        }
        if (t.current) {
            t.current->m_trackTime += delta;
            t.current->m_advanced = true;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Reset first on every track, so a later track's reset never undoes an earlier track's keys.
    for (Track& t : m_tracks) {
        for (const Animation* animation : t.replaced) {
            animation->setToSetupPose(skeleton);
        }
        t.replaced.clear();
    }
    // Must precede posing, since new entries have no flags until `layer` fills them.
    if (m_relayer) {
        layer();
    }
    for (Track& t : m_tracks) {
        if (!t.current) {
            continue;
        }
        const TrackEntry& e = *t.current;
        const float duration = e.getAnimationEnd();
        float time = std::max(0.0f, e.getTrackTime());
        if (e.m_loop && duration > 0.0f) {
            // A loop of 2 s at 5 s shows 1 s; at exactly 4 s it shows 0. Zero length is excluded
            // because `fmod` by zero gives NaN.
            time = std::fmod(time, duration);
        } else {
            time = std::min(time, duration);
        }
        e.getAnimation().apply(skeleton, time, &e.m_setupBeforeFirstKey);
    }
}

}  // namespace skeleton
