#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by a child's identity: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five
/// empty.
extern std::string char_name_side1[10];

/// The playground at play time: five pieces of equipment, the chosen child at the left, one classmate on
/// the swing and one on the seesaw. A tap on a piece of equipment pushes its ride, which pops back to the
/// hub as it was left; the back button or the back key ends the day with the bus ride home. It alone
/// chooses the two classmates (`Which_Swingchar`, `Which_Seasawchar`) that the swing and the seesaw show.
class PlayGround_Main : public SceneBase<PlayGround_Main> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Hello Students,It's Play Time.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Pushes the ride of `selectedEquipment` with no transition; 0 or an unknown number does nothing.
    void Start_animation();
    /// Round fade to the bus ride home; no sound is stopped.
    void backtohome();

    engine::Sprite* backButton = nullptr;
    engine::Sprite* trampolinePicture = nullptr;
    engine::Sprite* slidePicture = nullptr;
    engine::Sprite* sliderPicture = nullptr;
    engine::Sprite* seesawCentrePicture = nullptr;
    engine::Sprite* swingPicture = nullptr;
    engine::Sprite* horsePicture = nullptr;
    engine::Sprite* clouds[2] = {};
    skeleton::SkeletonNode* playerSkeleton = nullptr;
    skeleton::SkeletonNode* swingPartnerSkeleton = nullptr;
    skeleton::SkeletonNode* seesawPartnerSkeleton = nullptr;
    /// The ride last tapped: 1 trampoline, 2 slide, 3 seesaw, 4 swing, 5 horse; 0 before any.
    int selectedEquipment = 0;

private:
    void addPictures();
    void addPlayer(int character);
    void addSwingPartner();
    void addSeesawPartner();
};
