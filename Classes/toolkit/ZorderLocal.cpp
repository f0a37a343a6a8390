/*
 * Sets the local z-order when the step starts, so the zero duration delays nothing; a null target
 * is skipped.
 */
#include "toolkit/ZorderLocal.h"

#include "engine/nodes/Node.h"
#include "toolkit/StepSupport.h"

ZorderLocal* ZorderLocal::create(const unsigned int& z) {
    return createStep<ZorderLocal>(z);
}

bool ZorderLocal::init(unsigned int number) {
    m_z = number;
    return initWithDuration(0.0f);
}

void ZorderLocal::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        // The cast brings back a negative order that was passed as unsigned: 4294967295 becomes
        // -1.
        target->setLocalZOrder(static_cast<int>(m_z));
    }
}

ZorderLocal* ZorderLocal::clone() const {
    return refuseCopy<ZorderLocal>("ZorderLocal cannot be copied");
}

ZorderLocal* ZorderLocal::reverse() const {
    return refuseCopy<ZorderLocal>("ZorderLocal cannot be reversed");
}
