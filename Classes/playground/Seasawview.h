#pragma once

#include "playground/RideScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The seesaw: while a finger rests on the child at the plank's right end, the plank rocks faster and
/// faster through five speed levels; lifted over the child, it slows down one level per rock until it
/// stands still. A classmate (`Which_Seasawchar`) sits at the left end. The child's opacity is the hold
/// mark: 255 free, 254 held.
class Seasawview : public SceneBase<Seasawview, RideScene> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Uhhhh, Seesaw.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The speed-up step, every frame while the child is held: a rock into the next level once the plank
    /// is still.
    void animation(float delta);
    /// The slow-down step, every frame after a release: a rock down one level once the plank is still.
    void animation1(float delta);

    /// The rocking part, parent of both children.
    engine::Sprite* plank = nullptr;
    skeleton::SkeletonNode* partnerSkeleton = nullptr;
    skeleton::SkeletonNode* playerSkeleton = nullptr;
    /// Speed level 0 (still) to 5.
    int seesawLevel = 0;

private:
    /// The child as drawn, in the scene's space: its bounds carried out of the rocking plank.
    bool onPlayer(const engine::Vec2& point) const;
    void rock(float halfSeconds);

    bool playerIsBoy = true;
};
