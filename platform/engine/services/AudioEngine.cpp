/*
 * Runs the part of audio that is common to all back ends. A public call checks or clamps its
 * input, passes it to the matching do... hook and then, for plays, stops and volume changes, tells
 * the observers. Pausing and resuming reach the back end only. Volumes, the id counter and the
 * observer list live in the engine object, so they do not carry over when setInstance replaces it.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>

#include "engine/services/RecordingAudio.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// Brings a volume into 0..1: 1.7 becomes 1, and -0.2 becomes 0.
float clampVolume(float volume) {
    // NaN compares false both ways; treat it as silence rather than letting it reach a mixer.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return std::min(volume, 1.0f);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    // The default is made on demand, so after setInstance(nullptr) the next call here builds a new
    // one.
    if (!slot) {
        slot = std::make_unique<RecordingAudio>();
    }
    return slot.get();
}

// The previous back end is destroyed here, so pointers obtained earlier from getInstance must not
// be used afterwards.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> backEnd) {
    instanceSlot() = std::move(backEnd);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) {
        return;
    }
    doPlayBackgroundMusic(file, loop);
    for (auto* observer : m_observers) {
        observer->onMusicPlayed(file, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    doStopBackgroundMusic();
    for (auto* observer : m_observers) {
        observer->onMusicStopped();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    doPauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    doResumeBackgroundMusic();
}

// The clamped value is both stored and passed on, so the getter, the back end and the observers
// agree. Observers are told even when the value stays the same.
void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    doSetBackgroundMusicVolume(m_musicVolume);
    notifyVolume();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) {
        return 0;
    }
    // Incrementing before use makes the first id 1, keeping 0 free as the answer for an empty
    // name. Pitch, pan and gain go to the back end as given.
    const unsigned id = ++m_lastId;
    doPlayEffect(id, file, loop, pitch, pan, gain);
    for (auto* observer : m_observers) {
        observer->onEffectPlayed(file, loop, id);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id == 0) {
        return;
    }
    doStopEffect(id);
    for (auto* observer : m_observers) {
        observer->onEffectStopped(id);
    }
}

void AudioEngine::stopAllEffects() {
    doStopAllEffects();
    for (auto* observer : m_observers) {
        observer->onAllEffectsStopped();
    }
}

void AudioEngine::pauseEffect(unsigned id) {
    if (id != 0) {
        doPauseEffect(id);
    }
}

void AudioEngine::resumeEffect(unsigned id) {
    if (id != 0) {
        doResumeEffect(id);
    }
}

void AudioEngine::pauseAllEffects() {
    doPauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    doResumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    doSetEffectsVolume(m_effectsVolume);
    notifyVolume();
}

void AudioEngine::addObserver(AudioObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

// Removing an observer that was not added, or null, changes nothing.
void AudioEngine::removeObserver(AudioObserver* observer) {
    std::erase(m_observers, observer);
}

void AudioEngine::notifyVolume() {
    for (auto* observer : m_observers) {
        observer->onVolumeChanged(m_musicVolume, m_effectsVolume);
    }
}

}  // namespace engine
