/*
 * Splits the step in two: the step itself only lets its duration pass, while `startWithTarget`
 * gives the picture a separate sequence that waits equally long and then shows a one-frame
 * animation.
 */
#include "toolkit/ImageChange.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/StepSupport.h"

namespace {

// Length of the single frame: with a delay of 2 seconds the picture changes at 2.0 and its own
// action ends at 2.1.
constexpr float kFrameSeconds = 0.1f;

}  // namespace

ImageChange* ImageChange::create(const std::string& file, float delay) {
    return createStep<ImageChange>(file, delay);
}

bool ImageChange::init(const std::string& file, float delay) {
    m_file = file;
    return initWithDuration(delay);
}

bool ImageChange::init(const std::string& file) {
    return init(file, 0.0f);
}

void ImageChange::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // On a node that is not a sprite the step changes nothing but still takes its full duration.
    if (dynamic_cast<engine::Sprite*>(target) == nullptr) {
        engine::log("ImageChange: \"%s\" needs a picture node to change", m_file.c_str());
        return;
    }
    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(m_file);
    // The file is loaded when the step starts, not when the delay ends, so a missing picture is
    // logged early and the old one stays.
    if (animation->getFrames().empty()) {
        engine::log("ImageChange: cannot load \"%s\"", m_file.c_str());
        return;
    }
    animation->setDelayPerUnit(kFrameSeconds);
    target->runAction(engine::Sequence::create(engine::DelayTime::create(getDuration()),
                                               engine::Animate::create(animation)));
}

void ImageChange::stop() {
    ActionInterval::stop();
}

ImageChange* ImageChange::clone() const {
    return refuseCopy<ImageChange>("ImageChange cannot be copied");
}

ImageChange* ImageChange::reverse() const {
    return refuseCopy<ImageChange>("ImageChange cannot be reversed");
}
