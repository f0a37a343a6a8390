#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

namespace skeleton {
class SkeletonNode;
}

/// An instant sequence step that drives track 0 of a skeleton, which need not be the node running the
/// sequence. It keeps its own copy of the animation name and a reference to the skeleton, so either the
/// caller's text or the skeleton's parent may go first.
class SkeletonStep : public engine::ActionInterval {
public:
    bool initWithAniamtion(skeleton::SkeletonNode* skeleton, const char* name, bool loop);

    void startWithTarget(engine::Node* target) override;
    /// Cannot be copied or reversed: both log an assertion and give null.
    SkeletonStep* clone() const override;
    SkeletonStep* reverse() const override;

protected:
    SkeletonStep() = default;
    ~SkeletonStep() override;

    skeleton::SkeletonNode* m_skeleton = nullptr;
    std::string m_name;
    bool m_loop = false;
};
