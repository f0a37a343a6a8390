/*
 * Fades to 255 from the opacity the target has at the start; its reverse is a FadeOut of the same
 * duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace engine
