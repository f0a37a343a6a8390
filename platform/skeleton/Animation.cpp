/*
 * Evaluates keyed timelines at a time and writes the results into a skeleton. Animation::apply
 * finds each timeline's current key with frameAt and passes it to the bone, slot or constraint
 * function, which reads interpolated values through valueAt. A frame below 0 means the time lies
 * before the first key, and those functions then fall back to the setup pose. Bezier curves are
 * sampled into line segments by setBezier beforehand, so playback needs no curve solving.
 * Timelines run in stored order, and later ones can depend on what earlier ones set.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

// Needs the times in ascending order. For keys at 0, 0.5 and 1, time 0.2 gives 0, 0.5 gives 1 and
// 7 gives 2; a time before the first key, or an empty list, gives -1. Of several keys at the same
// time, the last wins.
int Timeline::frameAt(float time) const {
    // Last frame whose time is <= time.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

namespace {

// Bernstein weights of the cubic at the sample points s = i / 10, i = 1..bezierSamples.
struct BezierWeights {
    // One row per sample: the weights of the start key, the two handles and the end key, which add
    // up to 1. At s = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    std::array<std::array<float, 4>, Timeline::bezierSamples> k;
    constexpr BezierWeights() : k() {
        for (int i = 0; i < Timeline::bezierSamples; ++i) {
            // The ends s = 0 and s = 1 are left out because they are the keys themselves.
            const float s = static_cast<float>(i + 1) / (Timeline::bezierSamples + 1);
            const float r = 1.0f - s;
            k[static_cast<std::size_t>(i)] = {r * r * r, 3 * r * r * s, 3 * r * s * s, s * s * s};
        }
    }
};
constexpr BezierWeights bezierWeights;

}  // namespace

// Bakes the curve from a key to its successor, so that successor must exist, and times, values and
// channels must be in place first; changing them later leaves the samples as they were. Controls
// hold four floats per channel: time and value of the first handle, then of the second.
void Timeline::setBezier(int frame, const float* controls) {
    const std::size_t f = static_cast<std::size_t>(frame);
    curves[f] = CurveType::Bezier;
    // An index, not a pointer, since later curves grow the vector and may move its data.
    bezierStart[f] = static_cast<int>(samples.size());
    const float t0 = times[f], t1 = times[f + 1];
    const std::size_t first = samples.size();
    samples.resize(first + static_cast<std::size_t>(channels) * bezierSamples * 2);
    // Taken after the resize, which can reallocate.
    float* out = samples.data() + first;
    for (int ch = 0; ch < channels; ++ch) {
        const float v0 = values[f * channels + ch], v1 = values[(f + 1) * channels + ch];
        // NOTE: handles outside the key interval are kept as they are; exports are authored against that.
        const float* c = controls + 4 * ch;
        for (const auto& k : bezierWeights.k) {
            *out++ = k[0] * t0 + k[1] * c[0] + k[2] * c[2] + k[3] * t1;
            *out++ = k[0] * v0 + k[1] * c[1] + k[2] * c[3] + k[3] * v1;
        }
    }
}

// Expects a frame of 0 or more. The last key has no successor, so its value holds from there on,
// whatever its curve type.
float Timeline::valueAt(int frame, int channel, float time) const {
    const std::size_t f = static_cast<std::size_t>(frame);
    const float v0 = values[f * channels + channel];
    if (f + 1 >= times.size()) {
        return v0;
    }
    switch (curves[f]) {
        case CurveType::Stepped:
            return v0;
        case CurveType::Linear: {
            const float t0 = times[f], t1 = times[f + 1];
            const float v1 = values[(f + 1) * channels + channel];
            // From 10 at time 1 to 20 at time 3, time 1.5 gives 10 + 10 * 0.5 / 2 = 12.5. Two keys
            // at the same time would divide by zero, so the later value is taken.
            return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
        }
        case CurveType::Bezier:
            break;
    }
    // The key, the samples and the next key make ten segments; the first whose end is not before the time
    // holds it.
    const float* p = samples.data() + bezierStart[f] + channel * bezierSamples * 2;
    float px = times[f], py = v0;
    for (int i = 0; i < bezierSamples; ++i) {
        const float x = p[2 * i], y = p[2 * i + 1];
        // Handles outside the key interval can make sample times stand still or run backwards,
        // hence the check before dividing.
        if (x >= time) {
            return x > px ? py + (y - py) * (time - px) / (x - px) : py;
        }
        px = x;
        py = y;
    }
    // Past the last sample: this is the tenth segment, ending at the next key.
    const float t1 = times[f + 1], v1 = values[(f + 1) * channels + channel];
    return t1 > px ? py + (v1 - py) * (time - px) / (t1 - px) : v1;
}

// Names what a timeline writes, so that different kinds can be compared: Rgba and Alpha on one
// slot both yield that slot's Alpha. Fills at most three entries and returns how many; the rest of
// the array keeps its old content.
int keyedProperties(const Timeline& tl, KeyedProperty (&out)[3]) {
    // Kinds that key several values name each; the rest key one value of their own kind.
    enum : std::uint8_t {
        // Starting at 100 keeps these apart from the kind numbers used in the default case, as
        // long as those stay below 100.
        X = 100,
        Y,
        ScaleX,
        ScaleY,
        ShearX,
        ShearY,
        Rgb,
        Alpha,
        Dark,
    };
    auto list = [&](std::initializer_list<std::uint8_t> what) {
        int n = 0;
        for (const std::uint8_t w : what) {
            // The attachment is part of the identity, so timelines of one kind for two attachments
            // of the same slot count as different properties.
            out[n++] = {w, tl.target, tl.attachment};
        }
        return n;
    };
    switch (tl.kind) {
        case TimelineKind::Translate:
            return list({X, Y});
        case TimelineKind::TranslateX:
            return list({X});
        case TimelineKind::TranslateY:
            return list({Y});
        case TimelineKind::Scale:
            return list({ScaleX, ScaleY});
        case TimelineKind::ScaleX:
            return list({ScaleX});
        case TimelineKind::ScaleY:
            return list({ScaleY});
        case TimelineKind::Shear:
            return list({ShearX, ShearY});
        case TimelineKind::ShearX:
            return list({ShearX});
        case TimelineKind::ShearY:
            return list({ShearY});
        case TimelineKind::Rgba:
            return list({Rgb, Alpha});
        case TimelineKind::Rgb:
            return list({Rgb});
        case TimelineKind::Alpha:
            return list({Alpha});
        case TimelineKind::Rgba2:
            return list({Rgb, Alpha, Dark});
        case TimelineKind::Rgb2:
            return list({Rgb, Dark});
        case TimelineKind::DrawOrder:
            // The draw order belongs to the whole skeleton, so the target is fixed and all such
            // timelines compare equal.
            out[0] = {static_cast<std::uint8_t>(tl.kind), 0, nullptr};
            return 1;
        case TimelineKind::Event:
            // Events set no property of the skeleton.
            return 0;
        default:
            return list({static_cast<std::uint8_t>(tl.kind)});
    }
}

Animation::Animation(std::string name, float duration, std::vector<Timeline> timelines)
    : m_name(std::move(name)), m_duration(duration), m_timelines(std::move(timelines)) {
    KeyedProperty keyed[3];
    // Reads the member, because the parameter has already been moved from.
    for (const Timeline& tl : m_timelines) {
        const int n = keyedProperties(tl, keyed);
        m_keyed.insert(m_keyed.end(), keyed, keyed + n);
    }
    // Sorting serves both the removal of neighbouring duplicates and the binary search in keys.
    std::sort(m_keyed.begin(), m_keyed.end());
    m_keyed.erase(std::unique(m_keyed.begin(), m_keyed.end()), m_keyed.end());
}

// The property should come from keyedProperties, since the numbers for shared properties are local
// to that function.
bool Animation::keys(const KeyedProperty& property) const {
    return std::binary_search(m_keyed.begin(), m_keyed.end(), property);
}

namespace {

// Sets the bone properties a bone timeline keys, as they stand at `time`; before the first key
// (`frame` < 0) they show the setup pose.
void applyBone(const Timeline& tl, Bone& bone, int frame, float time) {
    const BoneData& setup = *bone.data;
    const bool before = frame < 0;
    // Rotation, position and shear keys are added to the setup pose, so their neutral value is 0.
    // Scale keys multiply it, so theirs is 1: a setup scale of 2 with a key of 1.5 gives 3.
    auto offset = [&](int ch) { return before ? 0.0f : tl.valueAt(frame, ch, time); };
    auto factor = [&](int ch) { return before ? 1.0f : tl.valueAt(frame, ch, time); };
    switch (tl.kind) {
        case TimelineKind::Rotate:
            bone.rotation = setup.rotation + offset(0);
            break;
        case TimelineKind::Translate:
            bone.x = setup.x + offset(0);
            bone.y = setup.y + offset(1);
            break;
        case TimelineKind::TranslateX:
            bone.x = setup.x + offset(0);
            break;
        case TimelineKind::TranslateY:
            bone.y = setup.y + offset(0);
            break;
        case TimelineKind::Scale:
            bone.scaleX = setup.scaleX * factor(0);
            bone.scaleY = setup.scaleY * factor(1);
            break;
        case TimelineKind::ScaleX:
            bone.scaleX = setup.scaleX * factor(0);
            break;
        case TimelineKind::ScaleY:
            bone.scaleY = setup.scaleY * factor(0);
            break;
        case TimelineKind::Shear:
            bone.shearX = setup.shearX + offset(0);
            bone.shearY = setup.shearY + offset(1);
            break;
        case TimelineKind::ShearX:
            bone.shearX = setup.shearX + offset(0);
            break;
        case TimelineKind::ShearY:
            bone.shearY = setup.shearY + offset(0);
            break;
        case TimelineKind::Inherit:
            // A mode cannot be blended, so the current key's holds until the next one.
            bone.inherit = before ? setup.transform
                                  : static_cast<TransformMode>(tl.modes[static_cast<std::size_t>(frame)]);
            break;
        default:
            break;
    }
}

// The frame a sequence key shows at `time`: from its index on, one frame per delay, as its mode plays
// them; forwards, backwards, over and over, or back and forth.
int sequenceFrame(const Timeline& tl, int frame, float time, int count) {
    const auto f = static_cast<std::size_t>(frame);
    const auto mode = static_cast<SequenceMode>(tl.modes[f]);
    // Values come in pairs of start index and delay: key 3 uses values[6] and values[7].
    const int start = static_cast<int>(tl.values[2 * f]);
    const float delay = tl.values[2 * f + 1];
    if (mode == SequenceMode::Hold || count <= 0) {
        return start;
    }
    // A small bias keeps a time exactly on a frame's start from falling into the frame before.
    const int index =
        start + (delay > 0.0f ? static_cast<int>(std::floor((time - tl.times[f]) / delay + 1e-4f)) : 0);
    const int bounce = 2 * count - 2;  // frames in one pass there and back
    auto backAndForth = [&](int i) {
        // A single frame makes the pass length 0, and the modulo below would divide by zero.
        if (bounce <= 0) {
            return 0;
        }
        // With four frames a pass is six long, and i = 0 to 6 shows 0, 1, 2, 3, 2, 1, 0; neither
        // end frame is shown twice in a row.
        i %= bounce;
        return i < count ? i : bounce - i;
    };
    switch (mode) {
        case SequenceMode::Once:
            return std::min(index, count - 1);
        case SequenceMode::Loop:
            return index % count;
        case SequenceMode::Pingpong:
            return backAndForth(index);
        case SequenceMode::OnceReverse:
            // Counts down from the last frame and stays at 0: with four frames, index 1 shows 2
            // and index 5 shows 0.
            return std::max(count - 1 - index, 0);
        case SequenceMode::LoopReverse:
            return count - 1 - index % count;
        case SequenceMode::PingpongReverse:
            // The shift starts the pass at its far end: with four frames, index 0 shows 3 and
            // index 1 shows 2.
            return backAndForth(index + count - 1);
        case SequenceMode::Hold:
            break;
    }
    return start;
}

// Sets what a slot timeline keys, as it stands at `time`; `frame` < 0 gives the setup pose.
void applySlot(const Timeline& tl, Skeleton& skeleton, int frame, float time) {
    // Handled before the slot lookup, because this kind concerns all slots and its target is not
    // used.
    if (tl.kind == TimelineKind::DrawOrder) {
        auto& drawOrder = skeleton.drawOrder();
        const std::vector<int>* order = frame < 0 ? nullptr : &tl.orders[static_cast<std::size_t>(frame)];
        // An empty order at a key stands for the setup order, in which each position holds its own
        // index.
        if (order == nullptr || order->empty()) {
            for (std::size_t i = 0; i < drawOrder.size(); ++i) {
                drawOrder[i] = static_cast<int>(i);
            }
        } else {
            drawOrder = *order;
        }
        return;
    }
    Slot& slot = skeleton.slots()[static_cast<std::size_t>(tl.target)];
    const SlotData& setup = *slot.data;
    // Curves may overshoot their keys, so colour values are cut to 0..1. It needs a frame of 0 or
    // more; the cases below handle earlier times first.
    auto channel = [&](int ch) { return std::clamp(tl.valueAt(frame, ch, time), 0.0f, 1.0f); };
    switch (tl.kind) {
        case TimelineKind::Rgba:
        case TimelineKind::Rgb:
        case TimelineKind::Rgba2:
        case TimelineKind::Rgb2: {
            const bool alpha = tl.kind == TimelineKind::Rgba || tl.kind == TimelineKind::Rgba2;
            const bool dark = tl.kind == TimelineKind::Rgba2 || tl.kind == TimelineKind::Rgb2;
            // Alpha is reset only if this timeline keys it; otherwise the slot's present alpha
            // stays, which a separate Alpha timeline may have set.
            if (frame < 0) {
                slot.color = {setup.color.r, setup.color.g, setup.color.b,
                              alpha ? setup.color.a : slot.color.a};
                if (dark) {
                    slot.dark = setup.dark;
                }
                break;
            }
            slot.color.r = channel(0);
            slot.color.g = channel(1);
            slot.color.b = channel(2);
            if (alpha) {
                slot.color.a = channel(3);
            }
            if (dark) {
                // The dark colour follows the light one: channels 4 to 6 with alpha, 3 to 5
                // without.
                const int first = alpha ? 4 : 3;
                slot.dark.r = channel(first);
                slot.dark.g = channel(first + 1);
                slot.dark.b = channel(first + 2);
            }
            break;
        }
        case TimelineKind::Alpha:
            slot.color.a = frame < 0 ? setup.color.a : channel(0);
            break;
        case TimelineKind::Attachment: {
            if (frame < 0) {
                // The setup attachment is looked up by name each time, so it follows the
                // skeleton's current skin.
                slot.setAttachment(skeleton.getAttachment(tl.target, setup.attachmentName));
                break;
            }
            // Names are looked up in the skeleton's skin first; with none set, the default skin's are at
            // hand.
            const auto f = static_cast<std::size_t>(frame);
            const std::string& name = tl.attachmentNames[f];
            slot.setAttachment(skeleton.getSkin() == nullptr || name.empty()
                                   ? tl.attachments[f]
                                   : skeleton.getAttachment(tl.target, name));
            break;
        }
        case TimelineKind::Sequence:
            // Acts only while the slot shows the attachment it was keyed for. An attachment
            // timeline earlier in the list can therefore decide whether this one applies.
            if (slot.attachment != nullptr && slot.attachment->timelineAttachment() == tl.attachment) {
                slot.sequenceIndex =
                    frame < 0 ? -1 : sequenceFrame(tl, frame, time, tl.attachment->sequence.count);
            }
            break;
        case TimelineKind::Deform: {
            if (slot.attachment == nullptr || slot.attachment->timelineAttachment() != tl.attachment) {
                break;
            }
            if (frame < 0) {
                // No offsets at all means the undeformed shape.
                slot.deform.clear();
                break;
            }
            const std::size_t n = tl.offsetsPerFrame;
            // Offsets lie in blocks of n, one block per key, so the next key's block starts at a +
            // n.
            const float* a = tl.offsets.data() + static_cast<std::size_t>(frame) * n;
            slot.deform.resize(n);
            // The last key has no block after it; blending would read past the end.
            if (static_cast<std::size_t>(frame) + 1 >= tl.times.size()) {
                std::copy(a, a + n, slot.deform.begin());
                break;
            }
            const float* b = a + n;
            // Relies on key f having the value f in channel 0: at frame 2 a curve value of 2.25
            // gives a fraction of 0.25. A stepped key gives 0 and holds its own shape.
            const float fraction = tl.valueAt(frame, 0, time) - static_cast<float>(frame);
            for (std::size_t i = 0; i < n; ++i) {
                slot.deform[i] = a[i] + (b[i] - a[i]) * fraction;
            }
            break;
        }
        default:
            break;
    }
}

// Sets what a constraint timeline keys, as it stands at `time`; `frame` < 0 gives the setup pose.
void applyConstraint(const Timeline& tl, Skeleton& skeleton, int frame, float time) {
    // The same number indexes a different list depending on the kind: IK, transform or path
    // constraints.
    const auto target = static_cast<std::size_t>(tl.target);
    switch (tl.kind) {
        case TimelineKind::Ik: {
            IkConstraint& c = skeleton.ikConstraints()[target];
            if (frame < 0) {
                c.setToSetupPose();
                break;
            }
            // Mix and softness follow the curve; the switches hold from key to key.
            c.mix = tl.valueAt(frame, 0, time);
            c.softness = tl.valueAt(frame, 1, time);
            // One byte per key packs the switches. A clear bend bit gives -1, not 0, because the
            // direction is used as a sign.
            const std::uint8_t bits = tl.modes[static_cast<std::size_t>(frame)];
            c.bendDirection = (bits & IkBendPositive) != 0 ? 1 : -1;
            c.compress = (bits & IkCompress) != 0;
            c.stretch = (bits & IkStretch) != 0;
            break;
        }
        case TimelineKind::Transform: {
            TransformConstraint& c = skeleton.transformConstraints()[target];
            if (frame < 0) {
                c.setToSetupPose();
                break;
            }
            // The order must match the timeline's channels: channel 0 is the rotation mix and
            // channel 5 the vertical shear mix.
            float* mixes[] = {&c.mixRotate, &c.mixX, &c.mixY, &c.mixScaleX, &c.mixScaleY, &c.mixShearY};
            for (int ch = 0; ch < 6; ++ch) {
                *mixes[ch] = tl.valueAt(frame, ch, time);
            }
            break;
        }
        case TimelineKind::PathPosition:
        case TimelineKind::PathSpacing:
        case TimelineKind::PathMix: {
            PathConstraint& c = skeleton.pathConstraints()[target];
            const PathConstraintData& setup = *c.data;
            if (tl.kind == TimelineKind::PathPosition) {
                c.position = frame < 0 ? setup.position : tl.valueAt(frame, 0, time);
            } else if (tl.kind == TimelineKind::PathSpacing) {
                c.spacing = frame < 0 ? setup.spacing : tl.valueAt(frame, 0, time);
            } else {
                // Three channels in the order rotation, x, y.
                c.mixRotate = frame < 0 ? setup.mixRotate : tl.valueAt(frame, 0, time);
                c.mixX = frame < 0 ? setup.mixX : tl.valueAt(frame, 1, time);
                c.mixY = frame < 0 ? setup.mixY : tl.valueAt(frame, 2, time);
            }
            break;
        }
        default:
            break;
    }
}

// Sets what a timeline keys, as it stands at `time`; `frame` < 0 gives the setup pose.
void applyTimeline(const Timeline& tl, Skeleton& skeleton, int frame, float time) {
    // Depends on the order of TimelineKind: bone kinds up to Inherit, slot kinds and the draw
    // order before Ik, constraints from Ik on. A new kind placed in the wrong range would reach a
    // function that ignores it or takes its target for another list's index.
    if (tl.kind <= TimelineKind::Inherit) {
        applyBone(tl, skeleton.bones()[static_cast<std::size_t>(tl.target)], frame, time);
    } else if (tl.kind < TimelineKind::Ik) {
        applySlot(tl, skeleton, frame, time);
    } else {
        applyConstraint(tl, skeleton, frame, time);
    }
}

}  // namespace

// The flags, if given, run parallel to the timelines and need one entry for each. Without them,
// every timeline before its first key shows the setup pose.
void Animation::apply(Skeleton& skeleton, float time,
                      const std::vector<std::uint8_t>* setupBeforeFirstKey) const {
    for (std::size_t i = 0; i < m_timelines.size(); ++i) {
        const Timeline& tl = m_timelines[i];
        const int frame = tl.frameAt(time);
        // A cleared flag leaves the property as the skeleton has it, so a pose applied earlier
        // shows through until the first key.
        if (frame < 0 && setupBeforeFirstKey != nullptr && !(*setupBeforeFirstKey)[i]) {
            continue;
        }
        // Bone keys, by far the most, straight to their bone.
        if (tl.kind <= TimelineKind::Inherit) {
            applyBone(tl, skeleton.bones()[static_cast<std::size_t>(tl.target)], frame, time);
        } else {
            applyTimeline(tl, skeleton, frame, time);
        }
    }
}

void Animation::setToSetupPose(Skeleton& skeleton) const {
    for (const Timeline& tl : m_timelines) {
        // Frame -1 takes the setup branch in each function, where the time is not read. Properties
        // this animation does not key stay as they are.
        applyTimeline(tl, skeleton, -1, 0.0f);
    }
}

}  // namespace skeleton
