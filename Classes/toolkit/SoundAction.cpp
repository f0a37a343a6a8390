/*
 * Ties a sound effect to a sequence step: starting the step plays the file and keeps the id of
 * that play, and stopping the step ends the play by that id.
 */
#include "toolkit/SoundAction.h"

#include "engine/services/AudioEngine.h"
#include "toolkit/StepSupport.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return createStep<SoundAction>(file, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    m_file = file;
    m_loop = loop;
    return initWithDuration(duration);
}

void SoundAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // Each start overwrites the id, so stop reaches only the latest play. The loop number becomes
    // a plain yes or no here.
    m_soundId = engine::AudioEngine::getInstance()->playEffect(m_file, m_loop != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    ActionInterval::stop();
    // NOTE: an id that has already ended (a clip shorter than its step) is a harmless no-op.
    engine::AudioEngine::getInstance()->stopEffect(m_soundId);
}

SoundAction* SoundAction::clone() const {
    return refuseCopy<SoundAction>("SoundAction cannot be copied");
}

SoundAction* SoundAction::reverse() const {
    return refuseCopy<SoundAction>("SoundAction cannot be reversed");
}
