#pragma once

#include <string>

#include "playground/RideScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_slide[10];

/// The slide: the child is carried with a finger to the top of the slide and slides down, back at the foot
/// 2.2 s later; let go anywhere else, it returns to the foot at once. The only ride with the menu button.
class Slideview : public SceneBase<Slideview, RideScene> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Yeaa Slide.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    /// Another finger can still tap the close button while the child is carried.
    void onOtherTouchBegan(engine::Touch* touch, engine::Event* event) override;

    /// The close button and the whole overlay, shown or hidden together.
    void showUi();
    void hideUi();

    skeleton::SkeletonNode* playerSkeleton = nullptr;
    engine::Sprite* playerShadow = nullptr;
    /// 1 while the child is carried by a finger.
    int isDragging = 0;

private:
    void hangBelowFinger();
    void slideDown();
};
