#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Animate;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}  // namespace skeleton

// The free helpers every scene and overlay builds its tree with. They hold no state, run on the main
// thread, and never hand back a null node: a missing file or parent is logged and gives an empty node.

// -- window factors ----------------------------------------------------------

/// Design units to window units along x: window width / (width < height ? 768 : 1024), read afresh.
float windowFactorX();
/// Design units to window units along y: window height / (width > height ? 768 : 1024), read afresh.
float windowFactorY();

#define POSX (windowFactorX())
#define POSY (windowFactorY())

// -- pictures ----------------------------------------------------------------

/// Adds the picture at the position (never converted) and z. On a layer (or anything derived from one)
/// it is scaled by POSX and POSY; on any other parent it keeps scale 1. The parent owns it.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& point, int z);
/// As above, at z 0.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& point);
/// A picture of a room: file, centre and z.
struct RoomPicture {
    const char* file;
    float x;
    float y;
    int z;
};
/// Adds each picture to the parent through `createSprite`, in order.
template <std::size_t N>
void createPictures(engine::Node* parent, const RoomPicture (&pictures)[N]);
void createPictures(engine::Node* parent, const RoomPicture* pictures, std::size_t count);

/// True when the node exists and its box holds the point (both in the node's parent's space).
bool hits(const engine::Node* node, const engine::Vec2& point);

// -- skeletons ---------------------------------------------------------------

/// Adds a skeleton of the JSON file and atlas, loaded at scale 1 through the skeleton-data cache, with
/// both scales set to exactly `scale` (no window factor) at the position (unchanged) and z. No animation
/// is set. Files that cannot be read give an empty skeleton that draws nothing.
skeleton::SkeletonNode* createSkeletonAnimation(engine::Node* parent, const char* json, const char* atlas,
                                                float scale, const engine::Vec2& point, int z);
/// Sets the colour alpha of the slot of that exact name to 0 (its attachment is not drawn).
void HideSlot(skeleton::SkeletonNode* skeleton, const char* slot);
/// Sets the colour alpha of the slot of that exact name to 1.
void ShowSlot(skeleton::SkeletonNode* skeleton, const char* slot);
/// Hides every slot whose name contains `part` (case-sensitive), logging "Slot %s" and "Str %s" for
/// each slot in data order and "Hidden %d" with the index of each slot it hides.
void HideSlotSubStr(skeleton::SkeletonNode* skeleton, const char* part);
/// Seconds of the first animation whose name equals `name` exactly; 0 when there is none.
float GetAnimationDuration(skeleton::SkeletonNode* skeleton, const char* name);
/// Logs each bone's name in data order.
void PrintAllBones(skeleton::SkeletonNode* skeleton);

// -- sounds and feedback -----------------------------------------------------

/// Plays the effect once, not looping (pitch 1, pan 0, gain 1).
void playEffectOnce(const std::string& file);
/// The file name of a printf format with one "%d", such as "Mini_level%d.png".
std::string numberedFile(const char* format, int value);
/// A sprite-frame animation of the pictures `format` numbered `first` to `last`, `delay` seconds each; the
/// last frame stays.
engine::Animate* numberedFrames(const char* format, int first, int last, float delay);
/// Plays "Tap button.mp3" once (the effects volume alone decides whether it is heard).
void TapSound();
/// Plays "Other button.mp3" once.
void TapButtonSound();
/// One 0.4 s pulse: up to 1.1 x (POSX, POSY) and back to (POSX, POSY), whatever scale the node had.
/// The sequence carries the action tag 5556.
void ScaleInOutEffectOnce(engine::Node* node);

// -- particles ---------------------------------------------------------------

/// Adds the particle system of the plist at the position (unchanged, no window factor) and z; it leaves
/// its parent once finished when `autoRemove` is set, and emits nothing when `stopNow` is set.
engine::ParticleSystem* AddParticle(engine::Node* parent, const char* plist, const engine::Vec2& point,
                                    bool stopNow, bool autoRemove, int z);

template <std::size_t N>
void createPictures(engine::Node* parent, const RoomPicture (&pictures)[N]) {
    createPictures(parent, pictures, N);
}
