#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The bedroom, hub of the first half of the morning. The child sleeps until the alarm close-up pops,
/// then every step is a scene pushed on top of the room (bathroom, wardrobe, school bag); a popped task
/// reports back only through the progress flags and `IsPushPop`, which the per-frame check reads on the
/// first frame after the pop. Dressed and packed, the child walks out and the kitchen replaces the room.
class Badview : public SceneBase<Badview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The menu-button visibility, then the alarm, bath, clothes and bag checks once `IsPushPop` is set.
    void update(float delta) override;

    /// Pushes the alarm-clock close-up.
    void zoom_redirect();
    /// Pushes the wardrobe.
    void cupboard_redirect();
    /// Before packing: pushes the bathroom hub; packed: replaces the room with the kitchen.
    void kitchenview_redirect();

    HintAnimation* wardrobeHint = nullptr;
    HintAnimation* bagHint = nullptr;
    engine::Sprite* wardrobe = nullptr;
    engine::Sprite* bag = nullptr;
    engine::Sprite* objectsTable = nullptr;
    engine::Sprite* smallClock = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* cloud = nullptr;
    skeleton::SkeletonNode* sleepingSkeleton = nullptr;
    skeleton::SkeletonNode* frontSkeleton = nullptr;
    skeleton::SkeletonNode* sideSkeleton = nullptr;
    engine::Sprite* frontShadow = nullptr;
    engine::Sprite* sideShadow = nullptr;
    /// The child the room was built for: `Which_character`, or 1 when that was out of range.
    int character = 0;

protected:
    /// The menu-button overlay (its button waits 3 s), then the wardrobe's and the bag's hint layers.
    void addOverlays() override;
    /// The back picture and the drifting cloud go behind the room picture.
    void Create_Background() override;

private:
    void createSkeletons();
    void hideNightSlots();
    void startFootsteps();
    void walkToWardrobe();
    void walkOutToBathroom();
    void walkOutToKitchen();
    void wakeUp();
    void backFromBath();
    void dress();
    void packed();
};
