/*
 * Sets the tag when the step starts, so the zero duration delays nothing; a null target is
 * skipped.
 */
#include "toolkit/TagChange.h"

#include "engine/nodes/Node.h"
#include "toolkit/StepSupport.h"

TagChange* TagChange::create(const unsigned int& tag) {
    return createStep<TagChange>(tag);
}

bool TagChange::init(unsigned int number) {
    m_newTag = number;
    return initWithDuration(0.0f);
}

void TagChange::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        // The tag is stored unsigned but nodes take an int, so 4294967295 arrives as -1.
        target->setTag(static_cast<int>(m_newTag));
    }
}

TagChange* TagChange::clone() const {
    return refuseCopy<TagChange>("TagChange cannot be copied");
}

TagChange* TagChange::reverse() const {
    return refuseCopy<TagChange>("TagChange cannot be reversed");
}
