#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

/// The sound device through SDL_mixer: effects on mixer channels, one background track.
class SdlAudio final : public engine::AudioEngine {
public:
    /// Opens the sound device; null when there is none (the caller falls back to a silent back end).
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;

    bool isBackgroundMusicPlaying() const override;
    /// True while the play with that id is sounding or paused.
    bool isEffectPlaying(unsigned id) const override { return id != 0 && channelOf(id) >= 0; }
    /// Mixer channels open now (they grow as more effects play at once).
    int channelCount() const { return static_cast<int>(m_channels.size()); }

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
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Channel {
        unsigned id = 0;
        float gain = 1.0f;
    };

    SdlAudio() = default;
    Mix_Chunk* chunkFor(const std::string& file);
    int channelOf(unsigned id) const;
    int freeChannel();
    void applyChannelVolume(int channel) const;

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::vector<Channel> m_channels;
    Mix_Music* m_music = nullptr;
    float m_effectsVolume = 1.0f;
};

}  // namespace desktop
