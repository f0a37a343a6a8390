#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The close-up's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name2[10];

/// The snack close-up, pushed over the canteen hall. The child drags a bite of the chosen snack up to the
/// child's mouth; at the mouth the child eats and laughs, crumbs fly, a praise clip plays and the close-up
/// pops. It reports the bite through `Is_canteenEatDone`.
class CanteenEatView : public SceneBase<CanteenEatView> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Show or hide the whole menu-button overlay (hidden while the child drags).
    void showUi();
    void hideUi();
    /// The crumbs; the praise follows 2 s later.
    void food_particle();
    /// "Ammm,Yummy.mp3" or "Delicious.mp3", at random.
    void Appreciation();
    /// Pops back to the hall.
    void Redirect_main();

    skeleton::SkeletonNode* player = nullptr;
    engine::Sprite* plate = nullptr;
    /// The touch target; null when no snack was chosen.
    engine::Sprite* snackOnPlate = nullptr;
    /// The picture that follows the finger, parked outside the window until a drag.
    engine::Sprite* bite = nullptr;
    /// Where the child's mouth was last found, in the scene's space.
    engine::Vec2 mouthPoint;
    bool dragging = false;
    /// The bite has been eaten: the snack takes no touch any more.
    bool bitten = false;

private:
    void startDragHint();
    void eat();
};
