/*
 * Logs audio calls and keeps a small model of what would be sounding, without making any sound.
 * Each back-end method appends an entry through `record` and then updates the model: a map of
 * effects by id, and the current track with its loop and pause flags. The log and the model are
 * independent, so clearing the log silences no effect and finishing an effect adds no entry.
 */
#include "engine/services/RecordingAudio.h"

#include <memory>

namespace engine {

RecordingAudio& RecordingAudio::install() {
    auto recorder = std::make_unique<RecordingAudio>();
    // Taken before the move, which empties the pointer; the reference is good for as long as the
    // engine keeps this recorder.
    RecordingAudio& result = *recorder;
    AudioEngine::setInstance(std::move(recorder));
    return result;
}

std::vector<std::string> RecordingAudio::effectFiles() const {
    std::vector<std::string> files;
    for (const auto& call : m_calls) {
        if (call.kind == AudioCallKind::PlayEffect) {
            files.push_back(call.file);
        }
    }
    return files;
}

bool RecordingAudio::isEffectSounding(unsigned id) const {
    return m_sounding.contains(id);
}

bool RecordingAudio::isEffectPaused(unsigned id) const {
    auto it = m_sounding.find(id);
    return it != m_sounding.end() && it->second.paused;
}

std::vector<unsigned> RecordingAudio::soundingEffects() const {
    std::vector<unsigned> ids;
    // The map is sorted by id, so this order is oldest first as long as ids grow with each play.
    for (const auto& [id, sounding] : m_sounding) {
        ids.push_back(id);
    }
    return ids;
}

bool RecordingAudio::isBackgroundMusicPlaying() const {
    return !m_musicFile.empty() && !m_musicPaused;
}

void RecordingAudio::doPlayBackgroundMusic(const std::string& file, bool loop) {
    auto& call = record(AudioCallKind::PlayMusic);
    call.file = file;
    call.loop = loop;
    m_musicFile = file;
    m_musicLoop = loop;
    m_musicPaused = false;
}

void RecordingAudio::doStopBackgroundMusic() {
    record(AudioCallKind::StopMusic);
    m_musicFile.clear();
    m_musicLoop = false;
    m_musicPaused = false;
}

void RecordingAudio::doPauseBackgroundMusic() {
    record(AudioCallKind::PauseMusic);
    // Without a track the flag stays false, so there is nothing to resume.
    m_musicPaused = !m_musicFile.empty();
}

void RecordingAudio::doResumeBackgroundMusic() {
    record(AudioCallKind::ResumeMusic);
    m_musicPaused = false;
}

void RecordingAudio::doSetBackgroundMusicVolume(float volume) {
    record(AudioCallKind::SetMusicVolume).volume = volume;
}

void RecordingAudio::doPlayEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                  float gain) {
    auto& call = record(AudioCallKind::PlayEffect);
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = id;
    // Playing an id that is still in the map replaces its entry, which also clears a pause.
    m_sounding[id] = Sounding{file, false};
}

void RecordingAudio::doStopEffect(unsigned id) {
    record(AudioCallKind::StopEffect).id = id;
    m_sounding.erase(id);
}

void RecordingAudio::doStopAllEffects() {
    record(AudioCallKind::StopAllEffects);
    m_sounding.clear();
}

void RecordingAudio::doPauseEffect(unsigned id) {
    record(AudioCallKind::PauseEffect).id = id;
    // An unknown or finished id is logged but must not gain an entry, hence `find` and not the
    // index operator.
    if (auto it = m_sounding.find(id); it != m_sounding.end()) {
        it->second.paused = true;
    }
}

void RecordingAudio::doResumeEffect(unsigned id) {
    record(AudioCallKind::ResumeEffect).id = id;
    if (auto it = m_sounding.find(id); it != m_sounding.end()) {
        it->second.paused = false;
    }
}

void RecordingAudio::doPauseAllEffects() {
    record(AudioCallKind::PauseAllEffects);
    for (auto& [id, sounding] : m_sounding) {
        sounding.paused = true;
    }
}

void RecordingAudio::doResumeAllEffects() {
    record(AudioCallKind::ResumeAllEffects);
    for (auto& [id, sounding] : m_sounding) {
        sounding.paused = false;
    }
}

void RecordingAudio::doSetEffectsVolume(float volume) {
    record(AudioCallKind::SetEffectsVolume).volume = volume;
}

// Stamps a default entry with the clock's time, or 0 without a clock. The returned reference
// points into the vector, so fill it in before the next call is recorded or the log is cleared.
AudioCall& RecordingAudio::record(AudioCallKind kind) {
    AudioCall call;
    call.kind = kind;
    call.time = m_clock ? m_clock() : 0.0;
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

}  // namespace engine
