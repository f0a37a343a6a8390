#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}

/// The design both puzzles share: a board of six object pictures drawn from 18, with the six matching
/// pieces in a tray along the bottom. A piece dragged onto its own picture snaps in; one dropped on another
/// picture is corrected and goes back. The reset button deals a new board. The twins give the piece
/// pictures, the opening clip, the back button's place and the picker they return to.
class PuzzleBoard : public GameScene {
public:
    static constexpr int kSlots = 6;
    static constexpr int kObjects = 18;

    /// The slot tiles, the first board and the two buttons.
    void Create_PlayArea() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Deals a board of six distinct objects.
    void random_generate();
    /// Takes the board away for a new deal: pieces, pictures and strip go, the counts start again, and a
    /// piece still under a finger goes too, its drag ended.
    void resetBoard();
    /// One of eight praise clips.
    void appreciation();
    /// One of two correction clips.
    void wrong_appreciation();
    /// The back and reset buttons.
    void showUi();
    void hideUi();

    engine::Sprite* slotTiles[kSlots + 1] = {};
    engine::Sprite* backButton = nullptr;
    engine::Sprite* resetButton = nullptr;
    /// The pictures of the current board (null between a reset and the next deal), slots 1 to 6.
    engine::Sprite* trayStrip = nullptr;
    engine::Sprite* trayPieces[kSlots + 1] = {};
    engine::Sprite* boardPictures[kSlots + 1] = {};
    engine::Sprite* movingPieces[kSlots + 1] = {};
    engine::Rect targetRect[kSlots + 1];
    /// Object id 1 to 18 of each slot; -1 while the slot is free during a deal.
    int selectedObj[kSlots + 1] = {};
    int pickedCount = 0;
    /// The slot of the piece under the finger, 0 for none.
    int draggedIndex = 0;
    int placedCount = 0;

protected:
    struct Twin {
        /// "%d" formats of the tray pieces and the moving pieces.
        const char* trayPiece;
        const char* movingPiece;
        const char* openingClip;
        /// The back button stands at x 61 less this many `I5_Width`.
        int backButtonInsets;
        bool backButtonFirst;
        /// The finger-up line is written before the drop is judged, else after it and not after a wrong drop.
        bool logTouchFirst;
    };
    virtual const Twin& twin() const = 0;
    /// The twin's way back to its picker.
    virtual void returnToPicker() = 0;

    void Start_Vocal() override;

private:
    /// The piece's centre rides 50 above the finger.
    engine::Vec2 raisedPoint() const;
    void place(int k);
    /// Back to the tray: true when the drop was a wrong answer.
    bool sendPieceHome(int k);
};
