#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace skeleton {
class SkeletonNode;
}

// What the canteen's three scenes share: the chosen snack and the chef.

/// `Which_foodSelect` when it names one of the four snacks; otherwise 0, with one log line naming the
/// scene and the step that is skipped, so no file or slot name is built from a bad value.
int checkedFoodSelect(const char* scene, const char* step);

/// `prefix` + snack + ".png", e.g. "Canteenview_onplate2.png".
std::string snackPicture(const char* prefix, int snack);

/// The chef's random reactions, each followed by "Idle", with the voice "Chef_%s.mp3".
IdleCharacter chefReactions(skeleton::SkeletonNode* chef);
