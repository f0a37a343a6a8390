#pragma once

#include <string>

#include "engine/base/Color.h"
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
extern std::string char_name_bath[10];

/// The bath, last task of the bathroom: soap the hand, then the legs and the face; rinse the legs and the
/// face with the shower; dry the 18 drops that then show with the towel; 1.2 s later the scene sets
/// `Isbathonce` and `IsPushPop` and pops. Two bubble-bath bottles tint the water and the duck swims at a
/// tap; neither belongs to a step. Tools follow the first finger only.
class Bathview : public SceneBase<Bathview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Time To take the Bath.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The tool in the hand goes back (also when the system cancels the touch); the shower stops.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The held tool's instruction, the first time only; it cuts the instruction before it.
    void Instr_vocal();
    /// The water turns pink or red (1 s after a pour starts).
    void water_anim_pink();
    void water_anim_red();
    /// Every hidden, undried drop shows.
    void Show_Water_Drops();
    /// Every drop hides and may show again.
    void hide_drops();
    /// Sets `IsPushPop` and `Isbathonce` and pops back to the hub.
    void view_completed();
    void showUi();
    void hideUi();

    /// The last instruction clip.
    OwnedSound instructionSound;
    bool bottle1VoiceSaid = false;
    bool bottle2VoiceSaid = false;
    bool showerVoiceSaid = false;
    bool soapVoiceSaid = false;
    /// The shower's loop, 0 while the shower is not in the hand.
    unsigned showerSoundId = 0;
    engine::ParticleSystem* bubbleParticle = nullptr;
    bool isSoaped = false;
    bool isRinsed = false;
    int driedDropCount = 0;
    /// The drying has completed; the scene pops once.
    bool isDried = false;
    engine::Sprite* towelSprite = nullptr;
    engine::Sprite* towelDrag = nullptr;
    /// Invisible; its box is the face's area for the shower.
    engine::Sprite* faceProbe = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* plainWaterBack = nullptr;
    engine::Sprite* plainWaterFront = nullptr;
    engine::Sprite* tintedWaterBack = nullptr;
    engine::Sprite* tintedWaterFront = nullptr;
    engine::Sprite* showerSprite = nullptr;
    engine::Sprite* curtainValance = nullptr;
    /// Indexed 1 (pink) and 2 (red).
    engine::Sprite* bottleSprites[3] = {};
    engine::Sprite* bottleShadows[3] = {};
    engine::Sprite* pinkDrops[3] = {};
    engine::Sprite* redDrops[3] = {};
    engine::Sprite* soapSprite = nullptr;
    /// Its tag is its side: 1 at home, 2 swum away.
    engine::Sprite* duckSprite = nullptr;
    /// 0 none, 1 pink bottle, 2 red bottle, 3 shower, 4 soap, 5 towel.
    int activeTool = 0;
    engine::ParticleSystem* showerParticle = nullptr;
    float faceFoamLevel = 0.0f;
    skeleton::SkeletonNode* childSkeleton = nullptr;
    engine::Sprite* legDirt = nullptr;
    engine::Sprite* handDirt = nullptr;
    /// Opacity: the hand's foam; tag 2: rinsed.
    engine::Sprite* handFoam = nullptr;
    /// Opacity: the legs' foam; tag 2: rinsed.
    engine::Sprite* legFoam = nullptr;
    engine::Sprite* soapDrag = nullptr;
    /// Invisible; its box is where the shower's water lands.
    engine::Sprite* showerProbe = nullptr;
    /// Indexed 1 to 18; tag 0 hidden, 20 shown and wet, 10 dried.
    engine::Sprite* dropSprites[19] = {};
    engine::Vec2 dropPositions[19];
    int character = 0;

protected:
    /// The valance widens with the background.
    void applyNarrowLayout() override;

private:
    void createTools();
    void createDrops();
    void dressChild();
    void swimDuck();
    void pickUpBottle(int bottle);
    void pickUpShower();
    void pickUpSoap();
    void pickUpTowel();
    void pour(int bottle);
    void tintWater(const engine::Color3B& colour);
    void soap();
    void soapRub();
    void completeSoaping(bool legsLast);
    void shower();
    void completeRinse();
    void dry();
    void completeDrying();
    void playOnTrack1(const char* animation, bool loop);
};
