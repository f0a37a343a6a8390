#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"
#include "toolkit/OwnedSound.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name[10];

/// The breakfast close-up the kitchen pushes: the child sits at the table and each of three foods is
/// dragged up to its mouth and eaten (crumbs, `IsEatOnce`, praise). Four seconds after the third bite's
/// crumbs the scene pops back to the kitchen.
class Kitchenzoom : public SceneBase<Kitchenzoom> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// Picks up a food still on the table.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The food rides above the finger and is eaten once it touches the mouth.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A food still in the hand goes back to its place.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// A food has shrunk into the mouth: crumbs, `IsEatOnce`, praise, and after the third the way back.
    void food_particle();
    /// One of four praise clips at random.
    void Appreciation();
    /// Back to the kitchen.
    void redirect();
    /// The menu overlay goes while a food is carried.
    void showUi();
    void hideUi();

    skeleton::SkeletonNode* frontSkeleton = nullptr;
    /// The food in the hand, 1 to 3; 0 none.
    int pickedFood = 0;
    int bitesEaten = 0;
    /// The mouth, in the layer's space, as of the last move.
    engine::Vec2 lipPoint;
    /// Slots 1 to 3 used.
    engine::Sprite* foodSprite[5] = {};
    /// The last voice clip of the child's idle reactions; a bite cuts it.
    OwnedSound voiceSoundId;

private:
    void eat(int food);
    void showDragHint(float toY);

    /// Slots 1 to 3: eaten foods take no touch, wherever they lie.
    bool m_eaten[5] = {};
};
