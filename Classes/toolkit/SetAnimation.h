#pragma once

#include "toolkit/SkeletonStep.h"

/// An instant sequence step that sets the named animation on track 0 of the skeleton, replacing what it
/// plays.
class SetAnimation : public SkeletonStep {
public:
    static SetAnimation* create(skeleton::SkeletonNode* skeleton, const char* name, bool loop);

    void update(float t) override;
};
