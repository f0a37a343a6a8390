#pragma once

#include <string>

/// A kept effect id that is stopped only while that playback is still sounding.
///
/// The audio engine never reuses ids, so stopping a stale one would be harmless; keeping the check here
/// makes a scene's cut of its own clip explicit and never sends a stop for id 0.
class OwnedSound {
public:
    /// Plays `file` and keeps the new id; whatever was kept before plays on.
    unsigned play(const std::string& file, bool loop = false);
    /// Keeps an id played elsewhere (a `SoundAction`'s, say).
    void keep(unsigned id) { m_id = id; }
    /// Stops the kept playback if it still sounds, then forgets it.
    void stop();
    bool isPlaying() const;
    unsigned id() const { return m_id; }

private:
    unsigned m_id = 0;
};
