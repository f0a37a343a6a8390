/*
 * Runs one game on a board of six slots, with slot k linking a tray piece, a moving piece, a board
 * picture and a target. A touch on a tray piece stores its slot in draggedIndex; moves and the
 * release act on that slot until place or sendPieceHome sets it back to 0. A reset clears the
 * board at once and deals again half a second later. random_generate counts on the zeroed counts
 * that construction or resetBoard leaves. Index 0 of the slot arrays is unused, which lets 0 mean
 * no piece.
 */
#include "minigames/PuzzleBoard.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/MinigameHelpers.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/ParticleSetup.h"

namespace {

const engine::Vec2 kBoardPlaces[PuzzleBoard::kSlots + 1] = {{},         {198, 593}, {504, 593}, {809, 590},
                                                            {203, 349}, {512, 329}, {802, 334}};
// Left to right the tray holds slots 1, 5, 6, 4, 2, 3.
const engine::Vec2 kTrayPlaces[PuzzleBoard::kSlots + 1] = {{},        {160, 61}, {697, 63}, {846, 66},
                                                           {563, 62}, {303, 61}, {422, 63}};
const engine::Vec2 kTilePlaces[PuzzleBoard::kSlots + 1] = {{},         {204, 580}, {506, 580}, {811, 580},
                                                           {204, 336}, {506, 336}, {811, 336}};
// Moving pieces are created visible, so they wait far outside the window until their first
// pick-up.
const engine::Vec2 kParked{100000, 100000};
constexpr float kRaise = 50.0f;
constexpr int kPieceZ = 1;
// Above the pictures and tray at 1 and the placed pieces at 2, so a dragged piece passes over
// them.
constexpr int kMovingZ = 5;
constexpr int kPlacedZ = 2;
constexpr int kButtonZ = 5;
constexpr float kButtonBusy = 2.0f;

// Takes the pointer by reference so the field itself becomes null; the null test in onTouchesBegan
// depends on that.
void removeAndForget(engine::Sprite*& picture) {
    if (picture != nullptr) {
        picture->removeFromParentAndCleanup(true);
        picture = nullptr;
    }
}

}  // namespace

// -- building ------------------------------------------------------------------

void PuzzleBoard::Create_PlayArea() {
    // The tiles are made once and stay through resets; resetBoard leaves them alone.
    for (int k = 1; k <= kSlots; ++k) {
        slotTiles[k] = createSprite(this, "playpuzzle_back.png", kTilePlaces[k], 1);
    }
    random_generate();
    const Twin& side = twin();
    auto addBack = [this, &side] {
        // With an inset of 1 this mirrors the reset button about x 512: 61 - I5_Width against 963
        // + I5_Width. With 0 it stays at 61.
        backButton =
            createSprite(this, "Minigame_back-button.png",
                         61.0f - static_cast<float>(side.backButtonInsets * I5_Width), 710, kButtonZ);
    };
    auto addReset = [this] {
        resetButton = createSprite(this, "setting_Reset.png", 963.0f + I5_Width, 710, kButtonZ);
    };
    if (side.backButtonFirst) {
        addBack();
        addReset();
    } else {
        addReset();
        addBack();
    }
}

void PuzzleBoard::Start_Vocal() {
    playEffectOnce(twin().openingClip);
}

// Fills the first free slot with each new id until six are dealt. pickedCount must be 0 on entry:
// at 6 the loop would not run and the ids would stay -1.
void PuzzleBoard::random_generate() {
    std::fill(std::begin(selectedObj), std::end(selectedObj), -1);
    while (pickedCount < kSlots) {
        // The remainder is 0 to 17, so the id is 1 to 18; a draw of 35 gives 17 and then 18.
        const int id = static_cast<int>(arc4random() % kObjects) + 1;
        int* const slots = selectedObj + 1;
        // A repeated id is drawn again. With 4 and 9 dealt, another 9 is dropped and a 12 goes
        // into slot 3. The loop can end because there are more objects than slots.
        if (std::find(slots, slots + kSlots, id) != slots + kSlots) {
            continue;
        }
        *std::find(slots, slots + kSlots, -1) = id;
        ++pickedCount;
    }
    for (int k = 1; k <= kSlots; ++k) {
        engine::log("selected_obj%d=%d", k, selectedObj[k]);
    }

    const Twin& side = twin();
    trayStrip = createSprite(this, "playpuzzle_panel.png", 512, 78, 1);
    for (int k = 1; k <= kSlots; ++k) {
        trayPieces[k] =
            createSprite(this, numberedFile(side.trayPiece, selectedObj[k]), kTrayPlaces[k], kPieceZ);
        boardPictures[k] = createSprite(this, numberedFile("playpuzzle_object%d.png", selectedObj[k]),
                                        kBoardPlaces[k], kPieceZ);
        movingPieces[k] =
            createSprite(this, numberedFile(side.movingPiece, selectedObj[k]), kParked, kMovingZ);
        const engine::Vec2 board = boardPictures[k]->getPosition();
        // The target reaches 50 to the left of and below the picture's position, but 20 to the
        // right and above. With both scales at 1, a picture at (198, 593) accepts x 148 to 218 and
        // y 543 to 613.
        targetRect[k] =
            engine::Rect(board.x - 50.0f * POSX, board.y - 50.0f * POSY, 70.0f * POSX, 70.0f * POSY);
    }
}

// -- touches -------------------------------------------------------------------

engine::Vec2 PuzzleBoard::raisedPoint() const {
    // Targets are tested against this point, not the finger. With a vertical scale of 1, a finger
    // at (198, 540) tests (198, 590), which is inside the first target although the finger is
    // below it.
    return {touchPoint.x, touchPoint.y + kRaise * POSY};
}

bool PuzzleBoard::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The lock outlasts the half second between clearing and dealing, when the board pointers are
    // null.
    if (isBusy(resetButton)) {
        return true;
    }
    int taken = 0;
    for (int k = 1; k <= kSlots; ++k) {
        engine::Sprite* piece = trayPieces[k];
        // A placed piece stays hidden in the tray, so it can't be picked up or counted twice.
        // Where two boxes overlap, the higher slot wins.
        if (piece != nullptr && piece->isVisible() && piece->getBoundingBox().containsPoint(touchPoint)) {
            taken = k;
        }
    }
    if (taken != 0) {
        TapSound();
        hideUi();
        draggedIndex = taken;
        trayPieces[taken]->setVisible(false);
        movingPieces[taken]->setVisible(true);
        // The piece first appears on the finger itself; the first move raises it.
        movingPieces[taken]->setPosition(touchPoint);
    }
    if (resetButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(resetButton)) {
        TapButtonSound();
        lockFor(resetButton, kButtonBusy);
        ScaleInOutEffectOnce(resetButton);
        resetBoard();
        scheduleOnce([this](float) { random_generate(); }, 0.5f, "random_generate");
    }
    if (backButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(backButton)) {
        TapButtonSound();
        lockFor(backButton, kButtonBusy);
        ScaleInOutEffectOnce(backButton);
        scheduleOnce(unlessLeaving([this] { returnToPicker(); }), 1.0f, "returnToPicker");
    }
    return true;
}

// Zeroing pickedCount lets the next deal run, and zeroing placedCount lets the final sound come at
// the sixth piece again.
void PuzzleBoard::resetBoard() {
    for (int k = 1; k <= kSlots; ++k) {
        removeAndForget(trayPieces[k]);
        removeAndForget(boardPictures[k]);
        removeAndForget(movingPieces[k]);
        selectedObj[k] = -1;
    }
    removeAndForget(trayStrip);
    pickedCount = 0;
    placedCount = 0;
    // Later moves and the release of the same finger test this first, so they don't reach the
    // moving pieces that are now null.
    draggedIndex = 0;
}

void PuzzleBoard::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (draggedIndex == 0) {
        return;
    }
    const int k = draggedIndex;
    movingPieces[k]->setPosition(touchPoint.x, touchPoint.y + kRaise);
    // The piece snaps in while the finger is still down. place clears draggedIndex, so the release
    // is not judged again. Passing over another picture has no effect; only a drop there counts as
    // wrong.
    if (targetRect[k].containsPoint(raisedPoint())) {
        place(k);
    }
}

void PuzzleBoard::onTouchesEnded(engine::Touch*, engine::Event*) {
    const bool logFirst = twin().logTouchFirst;
    if (logFirst) {
        logTouchPoint(touchPoint);
    }
    bool wrong = false;
    if (draggedIndex != 0) {
        const int k = draggedIndex;
        // A piece lifted on its own place is right even when the last move fell just outside it.
        if (targetRect[k].containsPoint(raisedPoint())) {
            place(k);
        } else {
            wrong = sendPieceHome(k);
        }
    }
    if (!logFirst && !wrong) {
        logTouchPoint(touchPoint);
    }
}

bool PuzzleBoard::sendPieceHome(int k) {
    const engine::Vec2 raised = raisedPoint();
    // The caller has already ruled out the piece's own target, so a hit here is another slot,
    // filled or not. A drop outside all targets goes home without a correction clip. The + 1 skips
    // the unused entry 0.
    const bool wrong =
        std::any_of(std::begin(targetRect) + 1, std::end(targetRect),
                    [&raised](const engine::Rect& rect) { return rect.containsPoint(raised); });
    showUi();
    if (wrong) {
        wrong_appreciation();
    }
    // The hidden piece stays where it was left; the next pick-up brings it to the finger.
    trayPieces[k]->setVisible(true);
    movingPieces[k]->setVisible(false);
    draggedIndex = 0;
    return wrong;
}

void PuzzleBoard::place(int k) {
    ++placedCount;
    showUi();
    playEffectOnce("Put Sound1.mp3");
    // Lowered from 5 to 2 so that the next dragged piece passes over this one.
    movingPieces[k]->setLocalZOrder(kPlacedZ);
    movingPieces[k]->setPosition(kBoardPlaces[k]);
    if (particleLayer != nullptr) {
        particleLayer->ResetParticle(false, movingPieces[k]->getPosition(), 0.1f);
    }
    draggedIndex = 0;
    appreciation();
    if (placedCount == kSlots) {
        playEffectOnce("FUll Partical.mp3");
    }
}

// -- voices and buttons ------------------------------------------------------------

void PuzzleBoard::appreciation() {
    playPraiseClip();
}

void PuzzleBoard::wrong_appreciation() {
    playCorrectionClip();
}

void PuzzleBoard::showUi() {
    backButton->setVisible(true);
    resetButton->setVisible(true);
}

// Called at pick-up; place and sendPieceHome bring the buttons back.
void PuzzleBoard::hideUi() {
    backButton->setVisible(false);
    resetButton->setVisible(false);
}
