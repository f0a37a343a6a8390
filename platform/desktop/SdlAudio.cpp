/*
 * Plays one music track and many overlapping effects through SDL_mixer. The engine names a play by
 * its id, the mixer by a channel number; m_channels ties them, its index being the channel and its
 * entry the id and gain last played there. Playing an effect finds the loaded sound, picks an idle
 * channel, records the id, then sets volume and panning before the start. Later calls look the
 * channel up by id. An object exists only once open has the device running, and its destructor
 * closes it.
 */
#include "desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace desktop {

namespace {

constexpr int firstChannelCount = 16;
constexpr int maxChannelCount = 256;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; values outside are clamped first.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string resolve(const std::string& file) {
    return engine::FileUtils::getInstance()->fullPathForFilename(file);
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log(engine::LogLevel::Warning, "audio", "no sound device: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log(engine::LogLevel::Warning, "audio", "cannot open the sound device: %s", Mix_GetError());
        // Undoes the earlier steps by hand, since no SdlAudio exists yet whose destructor would.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->m_channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(firstChannelCount)));
    return audio;
}

// Playback stops before the sounds are freed, and the chunks are cleared here because members are
// destroyed only after this body, when the mixer is already closed.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music != nullptr) {
        Mix_FreeMusic(m_music);
    }
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return m_music != nullptr && Mix_PlayingMusic() != 0;
}

void SdlAudio::doPlayBackgroundMusic(const std::string& file, bool loop) {
    // The old track goes first, so a file that cannot be loaded leaves silence and a null m_music.
    doStopBackgroundMusic();
    const std::string path = resolve(file);
    m_music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (m_music == nullptr) {
        engine::log(engine::LogLevel::Warning, "audio", "[%s] cannot be played", file.c_str());
        return;
    }
    Mix_VolumeMusic(mixVolume(getBackgroundMusicVolume()));
    Mix_PlayMusic(m_music, loop ? -1 : 1);
}

void SdlAudio::doStopBackgroundMusic() {
    if (m_music == nullptr) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

void SdlAudio::doPauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::doResumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlAudio::doSetBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

void SdlAudio::doPlayEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/, float pan,
                            float gain) {
    // NOTE: SDL_mixer has no pitch control; the game only ever plays at pitch 1.
    Mix_Chunk* const chunk = chunkFor(file);
    if (chunk == nullptr) {
        return;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        engine::log(engine::LogLevel::Warning, "audio", "no free channel for [%s]", file.c_str());
        return;
    }
    // Recorded before the volume is set, since applyChannelVolume reads the gain from this entry.
    m_channels[static_cast<std::size_t>(channel)] = {id, gain};
    applyChannelVolume(channel);
    const float side = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns the far side down: 0 leaves both at 255, 0.5 gives left 128 and right
    // 255, -1 silences the right.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - side))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side))));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        m_channels[static_cast<std::size_t>(channel)] = {};
    }
}

void SdlAudio::doStopEffect(unsigned id) {
    if (const int channel = channelOf(id); channel >= 0) {
        Mix_HaltChannel(channel);
        m_channels[static_cast<std::size_t>(channel)] = {};
    }
}

void SdlAudio::doStopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(m_channels.begin(), m_channels.end(), Channel{});
}

void SdlAudio::doPauseEffect(unsigned id) {
    if (const int channel = channelOf(id); channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudio::doResumeEffect(unsigned id) {
    if (const int channel = channelOf(id); channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudio::doPauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudio::doResumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudio::doSetEffectsVolume(float volume) {
    m_effectsVolume = volume;
    for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel) {
        applyChannelVolume(channel);
    }
}

// Loaded sounds are kept until the object is destroyed, so a repeated effect is loaded once. A
// failed load is not remembered and is tried again at the next play.
Mix_Chunk* SdlAudio::chunkFor(const std::string& file) {
    if (const auto found = m_chunks.find(file); found != m_chunks.end()) {
        return found->second.get();
    }
    const std::string path = resolve(file);
    Mix_Chunk* const chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        engine::log(engine::LogLevel::Warning, "audio", "[%s] cannot be played", file.c_str());
        return nullptr;
    }
    return m_chunks.emplace(file, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)).first->second.get();
}

int SdlAudio::channelOf(unsigned id) const {
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
        if (m_channels[channel].id == id) {
            // An effect that ended by itself leaves its id behind, so the mixer is asked too; a
            // paused channel still counts as playing.
            return Mix_Playing(static_cast<int>(channel)) != 0 ? static_cast<int>(channel) : -1;
        }
    }
    return -1;
}

int SdlAudio::freeChannel() {
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) == 0) {
            return static_cast<int>(channel);
        }
    }
    // With every channel busy the number doubles, 16 to 32 and on up to 256, and the first new
    // channel is the old count.
    const int count = static_cast<int>(m_channels.size());
    if (count >= maxChannelCount) {
        return -1;
    }
    m_channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, maxChannelCount))));
    return count < static_cast<int>(m_channels.size()) ? count : -1;
}

// The product is what gets clamped: a gain of 2 at effects volume 0.5 plays at full volume.
void SdlAudio::applyChannelVolume(int channel) const {
    Mix_Volume(channel, mixVolume(m_effectsVolume * m_channels[static_cast<std::size_t>(channel)].gain));
}

}  // namespace desktop
