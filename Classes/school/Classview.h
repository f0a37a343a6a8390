#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The classroom. The chosen child walks in and takes the first desk beside three classmates seen from
/// behind, while the teacher reacts at the front with her own voice. The blackboard opens the classroom's
/// game picker on top of the room (any number of times); the arrow at the left leads to the library.
class Classview : public SceneBase<Classview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// The children greet the teacher.
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// The classroom's game picker, pushed over the room.
    void Redirect_minigame();
    /// Round fade to the library.
    void library_redirect();

    engine::Sprite* board = nullptr;
    engine::Sprite* arrow = nullptr;
    /// Indexed 1 to 4.
    engine::Sprite* tables[5] = {};
    engine::Sprite* chairs[5] = {};
    engine::Sprite* tableShadows[5] = {};
    engine::Sprite* shapes[5] = {};
    skeleton::SkeletonNode* teacher = nullptr;
    /// By seat, 1 to 4; seat 1 is the player seen from behind.
    skeleton::SkeletonNode* classmates[5] = {};
    skeleton::SkeletonNode* player = nullptr;
    engine::Sprite* playerShadow = nullptr;

private:
    void createDesks();
    void createClassmates(int character);
    void createPlayer(int character);
};
