/*
 * Plays the dressing scene with simulated fingers and checks what the child wears, hears and can
 * still touch. The fixture pushes a CupboardView over a bare hub scene, setting Which_character
 * first because the layout depends on it. Worn pieces add to wornCount; a delayed check then sets
 * Isclothonce, the door closes and the scene pops back to the hub with IsPushPop raised. Positions
 * are layer points and go through onScreen before they reach a touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/nodes/Sprite.h"
#include "home/CupboardView.h"
#include "home/HomeStage.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace {

using home::onScreen;

// Inside each piece's drop area (layer points), by piece 1 to 3.
const engine::Vec2 kOnFigure[4] = {{}, {330, 270}, {330, 110}, {330, 35}};
const engine::Vec2 kAway{120, 650};

class Wardrobe : public home::PushedScene {
protected:
    CupboardView* open(int character) {
        Which_character = character;
        scene = push<CupboardView>(CupboardView::createScene());
        return scene;
    }
    // Pieces count from 1 but clothSprite, clothDrag and hangerSprite from 0, so piece 3 is
    // clothSprite[2]. clothHome and clothEnabled are indexed by the piece number itself.
    engine::Vec2 pieceOnScreen(int piece) { return onScreen(scene->clothSprite[piece - 1]->getPosition()); }
    // Down on the piece, one move to the point, up there.
    void dragPiece(int piece, const engine::Vec2& layerTo) {
        // A piece goes on during the move, once the finger is inside its area, so the release
        // comes when the piece is already worn.
        game.touchDown(pieceOnScreen(piece));
        game.step();
        game.touchMove(onScreen(layerTo));
        game.step();
        game.touchUp(onScreen(layerTo));
        game.step();
    }
    float alpha(const char* slot) { return scene->frontSkeleton->getSlotAlpha(slot); }

    CupboardView* scene = nullptr;
};

TEST_F(Wardrobe, TheDoorOpensByItselfAndTheHintShowsTheShirtTheWayToTheFigure) {
    open(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->cupboardDoor->getPosition(), (engine::Vec2{589, 393}));
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.85f);
    EXPECT_EQ(alpha("N_Shirt"), 1.0f);
    EXPECT_EQ(alpha("T_Shirt"), 0.0f);
    EXPECT_EQ(alpha("Character/L_Leg"), 0.0f);

    game.advance(1.1);
    EXPECT_EQ(played("cupboard open.mp3"), 1);
    EXPECT_EQ(played("It's time to Get ready for the School.mp3"), 1);
    game.advance(1.0);
    EXPECT_EQ(scene->cupboardDoor->getPosition(), (engine::Vec2{757, 393}));
    // The hand still waits at its start 2.1 s after opening, so the point has to be read now,
    // before it moves.
    EXPECT_TRUE(scene->clothSprite[0]->getBoundingBox().containsPoint(home::dragHintStart(scene->hintLayer)));
}

TEST_F(Wardrobe, ABoyPutsOnShirtTrousersAndShoesAndGoesBackToTheBedroom) {
    open(2);
    game.advance(2.0);

    dragPiece(1, kOnFigure[1]);
    EXPECT_EQ(scene->wornCount, 1);
    for (const char* on : {"T_Shirt", "L_Slivs", "R_Sliv", "Tie"}) {
        EXPECT_EQ(alpha(on), 1.0f) << on;
    }
    for (const char* off : {"N_Shirt", "N_R_Sliv", "N_L_Sliv"}) {
        EXPECT_EQ(alpha(off), 0.0f) << off;
    }
    EXPECT_FALSE(scene->clothSprite[0]->isVisible());
    EXPECT_FALSE(scene->clothDrag[0]->isVisible());
    EXPECT_EQ(scene->particleLayer->position, (engine::Vec2{335, 262}));

    dragPiece(2, kOnFigure[2]);
    EXPECT_EQ(alpha("Short"), 1.0f);
    EXPECT_EQ(alpha("N_Pent"), 0.0f);
    EXPECT_EQ(alpha("Character/L_Leg_WO_Shoes"), 1.0f);
    // This outlasts the check that runs 1 s after the trousers go on and finds the shoes missing,
    // so the shoes get a check of their own.
    game.advance(1.5);
    EXPECT_EQ(Isclothonce, 0);

    dragPiece(3, kOnFigure[3]);
    for (const char* on : {"Character/L_Leg", "Character/R_Lef"}) {
        EXPECT_EQ(alpha(on), 1.0f) << on;
    }
    EXPECT_EQ(alpha("Character/L_Leg_WO_Shoes"), 0.0f);
    // Which clip plays is left open, so the four counts are added: three pieces must give three
    // praises in total, in whatever mix.
    int praised = 0;
    for (const char* clip : {"Amazing.mp3", "wesome.mp3", "Good Job.mp3", "Great Work.mp3"}) {
        praised += played(clip);
    }
    EXPECT_EQ(praised, 3);

    // Dressed: the check 0.5 s after the shoes.
    game.advance(0.4);
    EXPECT_EQ(Isclothonce, 0);
    game.advance(0.15);
    EXPECT_EQ(Isclothonce, 1);
    EXPECT_EQ(played("He is Ready for the School.mp3"), 1);
    EXPECT_FALSE(IsPushPop);
    // The way back is due about 3 s after the check. At 2.9 s the door has closed again but the
    // scene still runs; 0.15 s later it has popped.
    game.advance(2.9);
    EXPECT_EQ(played("cupboard close.mp3"), 1);
    EXPECT_EQ(scene->cupboardDoor->getPosition(), (engine::Vec2{589, 393}));
    EXPECT_FALSE(hubIsBack());
    game.advance(0.15);
    EXPECT_TRUE(hubIsBack());
    EXPECT_TRUE(IsPushPop);
}

TEST_F(Wardrobe, AGirlWearsTheDressAndTheShoesAndNeverSeesTheTrousers) {
    open(4);
    EXPECT_EQ(scene->clothSprite[0]->getPosition(), (engine::Vec2{545, 440}));
    // A girl's trousers and their hanger keep their places in the arrays but are parked far off
    // the screen, so the shoes remain piece 3 and two worn pieces complete her.
    EXPECT_EQ(scene->clothSprite[1]->getPosition(), (engine::Vec2{100000, 100000}));
    EXPECT_EQ(scene->hangerSprite[1]->getPosition(), (engine::Vec2{100000, 100000}));
    EXPECT_EQ(alpha("Character/T_Shirt_2"), 0.0f);
    game.advance(2.1);
    EXPECT_TRUE(scene->clothSprite[0]->getBoundingBox().containsPoint(home::dragHintStart(scene->hintLayer)));

    dragPiece(1, kOnFigure[1]);
    for (const char* on : {"Character/T_Shirt_2", "Character/L_Slivs", "Character/R_Slivs"}) {
        EXPECT_EQ(alpha(on), 1.0f) << on;
    }
    EXPECT_EQ(alpha("N_Shirt"), 0.0f);
    game.advance(1.1);
    EXPECT_EQ(Isclothonce, 0);
    dragPiece(3, kOnFigure[3]);
    EXPECT_EQ(scene->wornCount, 2);
    game.advance(0.55);
    EXPECT_EQ(Isclothonce, 1);
    EXPECT_EQ(played("she is ready for the school.mp3"), 1);
    game.advance(3.0);
    EXPECT_TRUE(hubIsBack());
    EXPECT_TRUE(IsPushPop);
}

TEST_F(Wardrobe, OnlyTheNextPieceInTheOrderCanBePicked) {
    open(1);
    game.advance(2.0);
    // Nothing is worn yet, so only piece 1 may be picked. draggedCloth holds the number of the
    // held piece, and 0 means none.
    for (int later : {2, 3}) {
        game.touchDown(pieceOnScreen(later));
        game.step();
        EXPECT_EQ(scene->draggedCloth, 0) << later;
        EXPECT_TRUE(scene->clothSprite[later - 1]->isVisible());
        game.touchUp(pieceOnScreen(later));
        game.step();
    }
    dragPiece(1, kOnFigure[1]);
    // The worn shirt is hidden and takes no touch; the trousers are next.
    game.touchDown(onScreen(scene->clothHome[1]));
    game.step();
    EXPECT_EQ(scene->draggedCloth, 0);
    game.touchUp(onScreen(scene->clothHome[1]));
    dragPiece(2, kOnFigure[2]);
    EXPECT_EQ(scene->wornCount, 2);
}

TEST_F(Wardrobe, APieceLetGoOutsideItsAreaGoesHomeAndCountsNothing) {
    open(1);
    game.advance(2.0);
    game.touchDown(pieceOnScreen(1));
    game.step();
    // While a piece is held its cupboard sprite is hidden and the matching clothDrag sprite
    // follows the finger instead; the overlay with the menu button is hidden too.
    EXPECT_FALSE(scene->commonLayer->isVisible());
    EXPECT_FALSE(scene->clothSprite[0]->isVisible());
    game.touchMove(onScreen(kAway));
    game.step();
    EXPECT_EQ(scene->clothDrag[0]->getPosition(), kAway);
    game.touchUp(onScreen(kAway));
    game.step();

    EXPECT_EQ(scene->wornCount, 0);
    EXPECT_EQ(scene->clothEnabled[1], 0);
    EXPECT_TRUE(scene->clothSprite[0]->isVisible());
    EXPECT_EQ(scene->clothSprite[0]->getPosition(), scene->clothHome[1]);
    EXPECT_FALSE(scene->clothDrag[0]->isVisible());
    EXPECT_TRUE(scene->commonLayer->isVisible());
    // Nothing worn yet: the hint comes back.
    game.advance(2.1);
    EXPECT_TRUE(scene->clothSprite[0]->getBoundingBox().containsPoint(home::dragHintStart(scene->hintLayer)));
}

TEST_F(Wardrobe, TheShoesRideAboveTheFingerButGoOnOnlyWhenTheFingerReachesTheFeet) {
    open(1);
    game.advance(2.0);
    dragPiece(1, kOnFigure[1]);
    dragPiece(2, kOnFigure[2]);
    game.touchDown(pieceOnScreen(3));
    game.step();
    game.touchMove(onScreen(330, 60));
    game.step();
    // The shoes are drawn 60 units above the finger, so a finger at y 60 puts them at y 120. That
    // is still too high to wear them; a finger at y 50 puts them on, before the release.
    EXPECT_EQ(scene->clothDrag[2]->getPosition(), (engine::Vec2{330, 120}));
    EXPECT_EQ(scene->wornCount, 2);
    game.touchMove(onScreen(330, 50));
    game.step();
    EXPECT_EQ(scene->wornCount, 3);
    game.touchUp(onScreen(330, 50));
}

TEST_F(Wardrobe, ShoesOnWhileTheTrousersCheckIsPendingCompleteAtThatChecksTime) {
    open(1);
    game.advance(2.0);
    dragPiece(1, kOnFigure[1]);
    game.advance(1.1);
    dragPiece(2, kOnFigure[2]);
    const double trousersOn = game.now();
    dragPiece(3, kOnFigure[3]);
    while (Isclothonce == 0 && game.now() < trousersOn + 2.0) {
        game.step();
    }
    // Shoes normally complete the outfit 0.5 s after they go on. Here the trousers' pending check
    // does it, 1 s after the trousers; the 0.05 allows for the frames before trousersOn was noted.
    EXPECT_NEAR(game.now() - trousersOn, 1.0, 0.05);
    game.advance(4.0);
    EXPECT_EQ(played("He is Ready for the School.mp3"), 1);
    EXPECT_TRUE(hubIsBack());
}

TEST_F(Wardrobe, ACancelledDragPutsThePieceBackAndTheMenuShowsAgain) {
    open(1);
    game.advance(2.0);
    game.touchDown(pieceOnScreen(1));
    game.step();
    game.touchMove(onScreen(kAway));
    game.step();
    game.touchCancel(onScreen(kAway));
    game.step();
    EXPECT_EQ(scene->draggedCloth, 0);
    EXPECT_TRUE(scene->clothSprite[0]->isVisible());
    EXPECT_FALSE(scene->clothDrag[0]->isVisible());
    EXPECT_TRUE(scene->commonLayer->isVisible());
    EXPECT_EQ(scene->wornCount, 0);
}

TEST_F(Wardrobe, ASecondFingerNeitherMovesNorDropsTheHeldPiece) {
    open(1);
    game.advance(2.0);
    game.touchDown(pieceOnScreen(1), 0);
    game.step();
    game.touchMove(onScreen(kAway), 0);
    game.step();
    // The second finger, id 1, goes down, moves and lifts inside piece 1's own area. If the scene
    // followed it, the shirt would go on here; instead the piece stays with finger 0.
    game.touchDown(onScreen(kOnFigure[1]), 1);
    game.touchMove(onScreen(kOnFigure[1]), 1);
    game.touchUp(onScreen(kOnFigure[1]), 1);
    game.step();
    EXPECT_EQ(scene->draggedCloth, 1);
    EXPECT_EQ(scene->wornCount, 0);
    EXPECT_EQ(scene->clothDrag[0]->getPosition(), kAway);
    game.touchMove(onScreen(kOnFigure[1]), 0);
    game.step();
    EXPECT_EQ(scene->wornCount, 1);
    game.touchUp(onScreen(kOnFigure[1]), 0);
}

TEST_F(Wardrobe, TheMenuTappedJustBeforeTheWayBackIsTheOnlyWayOut) {
    open(1);
    game.advance(2.0);
    for (int piece = 1; piece <= 3; ++piece) {
        dragPiece(piece, kOnFigure[piece]);
    }
    while (Isclothonce == 0 && game.now() < 10.0) {
        game.step();
    }
    ASSERT_EQ(Isclothonce, 1);
    // The menu leaves 0.5 s after its tap, through a 1 s fade, while the way back is still pending.
    game.advance(2.2);
    // 2.2 s after the check plus the menu's 0.5 s delay makes 2.7 s, before the way back at about
    // 3 s. The pop would thus fall inside the 1 s fade, and IsPushPop staying false shows that it
    // did not run.
    game.tap(home::kMenuOnScreen);
    game.advance(2.5);
    EXPECT_FALSE(IsPushPop);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

TEST_F(Wardrobe, AnUnknownCharacterDressesAsTheFirstBoy) {
    open(7);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(game.countLogged("Which_character"), 1);
    EXPECT_EQ(scene->clothSprite[0]->getPosition(), (engine::Vec2{564, 560}));
    EXPECT_EQ(alpha("T_Shirt"), 0.0f);
    // The global outlives this test, so a known character is put back for whatever runs next in
    // the process.
    Which_character = 1;
}

}  // namespace
