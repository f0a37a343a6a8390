#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}
namespace skeleton {
class SkeletonNode;
}

// The player child as the morning's scenes show it: which skeleton, and what it wears.

/// The child's skeleton base names by character, 1 to 4, seen from the front and from the side.
const char* frontSkeletonName(int character);
const char* sideSkeletonName(int character);
/// The sleeping child of the bedroom and the alarm close-up.
const char* sleepingSkeletonName(int character);
/// Characters 3 and 4.
bool isGirl(int character);
/// Adds the skeleton of that base name from its JSON file and atlas (see `createSkeletonAnimation`).
skeleton::SkeletonNode* createChild(engine::Node* parent, const std::string& name, float scale,
                                    const engine::Vec2& point, int z);
