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
    /// How the bone takes its parent's transform, per frame in `modes` (stepped).
    Inherit,
    Rgba,
    Rgb,
    Alpha,
    /// Two-colour keys: the light colour (r, g, b, a or r, g, b), then the dark r, g, b.
    Rgba2,
    Rgb2,
    Attachment,
    DrawOrder,
    /// Vertex offsets of an attachment with vertices; `values` holds the frame index, so a curve gives the
    /// fraction between frames.
    Deform,
    /// Picture-sequence keys: index and delay per frame, the play mode in `modes`.
    Sequence,
    /// IK constraint keys: mix and softness; bend direction, compress and stretch as bits of `modes`.
    Ik,
    /// Transform constraint keys: mixRotate, mixX, mixY, mixScaleX, mixScaleY, mixShearY.
    Transform,
    PathPosition,
    PathSpacing,
    /// Path constraint keys: mixRotate, mixX, mixY.
    PathMix,
    PhysicsInertia,
    PhysicsStrength,
    PhysicsDamping,
    PhysicsMass,
    PhysicsWind,
    PhysicsGravity,
    PhysicsMix,
    /// Times at which physics restarts; no values.
    PhysicsReset,
    /// Event keys, in `events`.
    Event,
};

enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

/// Bits of an IK key's `modes` entry.
enum IkKeyBits : std::uint8_t { IkBendPositive = 1, IkCompress = 2, IkStretch = 4 };

/// How a sequence key plays the frames from its index on.
enum class SequenceMode : std::uint8_t {
    Hold,
    Once,
    Loop,
    Pingpong,
    OnceReverse,
    LoopReverse,
    PingpongReverse
};

/// One fired event: which event of the data, and the values it carries.
struct EventKey {
    int event = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    float volume = 1.0f;
    float balance = 0.0f;
};

/// Keyframes of one property of one bone, slot or constraint. Values are stored per frame, `channels` at
/// a time; each frame's curve shapes the way to the next frame.
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    /// Bone index for bone timelines, slot index for slot timelines, the constraint's index among those of
    /// its kind for constraint timelines (-1: every physics constraint); unused for draw order and events.
    int target = 0;
    int channels = 1;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<CurveType> curves;
    /// Bezier frames: index into `samples` of the frame's first channel, -1 otherwise.
    std::vector<int> bezierStart;
    /// Sampled bezier points (time, value) per channel, `bezierSamples` points each, at equal steps of the
    /// curve's parameter between the two keys.
    std::vector<float> samples;
    /// Per-frame modes of inherit, sequence and IK keys.
    std::vector<std::uint8_t> modes;
    /// Attachment keys: the attachment name per frame ("" clears the slot), and what it is in the default
    /// skin.
    std::vector<std::string> attachmentNames;
    std::vector<const Attachment*> attachments;
    /// Draw-order keys: slot indices in drawing order per frame; empty means the setup order.
    std::vector<std::vector<int>> orders;
    /// Deform and sequence keys: the attachment they are for and, for deform, per frame an offset for every
    /// vertex value it has.
    const Attachment* attachment = nullptr;
    std::vector<float> offsets;
    std::size_t offsetsPerFrame = 0;
    std::vector<EventKey> events;

    static constexpr int bezierSamples = 9;
    static constexpr int maxChannels = 7;

    /// Index of the last frame at or before the time, -1 before the first frame.
    int frameAt(float time) const;
    /// Interpolated value of one channel at the time (time at or after the first frame).
    float valueAt(int frame, int channel, float time) const;
    /// Makes the segment from `frame` to the next a bezier; `controls` holds cx1, cy1, cx2, cy2 in
    /// seconds and values for each channel. Both frames' times and values must be set already.
    void setBezier(int frame, const float* controls);
};

/// One property a timeline keys: what kind of value, of which bone, slot or constraint (and, for deform and
/// sequence keys, of which attachment).
struct KeyedProperty {
    std::uint8_t what = 0;
    int target = 0;
    const Attachment* attachment = nullptr;
    auto operator<=>(const KeyedProperty&) const = default;
};

/// The properties a timeline keys: up to three (translate keys x and y, two-colour keys colour, alpha and
/// dark colour). Returns how many it wrote; event keys key none.
int keyedProperties(const Timeline& tl, KeyedProperty (&out)[3]);

/// A named animation: its timelines and its length in seconds.
class Animation {
public:
    Animation(std::string name, float duration, std::vector<Timeline> timelines);

    const std::string& getName() const { return m_name; }
    /// Length in seconds: the time of the last key of any timeline.
    float getDuration() const { return m_duration; }
    const std::vector<Timeline>& timelines() const { return m_timelines; }
    /// Whether one of its timelines keys the property.
    bool keys(const KeyedProperty& property) const;

    /// Poses the skeleton as the animation stands at `time` seconds (already wrapped or clamped). Before a
    /// timeline's first key, what it keys shows the setup pose where `setupBeforeFirstKey` (one flag per
    /// timeline; null for all) says so, and is left as it is elsewhere.
    void apply(Skeleton& skeleton, float time,
               const std::vector<std::uint8_t>* setupBeforeFirstKey = nullptr) const;
    /// Returns everything this animation keys to the setup pose: bones, slots and draw order.
    void setToSetupPose(Skeleton& skeleton) const;

private:
    std::string m_name;
    float m_duration;
    std::vector<Timeline> m_timelines;
    /// Every property its timelines key, sorted.
    std::vector<KeyedProperty> m_keyed;
};

}  // namespace skeleton
