/*
 * Runs one set of tests over two puzzle scenes that share their rules but differ in pictures,
 * opening clip, back button and picker. Each twin is described by a struct of constants, and the
 * typed fixture opens the scene that the struct names. The tests drag pieces from six tray slots
 * to six board slots and check snapping, wrong drops, completion, reset and leaving. A piece is
 * two sprites, one resting in the tray and one that follows the finger, so most checks look at
 * which of them shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen.h"
#include "minigames/Minigame_levelscreen2.h"
#include "minigames/PlayPuzzle.h"
#include "minigames/ShapPuzzleMinigame.h"
#include "toolkit/ParticleSetup.h"

namespace {

// Two rows of three slots. Index 0 is a blank, and the piece from tray slot k belongs on board
// slot k.
const engine::Vec2 kBoard[7] = {{}, {198, 593}, {504, 593}, {809, 590}, {203, 349}, {512, 329}, {802, 334}};
// The numbers don't run from left to right: by x the order in the tray is 1, 5, 6, 4, 2, 3.
const engine::Vec2 kTray[7] = {{}, {160, 61}, {697, 63}, {846, 66}, {563, 62}, {303, 61}, {422, 63}};
const engine::Vec2 kReset{1007, 710};

// Where the finger holds a piece whose centre, 50 above it, lands on slot k's drop rectangle.
engine::Vec2 fingerOver(int k) {
    // For slot 1 the finger is at (178, 513) and the piece's centre at (178, 563), inside the
    // rectangle from (148, 543) to (218, 613).
    return {kBoard[k].x - 20.0f, kBoard[k].y - 80.0f};
}

// What the tests need to know of the shadow puzzle; a test reads it through TypeParam, so a
// difference between the twins is a constant here instead of a branch in the test.
struct Shadows {
    using Scene = PlayPuzzle;
    using Picker = Minigame_levelscreen;
    static constexpr const char* name = "PlayPuzzle";
    static constexpr const char* trayPiece = "playpuzzle_panelobject";
    static constexpr const char* movingPiece = "playpuzzle_putobject";
    static constexpr const char* openingClip = "Put the shadows on the things.mp3";
    static constexpr float backX = -27.0f;
    // Whether the back button comes before the reset button among the layer's children.
    static constexpr bool backBuiltFirst = false;
    // Whether lifting a piece over a wrong slot writes the finger's position to the log.
    static constexpr bool logsWrongDrops = true;
};
// Has the same member names as the other twin, which the typed tests rely on: a member missing
// here would stop them from compiling.
struct Shapes {
    using Scene = ShapPuzzleMinigame;
    using Picker = Minigame_levelscreen2;
    static constexpr const char* name = "ShapPuzzleMinigame";
    static constexpr const char* trayPiece = "Shapepuzzle_panelobject";
    static constexpr const char* movingPiece = "Shapepuzzle_moveobject";
    static constexpr const char* openingClip = "Put the shape on the correct places.mp3";
    static constexpr float backX = 17.0f;
    static constexpr bool backBuiltFirst = true;
    static constexpr bool logsWrongDrops = false;
};

// The fixture is a template, so the tests reach its members through this->; a bare name would not
// be looked up in a base that depends on the type.
template <class Twin>
class PuzzleTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        scene = open<typename Twin::Scene>();
        ASSERT_NE(scene, nullptr);
    }

    engine::Vec2 back() const { return {Twin::backX, 710}; }
    // Starts at the tray slot, so it moves nothing when that slot's piece is already placed.
    void dragPiece(int k, const engine::Vec2& finger) {
        game.drag(onScreen(kTray[k]), onScreen(finger), 0.3);
    }
    // Places the pieces in slot order, so piece 6 is the one that completes the board.
    void placeAll() {
        for (int k = 1; k <= 6; ++k) {
            dragPiece(k, fingerOver(k));
        }
    }
    // Waits just past the two seconds in which a reset holds all taps, so the caller can drag at
    // once on the new board.
    void tapReset() {
        game.tap(onScreen(kReset));
        game.advance(2.05);
    }
    int correctionClips() { return played("AmmHmm,That's Wrong.mp3") + played("That's Incorrect.mp3"); }
    // Asks for both halves: the tray sprite back and the moving one gone. A piece shown twice or
    // not at all fails.
    bool inTray(int k) const {
        return scene->trayPieces[k]->isVisible() && !scene->movingPieces[k]->isVisible();
    }
    static std::string picture(const char* family, int id) { return family + std::to_string(id) + ".png"; }

    typename Twin::Scene* scene = nullptr;
};

using Twins = ::testing::Types<Shadows, Shapes>;
// GoogleTest asks this class for each type's name, so results read PuzzleTest/PlayPuzzle instead
// of PuzzleTest/0.
class TwinNames {
public:
    template <class T>
    static std::string GetName(int) {
        return T::name;
    }
};
// Has to come before the first TYPED_TEST, which uses the type list registered here.
TYPED_TEST_SUITE(PuzzleTest, Twins, TwinNames);

TYPED_TEST(PuzzleTest, DealsABoardOfSixWithTheTwinsPiecesAndButtons) {
    auto* scene = this->scene;
    this->expectCreatedAs(TypeParam::name);
    for (int k = 1; k <= 6; ++k) {
        // The object's number, drawn for this slot; the tray, board and moving pictures must all
        // be built from it or the piece would not match its place.
        const int id = scene->selectedObj[k];
        EXPECT_TRUE(this->game.logged("selected_obj" + std::to_string(k) + "=" + std::to_string(id)));
        EXPECT_EQ(scene->trayPieces[k]->getFileName(), this->picture(TypeParam::trayPiece, id));
        EXPECT_EQ(scene->trayPieces[k]->getPosition(), kTray[k]);
        // Both twins use the same family of board pictures; just the tray and moving pieces
        // differ.
        EXPECT_EQ(scene->boardPictures[k]->getFileName(), this->picture("playpuzzle_object", id));
        EXPECT_EQ(scene->boardPictures[k]->getPosition(), kBoard[k]);
        EXPECT_EQ(scene->movingPieces[k]->getFileName(), this->picture(TypeParam::movingPiece, id));
        // A moving piece waits far off the screen until its tray piece is picked up.
        EXPECT_EQ(scene->movingPieces[k]->getPosition(), engine::Vec2(100000, 100000));
        EXPECT_EQ(scene->targetRect[k].origin, engine::Vec2(kBoard[k].x - 50, kBoard[k].y - 50));
        EXPECT_EQ(scene->targetRect[k].size, engine::Size(70, 70));
    }
    EXPECT_EQ(scene->backButton->getPosition(), this->back());
    EXPECT_EQ(scene->resetButton->getPosition(), kReset);
    const auto& children = scene->getChildren();
    const auto at = [&children](const engine::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    // Compares positions in the child list, since the order of building is one of the differences
    // between the twins.
    EXPECT_EQ(at(scene->backButton) < at(scene->resetButton), TypeParam::backBuiltFirst);
    this->game.advance(1.05);
    EXPECT_EQ(this->played(TypeParam::openingClip), 1);
}

TYPED_TEST(PuzzleTest, EveryBoardDealsSixDistinctObjectsOutOf18) {
    auto* scene = this->scene;
    const std::size_t children = scene->getChildrenCount();
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        this->game.tap(onScreen(kReset));
        // Seeds between the tap and the deal. The new board isn't built at the tap itself, so the
        // seed still decides its six objects.
        engine::seedRandom(seed);
        this->game.advance(2.05);
        SCOPED_TRACE(seed);
        std::set<int> ids;
        for (int k = 1; k <= 6; ++k) {
            const int id = scene->selectedObj[k];
            ASSERT_GE(id, 1);
            ASSERT_LE(id, 18);
            ids.insert(id);
            seen.insert(id);
            EXPECT_EQ(scene->trayPieces[k]->getFileName(), this->picture(TypeParam::trayPiece, id));
            EXPECT_EQ(scene->movingPieces[k]->getFileName(), this->picture(TypeParam::movingPiece, id));
        }
        EXPECT_EQ(ids.size(), 6u);
        EXPECT_EQ(scene->pickedCount, 6);
        // The same number of children after each deal shows that the old board was removed in
        // full.
        EXPECT_EQ(scene->getChildrenCount(), children);
    }
    // Forty boards of six must between them use all 18 objects, so none is out of reach of the
    // draw.
    EXPECT_EQ(seen.size(), 18u);
}

TYPED_TEST(PuzzleTest, APieceSnapsInOnItsOwnPlaceWhileTheFingerIsDown) {
    auto* scene = this->scene;
    auto& game = this->game;
    game.touchDown(onScreen(kTray[2]));
    EXPECT_EQ(scene->draggedIndex, 2);
    // Picking up hides the tray sprite and both buttons, so a drag can't end in a reset or a
    // leave.
    EXPECT_FALSE(scene->trayPieces[2]->isVisible());
    EXPECT_FALSE(scene->backButton->isVisible());
    EXPECT_FALSE(scene->resetButton->isVisible());
    EXPECT_EQ(this->played("Tap button.mp3"), 1);
    game.touchMove(onScreen({400, 300}));
    // While moving, the piece is carried 50 above the finger: 300 becomes 350.
    EXPECT_EQ(scene->movingPieces[2]->getPosition(), engine::Vec2(400, 350));
    game.touchMove(onScreen(fingerOver(2)));
    // The finger is still down here. The move alone places the piece and clears the held index,
    // where 0 means none.
    EXPECT_EQ(scene->draggedIndex, 0);
    EXPECT_EQ(scene->placedCount, 1);
    EXPECT_EQ(scene->movingPieces[2]->getPosition(), kBoard[2]);
    EXPECT_EQ(scene->movingPieces[2]->getLocalZOrder(), 2);
    EXPECT_EQ(this->played("Put Sound1.mp3"), 1);
    EXPECT_TRUE(scene->backButton->isVisible());
    game.advance(0.15);
    EXPECT_EQ(this->played("Tool Complete 1.mp3"), 1);
    // Fatal on failure, because the next line reads the first child.
    ASSERT_EQ(scene->particleLayer->getChildrenCount(), 1u);
    EXPECT_EQ(scene->particleLayer->getChildren()[0]->getPosition(), kBoard[2]);
    game.touchUp(onScreen(fingerOver(2)));
    // The piece was placed by the move, so the lift has nothing left to judge.
    EXPECT_EQ(this->correctionClips(), 0);

    // A placed piece is not taken again.
    game.tap(onScreen(kTray[2]));
    EXPECT_EQ(scene->draggedIndex, 0);
}

TYPED_TEST(PuzzleTest, APieceLiftedOnItsOwnPlaceAfterAMoveOutsideIsRight) {
    auto* scene = this->scene;
    // The finger at (492, 224) puts the centre at y 274, 5 below slot 5's rectangle, which starts
    // at 279. The lift at y 249 puts it at 299, inside, and no move comes between, so the lift
    // must test the place by itself.
    const engine::Vec2 outside{fingerOver(5).x, fingerOver(5).y - 25};
    this->game.touchDown(onScreen(kTray[5]));
    this->game.touchMove(onScreen(outside));
    EXPECT_EQ(scene->draggedIndex, 5);
    this->game.touchUp(onScreen(fingerOver(5)));
    EXPECT_EQ(scene->placedCount, 1);
    EXPECT_EQ(scene->movingPieces[5]->getPosition(), kBoard[5]);
    EXPECT_EQ(this->correctionClips(), 0);
}

TYPED_TEST(PuzzleTest, OtherPlacesFilledOnesIncludedAreWrongAndOutsideIsSilent) {
    auto* scene = this->scene;
    this->dragPiece(1, fingerOver(4));
    EXPECT_EQ(this->correctionClips(), 1);
    EXPECT_TRUE(this->inTray(1));
    EXPECT_TRUE(scene->backButton->isVisible());

    this->dragPiece(4, fingerOver(4));
    // Slot 4 is filled now, but it still counts as a wrong place and is corrected like an empty
    // one.
    this->dragPiece(1, fingerOver(4));
    EXPECT_EQ(this->correctionClips(), 2);
    EXPECT_TRUE(this->inTray(1));
    EXPECT_EQ(scene->placedCount, 1);

    // The centre would be at (600, 250), in the gap between slots 5 and 6, so the piece goes back
    // without a clip.
    this->dragPiece(1, {600, 200});
    EXPECT_EQ(this->correctionClips(), 2);
    EXPECT_TRUE(this->inTray(1));

    // A tap that lifts at once shows the piece at the finger for that moment only.
    this->game.touchDown(onScreen(kTray[3]));
    // At touch down the piece sits on the finger's point; the lift of 50 starts with the first
    // move.
    EXPECT_EQ(scene->movingPieces[3]->getPosition(), kTray[3]);
    this->game.touchUp(onScreen(kTray[3]));
    EXPECT_TRUE(this->inTray(3));
    EXPECT_EQ(this->correctionClips(), 2);
}

TYPED_TEST(PuzzleTest, TheSixthPieceCompletesEveryBoardOnce) {
    auto* scene = this->scene;
    this->placeAll();
    EXPECT_EQ(scene->placedCount, 6);
    EXPECT_EQ(this->played("FUll Partical.mp3"), 1);
    this->game.advance(3.0);
    // The bursts of all six pieces and of the finished board must have removed themselves by now.
    EXPECT_EQ(scene->particleLayer->getChildrenCount(), 0u);

    // A new board, and one dealt after a reset in its middle.
    const std::size_t children = scene->getChildrenCount();
    this->tapReset();
    EXPECT_EQ(scene->placedCount, 0);
    this->placeAll();
    EXPECT_EQ(this->played("FUll Partical.mp3"), 2);
    this->tapReset();
    // Leaves one piece placed when the board is reset. If that count survived, the next board
    // would reach six after five pieces.
    this->dragPiece(1, fingerOver(1));
    this->tapReset();
    this->placeAll();
    EXPECT_EQ(this->played("FUll Partical.mp3"), 3);
    this->game.advance(3.0);
    // Three boards later the layer holds as many children as after the first, so nothing piles up
    // from reset to reset.
    EXPECT_EQ(scene->getChildrenCount(), children);
    EXPECT_EQ(scene->particleLayer->getChildrenCount(), 0u);
}

TYPED_TEST(PuzzleTest, TheResetHoldsEveryTapForTwoSeconds) {
    auto* scene = this->scene;
    this->game.tap(onScreen(kReset));
    EXPECT_EQ(this->played("Other button.mp3"), 1);
    // The old board is gone at once, and the new one stands by 0.55 s.
    EXPECT_EQ(scene->trayStrip, nullptr);
    this->game.advance(0.55);
    ASSERT_NE(scene->trayStrip, nullptr);
    // The new pieces can already be seen but not taken: the hold runs for two seconds from the
    // tap, not until the deal.
    this->game.touchDown(onScreen(kTray[1]));
    EXPECT_EQ(scene->draggedIndex, 0);
    this->game.touchUp(onScreen(kTray[1]));
    this->game.tap(onScreen(this->back()));
    EXPECT_EQ(this->played("Other button.mp3"), 1);
    this->game.advance(1.5);
    this->game.touchDown(onScreen(kTray[1]));
    EXPECT_EQ(scene->draggedIndex, 1);
    this->game.touchUp(onScreen(kTray[1]));
}

TYPED_TEST(PuzzleTest, AResetTakingTheHeldPieceEndsItsDrag) {
    auto* scene = this->scene;
    this->game.touchDown(onScreen(kTray[6]));
    this->game.touchMove(onScreen({500, 200}));
    // Called directly, because the reset button is hidden while a piece is held and could not be
    // tapped.
    scene->resetBoard();
    this->game.step();  // the removed piece is released with the frame
    // The finger goes on over slot 6 although its piece no longer exists. The scene must have let
    // go of it, or this would move a released sprite.
    this->game.touchMove(onScreen(fingerOver(6)));
    this->game.touchUp(onScreen(fingerOver(6)));
    EXPECT_EQ(scene->draggedIndex, 0);
    EXPECT_EQ(scene->placedCount, 0);
    EXPECT_EQ(this->played("Put Sound1.mp3"), 0);
    for (int k = 1; k <= 6; ++k) {
        // Cleared pointers let later touches see that there is no piece to move.
        EXPECT_EQ(scene->movingPieces[k], nullptr);
    }
}

TYPED_TEST(PuzzleTest, AnotherFingerOnTheResetIsIgnoredWhileAPieceIsHeld) {
    auto* scene = this->scene;
    this->game.touchDown(onScreen(kTray[6]));
    this->game.touchDown(onScreen(kReset), 1);
    this->game.touchUp(onScreen(kReset), 1);
    EXPECT_EQ(this->played("Other button.mp3"), 0);
    // The first finger's drag goes on undisturbed and ends on its slot.
    this->game.touchMove(onScreen(fingerOver(6)));
    this->game.touchUp(onScreen(fingerOver(6)));
    EXPECT_EQ(scene->placedCount, 1);
}

TYPED_TEST(PuzzleTest, ACancelledDragSendsThePieceHome) {
    auto* scene = this->scene;
    this->game.touchDown(onScreen(kTray[3]));
    this->game.touchMove(onScreen({600, 300}));
    // Cancelled over the piece's own slot, where a lift would have placed it.
    this->game.touchCancel(onScreen(fingerOver(3)));
    EXPECT_TRUE(this->inTray(3));
    EXPECT_EQ(scene->draggedIndex, 0);
    EXPECT_TRUE(scene->resetButton->isVisible());
    EXPECT_EQ(this->correctionClips(), 0);
}

TYPED_TEST(PuzzleTest, TheFingerUpLineFollowsTheTwin) {
    // Drops the lines written while the scene opened, so the counts start from zero.
    this->game.clearLog();
    this->dragPiece(1, fingerOver(4));
    EXPECT_EQ(this->game.countLogged("Vec2(POSX*"), TypeParam::logsWrongDrops ? 1 : 0);
    this->dragPiece(1, {600, 200});
    this->game.tap(onScreen({600, 400}));
    // The drop outside all slots and the tap on an empty spot each log a line in both twins, so
    // the total is 3 for the one that logs wrong drops and 2 for the other.
    EXPECT_EQ(this->game.countLogged("Vec2(POSX*"), TypeParam::logsWrongDrops ? 3 : 2);
}

TYPED_TEST(PuzzleTest, TheBackButtonLeadsToTheTwinsPickerASecondLater) {
    this->game.tap(onScreen(this->back()));
    this->game.tap(onScreen(this->back()));
    EXPECT_EQ(this->played("Other button.mp3"), 1);
    // The tray stays playable meanwhile.
    this->dragPiece(2, fingerOver(2));
    EXPECT_EQ(this->scene->placedCount, 1);
    // The drag has used 0.3 s, so this comes to 1.05 s after the tap, just past the delay.
    this->game.advance(0.75);
    // The template keyword is needed because fadingTo is looked up in a type that depends on the
    // twin; without it the < would be read as less-than.
    EXPECT_NE(this->template fadingTo<typename TypeParam::Picker>(), nullptr);
    EXPECT_EQ(this->stopAlls(), 0);
}

TYPED_TEST(PuzzleTest, TheBackKeyWaitsASecondThenCutsTheSounds) {
    // At 0.9 s after opening the key is refused and, as the missing fade shows, not remembered; at
    // 1.1 s a new press leaves.
    this->game.advance(0.9);
    this->game.back();
    this->game.step();
    EXPECT_EQ(this->fade(), nullptr);
    this->game.advance(0.2);
    this->game.back();
    this->game.step();
    EXPECT_EQ(this->stopAlls(), 1);
    EXPECT_NE(this->template fadingTo<typename TypeParam::Picker>(), nullptr);
}

}  // namespace
