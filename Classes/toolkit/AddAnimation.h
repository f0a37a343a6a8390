#pragma once

#include "toolkit/SkeletonStep.h"

/// An instant sequence step that queues the named animation on track 0 of the skeleton, behind what it holds.
class AddAnimation : public SkeletonStep {
public:
    static AddAnimation* create(skeleton::SkeletonNode* skeleton, const char* name, bool loop);

    void update(float t) override;
};
