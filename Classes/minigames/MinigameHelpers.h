#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "toolkit/HelperFunctions.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

// Small pieces the learning minigames share (`numberedFile` and `playEffectOnce` come with the toolkit).

/// The correction clip: "AmmHmm,That's Wrong.mp3" when arc4random() & 1 is 0, else "That's Incorrect.mp3".
void playCorrectionClip();
/// One of eight praise clips, "Amazing.mp3" to "Terrific.mp3", chosen by arc4random() & 7.
void playPraiseClip();
/// Runs on `node` a wait of `delay` seconds and a sound step of `file` cut after `seconds`; the node
/// stays busy until the step ends.
void runSoundStep(engine::Node* node, float delay, const std::string& file, float seconds);
/// A label in the minigames' system font "Arial Rounded MT Bold", added to `parent` at `point` (the
/// parent's own space) and z 2, with the engine's default colour and alignment.
engine::Label* addMinigameLabel(engine::Node* parent, const std::string& text, float fontSize,
                                const engine::Vec2& point);
/// True when `value` lies in 1..`count`; otherwise logs one line naming `what` and gives false.
bool checkedIndex(int value, int count, const char* what);
