/*
 * Turns progress into a frame index and shows that frame on a target that is a Sprite; other nodes
 * are left alone. Starting may save the sprite's current frame, `update` moves through the frames,
 * and `stop` puts the saved one back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

Animate::~Animate() {
    safeRelease(m_animation);
    safeRelease(m_originalFrame);
}

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) {
        return nullptr;
    }
    auto* animate = new Animate();
    animation->retain();
    animate->m_animation = animation;
    // The duration is read once here, so later changes to the animation's frames, delay or loops
    // do not alter it.
    animate->initWithDuration(animation->getDuration());
    animate->autorelease();
    return animate;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    safeRelease(m_originalFrame);
    m_originalFrame = nullptr;
    m_shownIndex = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        // The frame must be saved before `showFrame(0)` replaces it.
        if (m_animation->getRestoreOriginalFrame()) {
            m_originalFrame = sprite->getSpriteFrame();
            safeRetain(m_originalFrame);
        }
    }
    showFrame(0);
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        if (m_animation->getRestoreOriginalFrame() && m_originalFrame) {
            sprite->setSpriteFrame(m_originalFrame);
        }
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::size_t count = m_animation->getFrames().size();
    if (count == 0) {
        return;
    }
    const unsigned int loops = std::max(1u, m_animation->getLoops());
    // With 4 frames and 2 loops, t = 0.625 gives position 5, which is index 1 of the second loop.
    // The small addition keeps a product just under a whole number from showing the previous
    // frame.
    const double position = static_cast<double>(t) * count * loops;
    std::size_t index = static_cast<std::size_t>(std::floor(position + 1e-6)) % count;
    // At the end the position is a multiple of the count and would wrap to frame 0.
    if (t >= 1.0f) {
        index = count - 1;
    }
    showFrame(index);
}

void Animate::showFrame(std::size_t index) {
    const auto& frames = m_animation->getFrames();
    if (index >= frames.size() || static_cast<long long>(index) == m_shownIndex) {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        m_shownIndex = static_cast<long long>(index);
        sprite->setSpriteFrame(frames[index]);
    }
}

Animate* Animate::clone() const {
    return create(m_animation->clone());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    return create(
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops()));
}

}  // namespace engine
