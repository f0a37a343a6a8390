#pragma once

#include <string>

namespace skeleton {
class SkeletonNode;
}

// The children of the playground's scenes, by a child's identity 1 to 4 ("Boy 1", "Boy 2", "Girl 1",
// "Girl 2"). The identity must already be checked; 1 and 2 are boys.

/// The classmates the hub puts on the swing and the seesaw for the player: never the player's own figure,
/// never the same child twice.
int swingClassmateOf(int character);
int seesawClassmateOf(int character);
/// `Which_Swingchar` and `Which_Seasawchar` where 1 to 4; otherwise one log line and the classmate the hub
/// would have chosen.
int checkedSwingchar();
int checkedSeasawchar();

/// The swing figure's skeleton base name (the boys wear the girls' swing figures with the girls' parts
/// hidden).
std::string swingSkeleton(int child);

/// A swing figure showing only the parts of the child who rides it.
void dressSwingFigure(skeleton::SkeletonNode* figure, int child);
