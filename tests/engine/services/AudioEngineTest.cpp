/*
 * Exercises the audio interface through RecordingAudio, which keeps a list of calls and the state
 * of each play, so the tests need no sound to be heard. The first test goes through the shared
 * AudioEngine instance as the game does; the others build a recorder of their own and so start
 * with fresh ids and volumes. A play is known by the id that playEffect returns, with 0 standing
 * for no play. TraceObserver turns the callbacks into text lines that can be compared in order.
 */
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/services/RecordingAudio.h"

namespace {

using engine::AudioCallKind;
using engine::AudioEngine;
using engine::RecordingAudio;

// Checked when the file is compiled: a copy would be a second engine with ids and volumes of its
// own.
static_assert(!std::is_copy_constructible_v<AudioEngine>);

struct TraceObserver : engine::AudioObserver {
    std::vector<std::string> events;
    void onEffectPlayed(const std::string& file, bool loop, unsigned id) override {
        events.push_back("sound " + file + (loop ? " loop " : " once ") + std::to_string(id));
    }
    void onEffectStopped(unsigned id) override { events.push_back("stop " + std::to_string(id)); }
    void onAllEffectsStopped() override { events.push_back("stopall"); }
    void onMusicPlayed(const std::string& file, bool loop) override {
        events.push_back("music " + file + (loop ? " loop" : " once"));
    }
    void onVolumeChanged(float music, float effects) override {
        // Tenths cut to whole numbers keep the text short: 0.5 is written as 5 and 1.0 as 10.
        events.push_back("volume " + std::to_string(int(music * 10)) + " " +
                         std::to_string(int(effects * 10)));
    }
};

TEST(AudioEngine, GameReachesOneRecorderThatStampsGameTime) {
    RecordingAudio& audio = RecordingAudio::install();
    ASSERT_EQ(AudioEngine::getInstance(), &audio);
    double now = 2.5;
    // The clock reads the local variable by reference, so changing now moves the time stamped on
    // the next call.
    audio.setClock([&] { return now; });

    const unsigned id = AudioEngine::getInstance()->playEffect("Tap button.mp3");
    now = 3.0;
    AudioEngine::getInstance()->playBackgroundMusic("MAIN SCREEN .mp3", true);

    ASSERT_EQ(audio.calls().size(), 2u);
    const auto& play = audio.calls()[0];
    EXPECT_EQ(play.kind, AudioCallKind::PlayEffect);
    EXPECT_EQ(play.file, "Tap button.mp3");
    EXPECT_EQ(play.id, id);
    EXPECT_FALSE(play.loop);
    // Pitch, pan, gain and loop were not passed, so these are the defaults of playEffect.
    EXPECT_EQ(play.pitch, 1.0f);
    EXPECT_EQ(play.pan, 0.0f);
    EXPECT_EQ(play.gain, 1.0f);
    EXPECT_EQ(play.time, 2.5);
    EXPECT_EQ(audio.calls()[1].time, 3.0);
    EXPECT_EQ(audio.musicFile(), "MAIN SCREEN .mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Takes the recorder out while the variable its clock reads is still alive. Even after a null,
    // getInstance must hand back an engine.
    AudioEngine::setInstance(nullptr);
    EXPECT_NE(AudioEngine::getInstance(), nullptr);
}

TEST(AudioEngine, EffectIdsAreUniqueNonZeroAndStopOnlyTheirOwnPlay) {
    RecordingAudio audio;
    const unsigned first = audio.playEffect("color drops.mp3");
    // The same file played twice gives two plays with separate ids, and stopping the first must
    // leave the second sounding.
    const unsigned second = audio.playEffect("color drops.mp3");
    const unsigned alarm = audio.playEffect("alarm.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, alarm);

    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectSounding(first));
    EXPECT_TRUE(audio.isEffectSounding(second));

    // A stale id stays stale: stopping it again, or 0, touches no newer play.
    audio.stopEffect(first);
    audio.stopEffect(0);
    // The list keeps the order in which the effects were started.
    EXPECT_EQ(audio.soundingEffects(), (std::vector<unsigned>{second, alarm}));

    audio.stopAllEffects();
    EXPECT_TRUE(audio.soundingEffects().empty());
    const unsigned later = audio.playEffect("Tap button.mp3");
    EXPECT_GT(later, alarm) << "ids are never handed out twice";
    // The alarm has already been stopped, so its old id must not reach the newer effect.
    audio.stopEffect(alarm);
    EXPECT_TRUE(audio.isEffectSounding(later));
}

TEST(AudioEngine, EmptyFileNamesPlayNothing) {
    RecordingAudio audio;
    // An empty name gives id 0 and leaves no entry in the call list, for effects and music alike.
    EXPECT_EQ(audio.playEffect(""), 0u);
    audio.playBackgroundMusic("", true);
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioEngine, VolumesPersistAcrossTracksAndZeroStillPlays) {
    RecordingAudio audio;
    // Set before any track has started, so the volume must belong to the engine and not to a
    // track. Volume 0 is silence, not a stop: music and effects still count as playing.
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
    audio.playBackgroundMusic("LEVEL SCREEN .mp3", true);
    audio.playBackgroundMusic("MAIN SCREEN .mp3", true);
    const unsigned id = audio.playEffect("Tap button.mp3");

    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "MAIN SCREEN .mp3");
    EXPECT_TRUE(audio.isEffectSounding(id));

    struct Case {
        float asked, kept;
    };
    // Volumes are held within 0 and 1: asking for 2.0 keeps 1.0, and asking for -1.0 keeps 0.0.
    for (auto [asked, kept] : {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        audio.setEffectsVolume(asked);
        EXPECT_EQ(audio.getEffectsVolume(), kept) << asked;
    }
}

TEST(AudioEngine, PauseAllHoldsEveryPlayUntilResumed) {
    RecordingAudio audio;
    const unsigned water = audio.playEffect("water.mp3", true);
    const unsigned voice = audio.playEffect("voice.mp3");
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(water));
    EXPECT_TRUE(audio.isEffectPaused(voice));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(water));
    // After the common resume a single pause must hold one play and leave the other running.
    audio.pauseEffect(voice);
    EXPECT_TRUE(audio.isEffectPaused(voice));
    EXPECT_FALSE(audio.isEffectPaused(water));
    // A paused play can still come to its end, after which it no longer counts as sounding.
    audio.finishEffect(voice);
    EXPECT_FALSE(audio.isEffectSounding(voice));
}

TEST(AudioEngine, ObserversHearWhatTheBackEndDid) {
    RecordingAudio audio;
    TraceObserver trace;
    audio.addObserver(&trace);
    // Added twice on purpose: each event must still appear once in the trace.
    audio.addObserver(&trace);

    const unsigned id = audio.playEffect("bus Idle.mp3", true);
    // The empty name here and the id 0 below do nothing, so neither leaves a line in the trace.
    audio.playEffect("");
    audio.stopEffect(id);
    audio.stopEffect(0);
    // Reported even though the one effect has already been stopped.
    audio.stopAllEffects();
    audio.playBackgroundMusic("LEVEL SCREEN .mp3", true);
    audio.setBackgroundMusicVolume(0.0f);
    // Removed before the next play, which must therefore be missing from the trace.
    audio.removeObserver(&trace);
    audio.playEffect("after.mp3");

    // The recorder is new, so its first id is 1. A volume event carries both values, here the
    // music at 0 and the effects still at their full 1.0.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"sound bus Idle.mp3 loop 1", "stop 1", "stopall",
                                                      "music LEVEL SCREEN .mp3 loop", "volume 0 10"}));
}

}  // namespace
