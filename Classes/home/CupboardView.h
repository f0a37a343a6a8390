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

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_cup[10];

/// The wardrobe the bedroom pushes once the bathroom is done: the door slides open and the child drags
/// the uniform onto the figure in a fixed order (a boy the shirt, the trousers and the shoes; a girl the
/// dress and the shoes). Dressed, it sets `Isclothonce`, closes the door and pops 3 s later with
/// `IsPushPop` set.
class CupboardView : public SceneBase<CupboardView> {
public:
    static const SceneSetup setup;

    /// "It's time to Get ready for the School.mp3".
    void Start_Vocal() override;
    void Create_PlayArea() override;
    /// Picks up the next piece in the order.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The piece follows the finger and goes on once the finger is in its drop area.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A piece still in the hand goes back into the wardrobe.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// One of four praise clips at random.
    void Appreciation();
    /// Dressed (three pieces for a boy, two for a girl): the voice line, the door and the way back.
    void Done_check();
    /// Back to the bedroom with `IsPushPop` set.
    void redirect();
    /// The menu overlay goes while a piece is in the hand.
    void hideUi();
    void showUi();

    /// Entry k - 1 is 1 once piece k (1 to 3) may be picked up.
    int clothEnabled[4] = {};
    engine::Sprite* cupboardDoor = nullptr;
    engine::Sprite* hangerSprite[2] = {};
    /// Piece k (1 to 3) at index k - 1: hanging in the wardrobe, and in the hand.
    engine::Sprite* clothSprite[3] = {};
    engine::Sprite* clothDrag[3] = {};
    /// The piece in the hand, 1 to 3; 0 none.
    int draggedCloth = 0;
    int wornCount = 0;
    /// Entries 1 to 3: the pieces' places in the wardrobe.
    engine::Vec2 clothHome[10] = {};
    skeleton::SkeletonNode* frontSkeleton = nullptr;

private:
    bool isGirl() const { return m_character >= 3; }
    void showFirstHint();
    void putOn(int piece);

    /// `Which_character` as checked at creation.
    int m_character = 0;
};
