/*
 * Lets an action sequence queue a skeleton animation without extra delay; the work happens in
 * `update`, which skips a null skeleton.
 */
#include "toolkit/AddAnimation.h"

#include "skeleton/SkeletonNode.h"
#include "toolkit/StepSupport.h"

AddAnimation* AddAnimation::create(skeleton::SkeletonNode* skeleton, const char* name, bool loop) {
    return createStepWith<AddAnimation>(&AddAnimation::initWithAniamtion, skeleton, name, loop);
}

void AddAnimation::update(float /*t*/) {
    if (m_skeleton != nullptr) {
        m_skeleton->addAnimation(0, m_name, m_loop, 0.0f);
    }
}
