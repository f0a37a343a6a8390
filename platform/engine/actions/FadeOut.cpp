/*
 * Fades to 0 from the opacity the target has at the start; its reverse is a FadeIn of the same
 * duration.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine
