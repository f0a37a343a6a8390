/*
 * Gives the learning minigames their shared voice clips, delayed sounds, labels and index check.
 * The functions keep no state between calls, so they can be called in any order.
 */
#include "minigames/MinigameHelpers.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/services/Random.h"
#include "toolkit/SoundAction.h"

namespace {

constexpr const char* kFontName = "Arial Rounded MT Bold";
constexpr int kLabelZ = 2;

}  // namespace

void playCorrectionClip() {
    playEffectOnce((arc4random() & 1) == 0 ? "AmmHmm,That's Wrong.mp3" : "That's Incorrect.mp3");
}

void playPraiseClip() {
    static const char* const kClips[8] = {"Amazing.mp3", "Good Job.mp3",  "Good One.mp3",  "Good Work.mp3",
                                          "Great.mp3",   "Marvelous.mp3", "Well Done.mp3", "Terrific.mp3"};
    // The mask yields 0 to 7, one value per clip; it works as a range only because the count is a
    // power of two.
    playEffectOnce(kClips[arc4random() & 7]);
}

void runSoundStep(engine::Node* node, float delay, const std::string& file, float seconds) {
    // The wait is an action on `node`, so several calls on one node run side by side, each with
    // its own delay.
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), SoundAction::create(file, seconds, 0)));
}

engine::Label* addMinigameLabel(engine::Node* parent, const std::string& text, float fontSize,
                                const engine::Vec2& point) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kFontName, fontSize);
    label->setPosition(point);
    parent->addChild(label, kLabelZ);
    return label;
}

bool checkedIndex(int value, int count, const char* what) {
    // Both ends are allowed and 0 is refused, which suits arrays whose slot 0 is unused: for a
    // count of 3, 3 passes and 4 is logged.
    if (value >= 1 && value <= count) {
        return true;
    }
    engine::log("%s is %d, not 1 to %d; skipped", what, value, count);
    return false;
}
