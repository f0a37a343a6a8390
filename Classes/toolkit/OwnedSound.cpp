/*
 * Remembers one effect id, with 0 meaning none, and asks the audio engine whether it still sounds
 * before stopping it.
 */
#include "toolkit/OwnedSound.h"

#include "engine/services/AudioEngine.h"

unsigned OwnedSound::play(const std::string& file, bool loop) {
    m_id = engine::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    return m_id;
}

void OwnedSound::stop() {
    if (isPlaying()) {
        engine::AudioEngine::getInstance()->stopEffect(m_id);
    }
    m_id = 0;
}

bool OwnedSound::isPlaying() const {
    return m_id != 0 && engine::AudioEngine::getInstance()->isEffectPlaying(m_id);
}
