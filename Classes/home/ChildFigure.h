#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Node;
}
namespace skeleton {
class SkeletonNode;
}

// The player child as the scenes of the day show it: which skeleton, and what it wears.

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
/// Hides on a front figure the night clothes and the bare legs under them.
void hideNightClothes(skeleton::SkeletonNode* front);
/// Hides on a front figure what belongs to the morning before dressing: the night clothes, the bare legs,
/// the bubbles, dirt and foam.
void hideMorningSlots(skeleton::SkeletonNode* front);
/// The same and the bag, so the uniform alone shows.
void showOnlyUniform(skeleton::SkeletonNode* front);
/// The morning's slots and the wash basin: the child in school clothes.
void hideMorningClothes(skeleton::SkeletonNode* front);
/// The same without the bag: the dressed child of the kitchen, the school and the playground.
void dressForTheDay(skeleton::SkeletonNode* front);
/// The front figure's school uniform, by character (the girls' and the boys' are other slots).
void hideUniform(skeleton::SkeletonNode* front, int character);
void showUniform(skeleton::SkeletonNode* front, int character);
/// The player child's idle reactions (the same eight everywhere), each followed by "Idle" and "Idle_Eb",
/// speaking through `voice`.
IdleCharacter playerIdle(skeleton::SkeletonNode* child, std::function<std::string(const std::string&)> voice);
