/*
 * Builds the paired action sequences for a walk, one for its footstep sounds and one for its body
 * animations; callers run both.
 */
#include "home/WalkSteps.h"

#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/SoundAction.h"

namespace {
constexpr float kStepSeconds = 1.08f;
}

engine::Sequence* footsteps(float delay, int steps) {
    // The delay comes first even with zero steps; a delay of 0.5 and 3 steps last 0.5 + 3 × 1.08 =
    // 3.74 s.
    std::vector<engine::FiniteTimeAction*> sequence{engine::DelayTime::create(delay)};
    for (int i = 0; i < steps; ++i) {
        sequence.push_back(SoundAction::create("Boy 1_Walk_Step_2.mp3", kStepSeconds, 0));
    }
    return engine::Sequence::create(sequence);
}

engine::Sequence* walkSteps(skeleton::SkeletonNode* body, int strides) {
    // The first animation is set and the rest are queued behind it, so zero strides still give a
    // start and a finish.
    std::vector<engine::FiniteTimeAction*> sequence{SetAnimation::create(body, "Walk_Step_1", false)};
    for (int i = 0; i < strides; ++i) {
        sequence.push_back(AddAnimation::create(body, "Walk_Step_2", false));
    }
    sequence.push_back(AddAnimation::create(body, "Walk_Step_3", false));
    return engine::Sequence::create(sequence);
}
