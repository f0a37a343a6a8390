#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Hears what an audio back end actually does, whichever back end it is (the desktop trace listens).
/// Every hook runs on the main thread, right after the back end acted.
class AudioObserver {
public:
    virtual ~AudioObserver() = default;
    /// An effect started; `id` is the one handed to the game (never 0 here).
    virtual void onEffectPlayed(const std::string& /*file*/, bool /*loop*/, unsigned /*id*/) {}
    /// The game stopped effect `id` (it may have ended already; 0 is never reported).
    virtual void onEffectStopped(unsigned /*id*/) {}
    virtual void onAllEffectsStopped() {}
    /// A background track started, replacing the one before.
    virtual void onMusicPlayed(const std::string& /*file*/, bool /*loop*/) {}
    virtual void onMusicStopped() {}
    /// Either volume changed; both current values, 0 to 1.
    virtual void onVolumeChanged(float /*music*/, float /*effects*/) {}
};

/// Plays background music on one channel and any number of effects, each play with its own id.
///
/// The public calls are the same for every back end: this class hands out the ids (from 1, never
/// reused by one back end, so a stale id can never stop a newer sound), ignores empty file names,
/// keeps both volumes and tells the observers. A back end implements the protected `do...` hooks.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// The process-wide back end the game plays through; a RecordingAudio until one is set.
    static AudioEngine* getInstance();
    /// Makes `backEnd` the process-wide one and destroys the previous; null restores a fresh default.
    static void setInstance(std::unique_ptr<AudioEngine> backEnd);

    // -- background music ----------------------------------------------------

    /// Starts `file` (replacing any track); the music volume carries over. An empty name plays nothing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// 0 is silent but the track keeps playing; clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    virtual bool isBackgroundMusicPlaying() const = 0;

    // -- effects -------------------------------------------------------------

    /// Starts one play of `file`; returns its id, or 0 (never a valid id) for an empty name.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// Stops that play only; 0, an unknown or an ended id does nothing.
    void stopEffect(unsigned id);
    /// True while the play with that id is sounding or paused; false for 0 and for an ended play.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    /// Applies to the effects playing (paused ones too) and to later ones; 0 plays silently. Clamped to 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // -- observers -----------------------------------------------------------

    /// `observer` must outlive its registration; adding it twice has no effect.
    void addObserver(AudioObserver* observer);
    void removeObserver(AudioObserver* observer);

protected:
    AudioEngine() = default;

    virtual void doPlayBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void doStopBackgroundMusic() = 0;
    virtual void doPauseBackgroundMusic() = 0;
    virtual void doResumeBackgroundMusic() = 0;
    virtual void doSetBackgroundMusicVolume(float volume) = 0;

    /// `id` is fresh and non-zero; `file` is not empty.
    virtual void doPlayEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                              float gain) = 0;
    /// `id` is non-zero but may be unknown or ended.
    virtual void doStopEffect(unsigned id) = 0;
    virtual void doStopAllEffects() = 0;
    virtual void doPauseEffect(unsigned id) = 0;
    virtual void doResumeEffect(unsigned id) = 0;
    virtual void doPauseAllEffects() = 0;
    virtual void doResumeAllEffects() = 0;
    virtual void doSetEffectsVolume(float volume) = 0;

private:
    void notifyVolume();

    unsigned m_lastId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::vector<AudioObserver*> m_observers;
};

}  // namespace engine
