/*
 * Each update sets the animation on track 0 of the skeleton the step holds; a step without a
 * skeleton does nothing.
 */
#include "toolkit/SetAnimation.h"

#include "skeleton/SkeletonNode.h"
#include "toolkit/StepSupport.h"

SetAnimation* SetAnimation::create(skeleton::SkeletonNode* skeleton, const char* name, bool loop) {
    return createStepWith<SetAnimation>(&SetAnimation::initWithAniamtion, skeleton, name, loop);
}

void SetAnimation::update(float /*t*/) {
    if (m_skeleton != nullptr) {
        m_skeleton->setAnimation(0, m_name, m_loop);
    }
}
