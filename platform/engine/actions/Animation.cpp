/*
 * Holds a list of frames with their timing settings, keeping a reference to each frame until the
 * animation is destroyed.
 */
#include "engine/actions/Animation.h"

#include "engine/nodes/SpriteFrame.h"

namespace engine {

Animation::~Animation() {
    for (SpriteFrame* frame : m_frames) {
        frame->release();
    }
}

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    animation->autorelease();
    return animation;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    addSpriteFrame(SpriteFrame::create(file));
}

// A null frame is skipped, so it adds nothing to the duration and the list holds no nulls.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        frame->retain();
        m_frames.push_back(frame);
    }
}

// 4 frames at 0.1 s with 2 loops last 0.8 s; no frames or 0 loops give 0.
float Animation::getDuration() const {
    return static_cast<float>(m_frames.size()) * m_delayPerUnit * static_cast<float>(m_loops);
}

Animation* Animation::clone() const {
    Animation* copy = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    // The restore setting is not a parameter of `createWithSpriteFrames`, so it is copied
    // separately.
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

}  // namespace engine
