#pragma once

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

/// The food counter, pushed over the canteen hall. The menu board opens the menu book; a tap on one of its
/// four snacks stamps it as chosen (`Is_DishDone` 1, `Which_foodSelect` the snack; a later tap changes the
/// choice). Closing the book with a snack chosen makes the chef hand it over, and the counter pops; closed
/// without a choice, the counter stays.
class CanteenCornerview : public SceneBase<CanteenCornerview> {
public:
    static const SceneSetup setup;
    /// Tag of the open menu book.
    static constexpr int kMenuTag = 999;

    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// With the book open the back key closes it, silently; otherwise the exit question.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    /// Opens the menu book with a hint on one snack and the instruction.
    void create_menulayer();
    /// The chef shows the chosen snack on the plate and the counter pops 2 s later.
    void Give_Plate();
    /// Pops the counter.
    void redirect_main();

    engine::Sprite* menuBoard = nullptr;
    /// Indexed 1 to 2 and 1 to 11.
    engine::Sprite* objects[3] = {};
    engine::Sprite* jars[3] = {};
    engine::Sprite* glasses[12] = {};
    skeleton::SkeletonNode* chef = nullptr;
    skeleton::SkeletonNode* player = nullptr;

    // The menu book, while it is open (null otherwise).
    engine::Layer* menuLayer = nullptr;
    engine::Sprite* menuBackdrop = nullptr;
    engine::Sprite* menuBook = nullptr;
    /// Indexed 1 to 4.
    engine::Sprite* snacks[5] = {};
    engine::Sprite* okStamps[5] = {};
    engine::Sprite* stamp = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::Vec2 stampPoints[5];

private:
    bool isMenuOpen() const;
    void chooseSnack(int snack);
    void closeMenuBook();
};
