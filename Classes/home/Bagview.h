#pragma once

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"
#include "toolkit/OwnedSound.h"

namespace engine {
class Sprite;
}

/// The school bag the bedroom pushes once the child is dressed: a tap opens the bag, the five things on
/// the table are dragged into its opening one by one (each names itself the first time it is picked up),
/// and after the fifth the bag closes and the scene pops with `Is_bagonce` and `IsPushPop` set.
class Bagview : public SceneBase<Bagview> {
public:
    static const SceneSetup setup;

    /// "It's time to pack the School Bag.mp3".
    void Start_Vocal() override;
    void Create_PlayArea() override;
    /// Opens the closed bag, then picks up a table object once the bag is open.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The object follows the finger and is packed once the finger is in the bag's opening.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// An object still in the hand goes back on the table.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The picked object's line, once per object; it cuts the line before it.
    void instr_vocal();
    /// The bag closes over the five things (1 s after the fifth).
    void View_done();
    /// Back to the bedroom with `Is_bagonce` and `IsPushPop` set.
    void redirect();
    /// The menu overlay goes while an object is in the hand.
    void hideUi();
    void showUi();

    /// "Bagview_bg_back.png", behind `background`; it keeps its width in the narrow layout.
    engine::Sprite* backgroundBack = nullptr;
    /// Slots 1 to 5 used, here and in the arrays below.
    engine::Vec2 objectHome[10] = {};
    int lineSaid[10] = {};
    engine::Sprite* tableSprite = nullptr;
    engine::Sprite* tableObject[10] = {};
    engine::Sprite* clockSprite = nullptr;
    /// The open bag's front and back parts, and the closed bag.
    engine::Sprite* bagDown = nullptr;
    engine::Sprite* bagUp = nullptr;
    engine::Sprite* bagClose = nullptr;
    /// Each object while carried and once packed.
    engine::Sprite* moveObject[10] = {};
    /// The last object line played.
    OwnedSound lineSoundId;
    /// The object in the hand, 1 to 5; 0 none.
    int pickedObject = 0;
    int packedCount = 0;

protected:
    /// The back picture first, then `background` over it.
    void Create_Background() override;

private:
    void openBag();
    void pickUp(int slot);
    void pack(int slot);
    void showDragHint();
};
