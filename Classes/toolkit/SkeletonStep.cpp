/*
 * Keeps what an animation step needs: the skeleton is retained at initialisation and released by
 * the destructor, so it lives at least as long as the step.
 */
#include "toolkit/SkeletonStep.h"

#include "engine/base/Log.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/StepSupport.h"

bool SkeletonStep::initWithAniamtion(skeleton::SkeletonNode* skeleton, const char* name, bool loop) {
    if (skeleton == nullptr) {
        engine::log("animation step: no skeleton for \"%s\"", name != nullptr ? name : "");
    }
    // Retaining before releasing matters when a repeated call passes the skeleton already held,
    // which the release might otherwise destroy.
    engine::safeRetain(skeleton);
    engine::safeRelease(m_skeleton);
    m_skeleton = skeleton;
    m_name = name != nullptr ? name : "";
    m_loop = loop;
    return initWithDuration(0.0f);
}

SkeletonStep::~SkeletonStep() {
    engine::safeRelease(m_skeleton);
}

void SkeletonStep::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
}

SkeletonStep* SkeletonStep::clone() const {
    return refuseCopy<SkeletonStep>("an animation step cannot be copied");
}

SkeletonStep* SkeletonStep::reverse() const {
    return refuseCopy<SkeletonStep>("an animation step cannot be reversed");
}
