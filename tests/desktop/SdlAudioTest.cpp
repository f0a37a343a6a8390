/*
 * Runs SdlAudio against the real SDL mixer with a dummy output driver, so no sound device is
 * needed. The fixture writes a silent WAV file, sets the search paths, captures log lines and
 * opens the audio anew for each test. Tests start sounds by file name and follow effects by the
 * returned ids. Where the class has no getter, they ask the mixer itself for volumes and pause
 * states, which relies on effects taking channels from 0 upwards.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/SdlAudio.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// One second of silence as a 16-bit mono WAV file.
void writeWav(const fs::path& path) {
    const std::uint32_t rate = 22050;
    // Two bytes a sample: 22050 samples make 44100 bytes.
    const std::uint32_t dataBytes = rate * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order; WAV expects little-endian.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // samples.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    // The 16-byte format block: PCM, one channel, sample rate, bytes a second, bytes a sample
    // frame, bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    out << std::string(dataBytes, '\0');
}

struct SdlAudioTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("pebble_audio_" + std::to_string(::getpid()));
    std::vector<std::string> logged;
    std::unique_ptr<desktop::SdlAudio> audio;

    void SetUp() override {
        // Must be set before open(), since SDL picks its driver when audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(folder);
        writeWav(folder / "Tone.wav");
        // The temporary folder supplies Tone.wav, and the asset folder the MP3 used by the
        // decoding test.
        engine::FileUtils::getInstance()->setSearchPaths({folder.string(), PEBBLE_ASSETS});
        engine::setLogSink(
            [this](const engine::LogLine& line) { logged.push_back(engine::formatLogLine(line)); });
        audio = desktop::SdlAudio::open();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        // The audio goes first, while its files and the log sink still exist. The sink captures
        // this fixture and the search paths are global, so both are reset before the next test.
        audio.reset();
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths({});
        fs::remove_all(folder);
    }
};

TEST_F(SdlAudioTest, EffectsPlayOnChannelsByTheirIdsAndStopSinglyOrAll) {
    // Looped, because the one-second file could otherwise end by itself and make the checks depend
    // on timing.
    const unsigned first = audio->playEffect("Tone.wav", true);
    const unsigned second = audio->playEffect("Tone.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopEffect(first);  // a stale id does nothing

    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(second)) << "a paused effect still holds its channel";
    audio->resumeAllEffects();

    // More at once than the first channels: the mixer grows.
    std::vector<unsigned> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(audio->playEffect("Tone.wav", true));
    }
    // The second effect is still playing, so it and the 40 new ones need 41 channels at once.
    EXPECT_GE(audio->channelCount(), 41);
    EXPECT_TRUE(audio->isEffectPlaying(many.back()));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(many.back()));
}

TEST_F(SdlAudioTest, MusicPlaysStopsAndAMissingFileIsLoggedNotFatal) {
    audio->playBackgroundMusic("Tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "silent music keeps playing";
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    const unsigned id = audio->playEffect("No Such Sound.mp3");
    // A failed effect still gets a nonzero id, which callers can query like any other; it just
    // never plays.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    audio->playBackgroundMusic("No Such Music.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Comparing the whole list also shows that the successful calls before these logged nothing.
    EXPECT_EQ(logged, (std::vector<std::string>{"[audio] [No Such Sound.mp3] cannot be played",
                                                "[audio] [No Such Music.mp3] cannot be played"}));
}

TEST_F(SdlAudioTest, GeneratedMp3SoundsDecode) {
    const unsigned id = audio->playEffect("Tap button.mp3");
    // On failure the last log line is shown, as it may hold the reason.
    EXPECT_TRUE(audio->isEffectPlaying(id)) << (logged.empty() ? "" : logged.back());
}

TEST_F(SdlAudioTest, VolumesAndPausesReachTheMixer) {
    // The first effect takes the first channel; its gain scales the effects volume.
    const unsigned id = audio->playEffect("Tone.wav", true, 1.0f, 0.0f, 0.5f);
    ASSERT_TRUE(audio->isEffectPlaying(id));
    struct Case {
        float effects;
        int channelVolume;
    };
    // The mixer's full volume is 128, so a gain of 0.5 gives 64 at full effects volume and 32 at
    // half. Going back to 1 after 0 shows that the gain survives silence.
    for (const Case& c : {Case{1.0f, 64}, Case{0.5f, 32}, Case{0.0f, 0}, Case{1.0f, 64}}) {
        audio->setEffectsVolume(c.effects);
        // A volume of -1 asks for the current value without changing it.
        EXPECT_EQ(Mix_Volume(0, -1), c.channelVolume) << "effects volume " << c.effects;
    }
    audio->setEffectsVolume(0.0f);
    const unsigned quiet = audio->playEffect("Tone.wav", true);
    // Channel 1, because the first effect still holds channel 0.
    EXPECT_EQ(Mix_Volume(1, -1), 0) << "an effect started while silenced is silent too";
    audio->stopEffect(quiet);

    audio->pauseEffect(id);
    EXPECT_EQ(Mix_Paused(0), 1);
    audio->resumeEffect(id);
    EXPECT_EQ(Mix_Paused(0), 0);

    audio->playBackgroundMusic("Tone.wav", true);
    audio->setBackgroundMusicVolume(0.25f);
    // A quarter of 128. Music has its own volume, unaffected by the effects volume of 0 set above.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio->pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

}  // namespace
