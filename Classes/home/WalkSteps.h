#pragma once

namespace engine {
class Sequence;
}
namespace skeleton {
class SkeletonNode;
}

// The walks of the bedroom and the bathroom share their steps and their footsteps.

/// DelayTime(`delay`), then `steps` footsteps "Boy 1_Walk_Step_2.mp3" of 1.08 s each.
engine::Sequence* footsteps(float delay, int steps);
/// On track 0: "Walk_Step_1", `strides` times "Walk_Step_2", then "Walk_Step_3", none looping.
engine::Sequence* walkSteps(skeleton::SkeletonNode* body, int strides);
