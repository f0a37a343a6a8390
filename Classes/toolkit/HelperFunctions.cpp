/*
 * Builds the nodes a scene is made of (pictures, skeletons, particle systems) and places them
 * before adding them to a parent, with small helpers for slots, sounds, frame animations and tap
 * feedback. The builders share one rule for a null parent: they log it, keep the node alive
 * through `keepOrphan` and still return it. Null C strings for skeletons, slots and particles
 * become empty strings. Positions are used exactly as passed, so any window scaling of them is the
 * caller's part.
 */
#include "toolkit/HelperFunctions.h"

#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/SkeletonDataCache.h"

namespace {

constexpr int kPulseTag = 5556;
constexpr float kPulseSeconds = 0.2f;
// A factor on top of POSX and POSY, not a scale by itself.
constexpr float kPulseGrowth = 1.1f;

// A node nobody adds to the tree would die with the frame's release pool while the caller still holds
// it; keeping it for the rest of the run turns a misuse into a little held memory, not a dangling pointer.
void keepOrphan(engine::Node* node) {
    // Allocated once and never deleted, so no static destructor runs over the nodes at exit.
    static auto* orphans = new std::vector<engine::Node*>();
    node->retain();
    orphans->push_back(node);
}

// C text from a scene may be null; treat it as empty rather than crash.
std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

void setSlotAlpha(skeleton::SkeletonNode* skeleton, const char* slot, float alpha, const char* caller) {
    if (skeleton == nullptr) {
        engine::log("%s: no skeleton", caller);
        return;
    }
    // A missing slot is logged only when the skeleton has content; an empty skeleton has no slots
    // to find, so it stays silent.
    if (!skeleton->setSlotAlpha(text(slot), alpha) && !skeleton->isEmpty()) {
        engine::log("%s: no slot \"%s\"", caller, text(slot).c_str());
    }
}

}  // namespace

// -- window factors ----------------------------------------------------------

float windowFactorX() {
    // The design size turns with the window: 1024 along the long side, 768 along the short one. A
    // 2048x1536 window gives 2048/1024 = 2 here and 1536/768 = 2 in `windowFactorY`; turned to
    // 1536x2048 it gives 2 and 2 again. A square window divides by 1024 in both.
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return size.width / (size.width < size.height ? 768.0f : 1024.0f);
}

float windowFactorY() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return size.height / (size.width > size.height ? 768.0f : 1024.0f);
}

// -- pictures ----------------------------------------------------------------

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) {
        engine::log("createSprite: cannot load \"%s\"; an empty picture stands in", file.c_str());
        // The empty sprite keeps the result non-null, so callers can use it without a check even
        // when the file is missing.
        sprite = engine::Sprite::create();
    }
    sprite->setPosition(x, y);
    if (parent == nullptr) {
        engine::log("createSprite: \"%s\" has no parent", file.c_str());
        keepOrphan(sprite);
        return sprite;
    }
    // Only a direct child of a layer takes the window scale. A picture inside another picture
    // already inherits it from its parent; setting it again would multiply it, so a factor of 2
    // would show as 4.
    if (parent->isLayer()) {
        sprite->setScaleX(POSX);
        sprite->setScaleY(POSY);
    }
    parent->addChild(sprite, z);
    return sprite;
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& point,
                             int z) {
    return createSprite(parent, file, point.x, point.y, z);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, x, y, 0);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& point) {
    return createSprite(parent, file, point.x, point.y, 0);
}

void createPictures(engine::Node* parent, const RoomPicture* pictures, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The sprites are not handed back, so this suits pictures that no later code has to move
        // or hide through a pointer.
        createSprite(parent, pictures[i].file, pictures[i].x, pictures[i].y, pictures[i].z);
    }
}

bool hits(const engine::Node* node, const engine::Vec2& point) {
    // A null node counts as missed. The point must be in the same space as the node's bounding
    // box, and neither visibility nor opacity is tested here.
    return node != nullptr && node->getBoundingBox().containsPoint(point);
}

// -- skeletons ---------------------------------------------------------------

skeleton::SkeletonNode* createSkeletonAnimation(engine::Node* parent, const char* json, const char* atlas,
                                                float scale, const engine::Vec2& point, int z) {
    // The skeleton is requested at scale 1 and sized on the node afterwards. Unlike
    // `createSprite`, nothing here multiplies by POSX or POSY, even under a layer, so `scale` has
    // to include the window factor if one is wanted.
    skeleton::SkeletonNode* node = SkeletonDataCache::createSkeletonNode(text(json), text(atlas), 1.0f);
    node->setScaleX(scale);
    node->setScaleY(scale);
    node->setPosition(point);
    if (parent == nullptr) {
        engine::log("createSkeletonAnimation: \"%s\" has no parent", text(json).c_str());
        keepOrphan(node);
        return node;
    }
    parent->addChild(node, z);
    return node;
}

void HideSlot(skeleton::SkeletonNode* skeleton, const char* slot) {
    setSlotAlpha(skeleton, slot, 0.0f, "HideSlot");
}

void ShowSlot(skeleton::SkeletonNode* skeleton, const char* slot) {
    setSlotAlpha(skeleton, slot, 1.0f, "ShowSlot");
}

void HideSlotSubStr(skeleton::SkeletonNode* skeleton, const char* part) {
    if (skeleton == nullptr) {
        engine::log("HideSlotSubStr: no skeleton");
        return;
    }
    const std::string wanted = text(part);
    const std::vector<std::string> names = skeleton->getSlotNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::log("Slot %s", names[i].c_str());
        engine::log("Str %s", wanted.c_str());
        // Matches the text anywhere in the name, with case: "arm" hides both "left_arm" and
        // "armband". An empty or null `part` is found in every name and so hides all slots.
        if (names[i].find(wanted) != std::string::npos) {
            skeleton->setSlotAlpha(names[i], 0.0f);
            engine::log("Hidden %d", static_cast<int>(i));
        }
    }
}

float GetAnimationDuration(skeleton::SkeletonNode* skeleton, const char* name) {
    if (skeleton == nullptr) {
        // Zero for a missing skeleton means that a delay built on this result adds no wait.
        return 0.0f;
    }
    return skeleton->getAnimationDuration(text(name));
}

void PrintAllBones(skeleton::SkeletonNode* skeleton) {
    if (skeleton == nullptr) {
        return;
    }
    for (const std::string& bone : skeleton->getBoneNames()) {
        engine::log("%s", bone.c_str());
    }
}

// -- sounds and feedback -----------------------------------------------------

void playEffectOnce(const std::string& file) {
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

std::string numberedFile(const char* format, int value) {
    // Holds 127 characters and the terminator; a longer name is cut, not overrun. `format` needs
    // exactly one int conversion: "walk%02d.png" with 7 gives "walk07.png".
    char name[128];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

engine::Animate* numberedFrames(const char* format, int first, int last, float delay) {
    auto* frames = engine::Animation::create();
    // Both ends are included: 1 to 4 adds four frames, which at a delay of 0.1 play for 0.4 s. A
    // `last` below `first` adds none.
    for (int i = first; i <= last; ++i) {
        frames->addSpriteFrameWithFile(numberedFile(format, i));
    }
    frames->setDelayPerUnit(delay);
    return engine::Animate::create(frames);
}

void TapSound() {
    engine::AudioEngine::getInstance()->playEffect("Tap button.mp3", false, 1.0f, 0.0f, 1.0f);
}

void TapButtonSound() {
    engine::AudioEngine::getInstance()->playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
}

void ScaleInOutEffectOnce(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Both targets are absolute, so a second pulse started during the first cannot pile up growth.
    // With POSX at 2 the node goes to 2.2 and settles at 2, whatever its scale was before; a node
    // meant to rest at another scale would lose it. The running pulse also makes `isBusy` true for
    // its 0.4 s.
    auto* grow = engine::ScaleTo::create(kPulseSeconds, kPulseGrowth * POSX, kPulseGrowth * POSY);
    auto* settle = engine::ScaleTo::create(kPulseSeconds, POSX, POSY);
    auto* pulse = engine::Sequence::create(grow, settle);
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

// -- particles ---------------------------------------------------------------

engine::ParticleSystem* AddParticle(engine::Node* parent, const char* plist, const engine::Vec2& point,
                                    bool stopNow, bool autoRemove, int z) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(text(plist));
    system->setPosition(point);
    if (parent == nullptr) {
        engine::log("AddParticle: \"%s\" has no parent", text(plist).c_str());
        keepOrphan(system);
    } else {
        parent->addChild(system, z);
    }
    system->setAutoRemoveOnFinish(autoRemove);
    if (stopNow) {
        // Stopped only after it is placed and parented, so the caller gets back a system that is
        // already in the tree but not emitting.
        system->stopSystem();
    }
    return system;
}
