#pragma once

#include <cstddef>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

/// Shows an animation's frames on the target sprite: the first one when it starts, each next one after
/// the frame delay. The last frame stays unless the animation restores the original one.
class Animate : public ActionInterval {
public:
    /// Null when `animation` is null.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return m_animation; }

protected:
    Animate() = default;
    ~Animate() override;

private:
    void showFrame(std::size_t index);

    Animation* m_animation = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    long long m_shownIndex = -1;
};

}  // namespace engine
