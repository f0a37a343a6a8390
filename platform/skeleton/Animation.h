#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skeleton {

class Skeleton;
struct Attachment;

enum class TimelineKind : std::uint8_t {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY,
    Rgba,
    Rgb,
    Alpha,
    Attachment,
    DrawOrder,
    /// Mesh vertex offsets; `values` holds the frame index, so a curve gives the fraction between frames.
    Deform,
};

enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

/// Keyframes of one property of one bone or slot. Values are stored per frame, `channels` at a time;
/// each frame's curve shapes the way to the next frame.
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    /// Bone index for bone timelines, slot index for slot timelines, unused for draw order.
    int target = 0;
    int channels = 1;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<CurveType> curves;
    /// Bezier frames: index into `samples` of the frame's first channel, -1 otherwise.
    std::vector<int> bezierStart;
    /// Sampled bezier points (time, value) per channel, `bezierSamples` points each.
    std::vector<float> samples;
    /// Attachment keys: the attachment per frame, from the default skin; null clears the slot.
    std::vector<const Attachment*> attachments;
    /// Draw-order keys: slot indices in drawing order per frame; empty means the setup order.
    std::vector<std::vector<int>> orders;
    /// Deform keys: the mesh they shape and, per frame, an offset for every vertex value it has.
    const Attachment* mesh = nullptr;
    std::vector<float> offsets;
    std::size_t offsetsPerFrame = 0;

    static constexpr int bezierSamples = 16;

    /// Index of the last frame at or before the time, -1 before the first frame.
    int frameAt(float time) const;
    /// Interpolated value of one channel at the time (time at or after the first frame).
    float valueAt(int frame, int channel, float time) const;
    /// Makes the segment from `frame` to the next a bezier; `controls` holds cx1, cy1, cx2, cy2 in
    /// seconds and values for each channel. Both frames' times and values must be set already.
    void setBezier(int frame, const float* controls);
};

/// A named animation: its timelines and its length in seconds.
class Animation {
public:
    Animation(std::string name, float duration, std::vector<Timeline> timelines);

    const std::string& getName() const { return m_name; }
    /// Length in seconds: the time of the last key of any timeline.
    float getDuration() const { return m_duration; }
    const std::vector<Timeline>& timelines() const { return m_timelines; }

    /// Poses the skeleton as the animation stands at `time` seconds (already wrapped or clamped).
    void apply(Skeleton& skeleton, float time) const;
    /// Returns the bone properties this animation keys to the setup pose.
    void resetBones(Skeleton& skeleton) const;

private:
    std::string m_name;
    float m_duration;
    std::vector<Timeline> m_timelines;
};

}  // namespace skeleton
