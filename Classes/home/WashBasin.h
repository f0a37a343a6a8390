#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"
#include "toolkit/OwnedSound.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_wash[10];

/// The wash basin, second task of the bathroom: soap the hands, open the tap and close it again while
/// the foam rinses off, brush the teeth, then gargle from the glass; each step waits for the one before.
/// 6 s after the gargle the scene sets `IsWashonce` and `IsPushPop` and pops.
class WashBasin : public SceneBase<WashBasin> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Apply the Soap.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The tool in the hand goes back (also when the system cancels the touch).
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The brush's and the glass's instruction, each the first time only.
    void Instr_vocal();
    /// Every 0.1 s from the tap's first opening: the hands' foam fades.
    void remove_dirt(float delta);
    /// Sets `IsPushPop` and `IsWashonce` and pops back to the hub.
    void view_done();
    /// Hide / show the whole menu-button overlay while a tool is in the hand.
    void hideUi();
    void showUi();

    /// Invisible; its box is the brush's and the glass's active area.
    engine::Sprite* brushProbe = nullptr;
    /// The basin's front with the tap; its tag is the tap's state: 1 never opened, 2 running, 3 closed.
    engine::Sprite* tapSprite = nullptr;
    engine::Sprite* brushSprite = nullptr;
    engine::Sprite* brushDrag = nullptr;
    engine::Sprite* soapSprite = nullptr;
    engine::Sprite* soapDrag = nullptr;
    engine::Sprite* soapShadow = nullptr;
    engine::Sprite* glassSprite = nullptr;
    engine::Sprite* glassShadow = nullptr;
    /// 0 nothing in the hand, 1 soap, 2 brush, 3 glass.
    int activeTool = 0;
    float handFoamLevel = 0.0f;
    float teethFoamLevel = 0.0f;
    /// The mouth, in the skeleton's own space, as last seen while brushing.
    engine::Vec2 lipPoint;
    bool brushVoiceSaid = false;
    bool gargleVoiceSaid = false;
    /// The last soap or brush rub; cut when the rubbing stops.
    OwnedSound rubSound;
    /// The running water's loop, 0 while the tap is shut.
    unsigned waterSoundId = 0;
    bool isHandSoaped = false;
    bool isTapClosed = false;
    bool isTeethBrushed = false;
    bool isGargled = false;
    skeleton::SkeletonNode* frontSkeleton = nullptr;
    engine::ParticleSystem* waterParticle = nullptr;
    int character = 0;

private:
    void pickUpSoap();
    void pickUpGlass();
    void pickUpBrush();
    void turnTap();
    void soap();
    void brush();
    void gargle();
    bool probeTouchesLip() const;
    void showSoapHint();
    void showBrushHint();
    void showGlassHint();
    void startIdleReactions();
    void stopIdleReactions();
};
