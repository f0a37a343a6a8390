#include "skeleton/Animation.h"

#include <algorithm>
#include <array>

#include "skeleton/Skeleton.h"

namespace skeleton {

int Timeline::frameAt(float time) const {
    // Last frame whose time is <= time.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

namespace {

// Bernstein weights of the cubic at each sample point s = i / bezierSamples, i = 1..bezierSamples.
struct BezierWeights {
    std::array<std::array<float, 4>, Timeline::bezierSamples> k;
    constexpr BezierWeights() : k() {
        for (int i = 0; i < Timeline::bezierSamples; ++i) {
            const float s = static_cast<float>(i + 1) / Timeline::bezierSamples;
            const float r = 1.0f - s;
            k[static_cast<std::size_t>(i)] = {r * r * r, 3 * r * r * s, 3 * r * s * s, s * s * s};
        }
    }
};
constexpr BezierWeights bezierWeights;

}  // namespace

void Timeline::setBezier(int frame, const float* controls) {
    const std::size_t f = static_cast<std::size_t>(frame);
    curves[f] = CurveType::Bezier;
    bezierStart[f] = static_cast<int>(samples.size());
    const float t0 = times[f], t1 = times[f + 1];
    const std::size_t first = samples.size();
    samples.resize(first + static_cast<std::size_t>(channels) * bezierSamples * 2);
    float* out = samples.data() + first;
    for (int ch = 0; ch < channels; ++ch) {
        const float v0 = values[f * channels + ch], v1 = values[(f + 1) * channels + ch];
        const float* c = controls + 4 * ch;
        // The curve's time must not run backwards: keep the handles inside the segment.
        const float cx1 = std::clamp(c[0], t0, t1), cy1 = c[1];
        const float cx2 = std::clamp(c[2], t0, t1), cy2 = c[3];
        for (const auto& k : bezierWeights.k) {
            *out++ = k[0] * t0 + k[1] * cx1 + k[2] * cx2 + k[3] * t1;
            *out++ = k[0] * v0 + k[1] * cy1 + k[2] * cy2 + k[3] * v1;
        }
    }
}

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
            return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
        }
        case CurveType::Bezier:
            break;
    }
    const float* p = samples.data() + bezierStart[f] + channel * bezierSamples * 2;
    float px = times[f], py = v0;
    for (int i = 0; i < bezierSamples; ++i) {
        const float x = p[2 * i], y = p[2 * i + 1];
        if (x >= time) {
            return x > px ? py + (y - py) * (time - px) / (x - px) : y;
        }
        px = x;
        py = y;
    }
    return py;
}

Animation::Animation(std::string name, float duration, std::vector<Timeline> timelines)
    : m_name(std::move(name)), m_duration(duration), m_timelines(std::move(timelines)) {}

namespace {

// Sets the bone properties a bone timeline keys, as they stand at `time`; before the first key
// (`frame` < 0) they show the setup pose.
void applyBone(const Timeline& tl, Bone& bone, int frame, float time) {
    const BoneData& setup = *bone.data;
    const bool before = frame < 0;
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
            bone.inherit = before ? setup.transform
                                  : static_cast<TransformMode>(tl.modes[static_cast<std::size_t>(frame)]);
            break;
        default:
            break;
    }
}

}  // namespace

void Animation::apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const Timeline& tl : m_timelines) {
        const int frame = tl.frameAt(time);
        if (tl.kind <= TimelineKind::Inherit) {
            applyBone(tl, bones[static_cast<std::size_t>(tl.target)], frame, time);
            continue;
        }
        if (frame < 0) {
            // Slots keep whatever they show until their first key.
            continue;
        }
        switch (tl.kind) {
            case TimelineKind::Rgba:
            case TimelineKind::Rgb:
            case TimelineKind::Alpha: {
                Color& color = slots[static_cast<std::size_t>(tl.target)].color;
                if (tl.kind == TimelineKind::Alpha) {
                    color.a = std::clamp(tl.valueAt(frame, 0, time), 0.0f, 1.0f);
                    break;
                }
                color.r = std::clamp(tl.valueAt(frame, 0, time), 0.0f, 1.0f);
                color.g = std::clamp(tl.valueAt(frame, 1, time), 0.0f, 1.0f);
                color.b = std::clamp(tl.valueAt(frame, 2, time), 0.0f, 1.0f);
                if (tl.kind == TimelineKind::Rgba) {
                    color.a = std::clamp(tl.valueAt(frame, 3, time), 0.0f, 1.0f);
                }
                break;
            }
            case TimelineKind::Attachment: {
                Slot& slot = slots[static_cast<std::size_t>(tl.target)];
                slot.setAttachment(tl.attachments[static_cast<std::size_t>(frame)]);
                break;
            }
            case TimelineKind::Deform: {
                Slot& slot = slots[static_cast<std::size_t>(tl.target)];
                if (slot.attachment == nullptr || slot.attachment->timelineAttachment() != tl.attachment) {
                    break;
                }
                const std::size_t n = tl.offsetsPerFrame;
                const float* a = tl.offsets.data() + static_cast<std::size_t>(frame) * n;
                slot.deform.resize(n);
                if (static_cast<std::size_t>(frame) + 1 >= tl.times.size()) {
                    std::copy(a, a + n, slot.deform.begin());
                    break;
                }
                const float* b = a + n;
                const float fraction = tl.valueAt(frame, 0, time) - static_cast<float>(frame);
                for (std::size_t i = 0; i < n; ++i) {
                    slot.deform[i] = a[i] + (b[i] - a[i]) * fraction;
                }
                break;
            }
            case TimelineKind::DrawOrder: {
                const auto& order = tl.orders[static_cast<std::size_t>(frame)];
                auto& drawOrder = skeleton.drawOrder();
                if (order.empty()) {
                    for (std::size_t i = 0; i < drawOrder.size(); ++i) {
                        drawOrder[i] = static_cast<int>(i);
                    }
                } else {
                    drawOrder = order;
                }
                break;
            }
            default:
                break;
        }
    }
}

void Animation::resetBones(Skeleton& skeleton) const {
    auto& bones = skeleton.bones();
    for (const Timeline& tl : m_timelines) {
        if (tl.kind <= TimelineKind::Inherit) {
            applyBone(tl, bones[static_cast<std::size_t>(tl.target)], -1, 0.0f);
        }
    }
}

}  // namespace skeleton
