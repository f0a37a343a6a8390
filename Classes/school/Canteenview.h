#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The canteen hall, the hub of the meal; it has no touch targets of its own. The child walks up to the
/// counter, which is pushed over the hall; when it pops with a snack chosen (`Is_DishDone`), the child
/// carries the tray to the table and the snack close-up is pushed; when that pops with the snack eaten
/// (`Is_canteenEatDone`), the child walks out to the playground. The hall clears each of those two flags
/// in the frame it acts on it; `Which_foodSelect` it only reads.
class Canteenview : public SceneBase<Canteenview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "It's time for Snacks.mp3".
    void Start_Vocal() override;
    /// The meal's watch: the tray once the counter is done, the walk out once the snack is eaten.
    void update(float delta) override;

    /// Pushes the food counter.
    void Corner_redirect();
    /// Watches again, then pushes the snack close-up.
    void Eatview_redirect();
    /// Round fade to the playground hub.
    void play_redirect();

    /// Indexed 1 to 6 and 1 to 8.
    engine::Sprite* jars[7] = {};
    engine::Sprite* glasses[9] = {};
    engine::Sprite* plate = nullptr;
    /// Made by the tray step.
    engine::Sprite* snackOnPlate = nullptr;
    skeleton::SkeletonNode* chef = nullptr;
    skeleton::SkeletonNode* pupils = nullptr;
    /// The child from the side, walking; it carries the tray.
    skeleton::SkeletonNode* walkingPlayer = nullptr;
    /// The child from the front, at the table.
    skeleton::SkeletonNode* seatedPlayer = nullptr;

private:
    void createFigures();
    void walkIn();
    void carryTheTray();
    void walkOut();
};
