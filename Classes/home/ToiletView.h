#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name1[10];

/// The toilet, first task of the bathroom: three presses, then two sheets of paper rubbed until crumpled
/// and thrown into the dustbin, then the flush; the scene sets `Istoiletonce` and `IsPushPop` and pops.
/// Three spray bottles can be picked up and sprayed at any time; they change nothing in the task.
class ToiletView : public SceneBase<ToiletView> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Help him in the washroom.mp3" for a boy, "help her in the washroom.mp3" for a girl.
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A held sheet or bottle goes back to its place (also when the system cancels the touch).
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Hide / show the whole menu-button overlay while something is in the hand.
    void hideUi();
    void showUi();
    /// Sets `IsPushPop` and `Istoiletonce` and pops back to the hub.
    void redirect();

    HintAnimation* ringHintLayer = nullptr;
    skeleton::SkeletonNode* playerSkeleton = nullptr;
    /// The sheet in the finger; parked off screen while none is held.
    engine::Sprite* paperSprite = nullptr;
    engine::Sprite* toilet = nullptr;
    /// Objects 1 to 5 (index 0 unused): 1 the flush chain, 5 the sheet on the holder.
    engine::Sprite* objects[6] = {};
    /// Bottles 1 to 3 (index 0 unused), their shadows and their sprays.
    engine::Sprite* bottles[4] = {};
    engine::Sprite* bottleShadows[4] = {};
    engine::ParticleSystem* sprays[4] = {};
    engine::Sprite* dustbin = nullptr;
    engine::Sprite* dustbinFront = nullptr;
    /// Open (a crumpled sheet may go in) while its opacity is 254.
    engine::Sprite* lid = nullptr;
    int pressCount = 0;
    int selectedBottle = 0;
    int paperHeld = 0;
    int rubCount = 0;
    /// Sheets thrown after the third press; at most 2 count.
    int thrownCount = 0;
    /// The flush that ends the task has been pulled.
    bool flushed = false;
    int character = 0;

protected:
    /// The ring hint's own layer joins the shape's overlays.
    void addOverlays() override;

private:
    void press();
    void takeSheet();
    void pullChain();
    void pickBottle(int bottle);
    void rub();
    void throwSheet();
    void startPaperHint();
    void pulse(int bottle);
};
