#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

/// Frames for a sprite-frame animation: each frame shows for `delayPerUnit` seconds.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);

    /// Adds a frame showing the whole picture (through the texture cache); ignored when it cannot load.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    unsigned int getLoops() const { return m_loops; }
    /// When on, the sprite gets back the frame it showed before once the animation ends (off by default).
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    /// Frames times delay times loops.
    float getDuration() const;
    Animation* clone() const;

protected:
    Animation() = default;
    ~Animation() override;

private:
    std::vector<SpriteFrame*> m_frames;
    float m_delayPerUnit = 0.0f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
