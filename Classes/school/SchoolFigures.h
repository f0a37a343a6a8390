#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

// Helpers the school day's scenes build their rooms and children with (the children themselves come
// from "home/ChildFigure.h").

/// A girl seen from the side in school clothes: her night clothes are hidden.
void hideGirlNightClothes(skeleton::SkeletonNode* sideChild);

/// The arrow that leads on: it bobs 15 units left and back every 0.6 s, hidden until `showAfter` seconds.
engine::Sprite* createOnwardArrow(engine::Node* parent, const engine::Vec2& point, float showAfter);
