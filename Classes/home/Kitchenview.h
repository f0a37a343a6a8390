#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The kitchen, last stage of the morning: the bedroom replaces itself with it. A tap on the chair walks
/// the child in and seats it, and the breakfast close-up is pushed 5 s later. Back from breakfast
/// (`IsEatOnce`), the table is cleared, the child walks out, and 5 s later the bus ride to school
/// replaces the kitchen through a round fade.
class Kitchenview : public SceneBase<Kitchenview> {
public:
    static const SceneSetup setup;

    /// "You should never miss your Breakfast.mp3".
    void Start_Vocal() override;
    void Create_PlayArea() override;
    /// The chair, once.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The menu button's visibility, then the breakfast check (once).
    void update(float delta) override;

    /// Pushes the breakfast close-up.
    void redirect();
    /// The round fade to the bus ride to school.
    void redirect_road();

    engine::Sprite* sideShadow = nullptr;
    /// The tap target; one use.
    engine::Sprite* chair = nullptr;
    /// Foods 1 and 2 used: the breakfast on the table.
    engine::Sprite* tableFood[10] = {};
    /// The walking child, seen from the side.
    skeleton::SkeletonNode* sideSkeleton = nullptr;
    /// The child seated at the table, seen from the front.
    skeleton::SkeletonNode* frontSkeleton = nullptr;

private:
    void backFromBreakfast();
    void runFootsteps();

    /// Set when the breakfast check has fired; the per-frame update keeps the menu button current.
    bool m_breakfastSeen = false;
};
