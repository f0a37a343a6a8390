#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_side2[10];

/// The bathroom, pushed on the bedroom: the child walks to the toilet, the wash basin (behind the mirror)
/// and the bath in turn, each a task pushed on the hub that reports back through its flag and `IsPushPop`;
/// then an arrow walks the child out and the hub pops with `Is_bathComplete` set.
class BathroomMainview : public SceneBase<BathroomMainview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The menu-button visibility, then the child is put at the next step's place after a task pops.
    void update(float delta) override;

    /// Pushes the next task the flags ask for: toilet, wash basin or bath.
    void toilet_redirect();
    /// Sets `IsPushPop` and `Is_bathComplete` and pops back to the bedroom.
    void badroom_redirect();

    engine::Sprite* mirror = nullptr;
    engine::Sprite* toilet = nullptr;
    engine::Sprite* bath = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* shadow = nullptr;
    skeleton::SkeletonNode* playerSkeleton = nullptr;
    /// The child the room was built for: `Which_character`, or 1 when that was out of range.
    int character = 0;

private:
    struct Walk;
    void walk(const Walk& walk);
    void standAt(float scaleX, const engine::Vec2& place);
};
