#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"

namespace engine {

/// What the game asked of the audio, one entry per call that reached the back end.
enum class AudioCallKind {
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PauseEffect,
    ResumeEffect,
    PauseAllEffects,
    ResumeAllEffects,
    SetEffectsVolume,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
};

struct AudioCall {
    AudioCallKind kind = AudioCallKind::PlayEffect;
    double time = 0.0;  ///< game seconds from the clock given to the recorder
    std::string file;   ///< effects and music
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;      ///< effect id, for plays and per-effect calls
    float volume = 0.0f;  ///< for the volume calls
};

/// A silent back end that keeps every call with its game time, for tests and headless runs.
/// An effect counts as sounding from its play until it is stopped (singly or by stop all) or `finishEffect`.
class RecordingAudio final : public AudioEngine {
public:
    RecordingAudio() = default;

    /// Creates a recorder, makes it the process-wide back end and returns it (owned by AudioEngine).
    static RecordingAudio& install();

    /// Source of the game time stamped on each call; 0 until set.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

    const std::vector<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    /// The files of every effect play, in order.
    std::vector<std::string> effectFiles() const;

    /// An effect that was played and has not been stopped or finished.
    bool isEffectSounding(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    bool isEffectPlaying(unsigned id) const override { return isEffectSounding(id); }
    /// Ids of the effects sounding now, oldest first.
    std::vector<unsigned> soundingEffects() const;
    /// Lets a test end a play as if its clip had run out.
    void finishEffect(unsigned id) { m_sounding.erase(id); }

    /// The current track, empty when none has been started or it was stopped.
    const std::string& musicFile() const { return m_musicFile; }
    bool isMusicLooping() const { return m_musicLoop; }
    bool isBackgroundMusicPlaying() const override;

protected:
    void doPlayBackgroundMusic(const std::string& file, bool loop) override;
    void doStopBackgroundMusic() override;
    void doPauseBackgroundMusic() override;
    void doResumeBackgroundMusic() override;
    void doSetBackgroundMusicVolume(float volume) override;

    void doPlayEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                      float gain) override;
    void doStopEffect(unsigned id) override;
    void doStopAllEffects() override;
    void doPauseEffect(unsigned id) override;
    void doResumeEffect(unsigned id) override;
    void doPauseAllEffects() override;
    void doResumeAllEffects() override;
    void doSetEffectsVolume(float volume) override;

private:
    struct Sounding {
        std::string file;
        bool paused = false;
    };

    AudioCall& record(AudioCallKind kind);

    std::function<double()> m_clock;
    std::vector<AudioCall> m_calls;
    std::map<unsigned, Sounding> m_sounding;
    std::string m_musicFile;
    bool m_musicLoop = false;
    bool m_musicPaused = false;
};

}  // namespace engine
