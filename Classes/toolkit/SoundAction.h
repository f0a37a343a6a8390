#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

/// A sequence step that sounds for exactly its duration: the effect starts when the step begins and is
/// stopped when the step ends. Taken off its node before then (stop, removal), the effect plays on.
class SoundAction : public engine::ActionInterval {
public:
    /// `loop` other than 0 loops the effect until the step ends.
    static SoundAction* create(const std::string& file, float duration, int loop);

    bool init(const std::string& file, float duration, int loop);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    /// Cannot be copied or reversed: both log an assertion and give null.
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

    const std::string& getFileName() const { return m_file; }
    /// The id of the play this step started; 0 until it starts.
    unsigned int getID() const { return m_soundId; }
    /// The loop value it was created with.
    int getIDD() const { return m_loop; }

private:
    std::string m_file;
    unsigned int m_soundId = 0;
    int m_loop = 0;
};
