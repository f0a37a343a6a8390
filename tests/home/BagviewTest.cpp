/*
 * Plays through the packing of the school bag with simulated touches, from the closed bag to the
 * pop back to the hub. A tap opens the bag, then five things are dragged into a rectangular
 * opening; the fifth closes the bag and starts the way out. Packing happens during a move, as soon
 * as the finger enters the opening, and not at the release. The remaining tests cover what may
 * interrupt a drag: a release elsewhere, a cancel, a second finger and the exit question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "home/Bagview.h"
#include "home/HomeStage.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace {

using home::onScreen;

// Both points are in layer coordinates and go through onScreen before use. The opening spans
// roughly x 532 to 819 and y 428 to 540, so the first is well inside and the second well to its
// left.
const engine::Vec2 kInOpening{680, 480};
const engine::Vec2 kAway{150, 500};

// Holds the pushed bag scene and the gestures on it. The helpers read scene, so open() must come
// first, and after the pop the pointer is not used again until the next open().
class SchoolBag : public home::PushedScene {
protected:
    Bagview* open() {
        scene = push<Bagview>(Bagview::createScene());
        return scene;
    }
    void openBag() {
        game.tap(onScreen(scene->bagClose->getPosition()));
        game.step();
    }
    // The second book lies over the first, so the first is touched where the second does not reach.
    engine::Vec2 objectOnScreen(int slot) {
        return onScreen(slot == 1 ? engine::Vec2{240, 195} : scene->objectHome[slot]);
    }
    // Down on the object (screen point), one move per point, up at the last.
    void carry(int slot, const std::vector<engine::Vec2>& screenPoints) {
        // The list must hold at least one point, since the release uses its last one. A step
        // follows each event so that it is handled in a frame of its own.
        game.touchDown(objectOnScreen(slot));
        game.step();
        for (const engine::Vec2& point : screenPoints) {
            game.touchMove(point);
            game.step();
        }
        game.touchUp(screenPoints.back());
        game.step();
    }
    void pack(int slot) { carry(slot, {onScreen(kInOpening)}); }

    Bagview* scene = nullptr;
};

TEST_F(SchoolBag, TheClosedBagOpensAtATapAndOnlyThenTheThingsCanBePicked) {
    open();
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->background->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(scene->backgroundBack->getScaleX(), 1.0f);
    game.advance(1.1);
    EXPECT_EQ(played("It's time to pack the School Bag.mp3"), 1);
    // While the bag is closed the hint's hand points at it; once open, the drag hint starts at the
    // first thing instead.
    EXPECT_TRUE(
        scene->bagClose->getBoundingBox().containsPoint(scene->hintLayer->tapHandSprite->getPosition()));

    // A touch on a thing before the opening leaves pickedObject at 0, which means nothing is held.
    game.tap(objectOnScreen(4));
    game.step();
    EXPECT_EQ(scene->pickedObject, 0);
    EXPECT_TRUE(scene->tableObject[4]->isVisible());

    openBag();
    EXPECT_EQ(played("Bag Open.mp3"), 1);
    EXPECT_FALSE(scene->bagClose->isVisible());
    EXPECT_TRUE(scene->bagUp->isVisible());
    EXPECT_TRUE(scene->bagDown->isVisible());
    EXPECT_TRUE(scene->tableObject[1]->getBoundingBox().containsPoint(home::dragHintStart(scene->hintLayer)));
    // The open bag's picture takes no tap.
    openBag();
    EXPECT_EQ(played("Bag Open.mp3"), 1);
}

TEST_F(SchoolBag, FivePackedThingsCloseTheBagOnceAndTheScenePopsOnce) {
    open();
    openBag();
    for (int slot = 1; slot <= 5; ++slot) {
        pack(slot);
        EXPECT_EQ(scene->packedCount, slot);
        EXPECT_FALSE(scene->tableObject[slot]->isVisible());
        EXPECT_EQ(scene->moveObject[slot]->getLocalZOrder(), 1);
        // The pause is left out after the fifth thing, because the closing is timed from that
        // moment.
        if (slot < 5) {
            game.advance(0.7);
        }
    }
    EXPECT_EQ(played("Put Sound.mp3"), 5);
    // The line comes with the fifth packing, while the bag is still open.
    EXPECT_EQ(played("School Bag is Ready.mp3"), 1);
    EXPECT_EQ(scene->particleLayer->position, (engine::Vec2{666, 423}));
    game.advance(0.6);
    // Let go at (680, 480), the last thing has glided to its resting place and shrunk within 0.6
    // s.
    EXPECT_EQ(scene->moveObject[5]->getPosition(), (engine::Vec2{675, 291}));
    EXPECT_FLOAT_EQ(scene->moveObject[5]->getScale(), 0.6f);

    // Nothing answers now, not even the bag.
    game.tap(onScreen(scene->bagUp->getPosition()));
    game.tap(objectOnScreen(1));
    game.advance(0.45);
    // About 1.05 s after the fifth thing the closed picture is back.
    EXPECT_TRUE(scene->bagClose->isVisible());
    EXPECT_FALSE(scene->bagDown->isVisible());
    // The two spaces belong to the file name; with one the count would be 0.
    EXPECT_EQ(played("Bag  Close.mp3"), 1);
    EXPECT_EQ(played("Bag Open.mp3"), 1);
    // The flag waits for the pop, about 2 s after the fifth thing, and is not set when the bag
    // closes.
    EXPECT_EQ(Is_bagonce, 0);

    game.advance(0.9);
    EXPECT_FALSE(hubIsBack());
    game.advance(0.1);
    EXPECT_TRUE(hubIsBack());
    EXPECT_EQ(Is_bagonce, 1);
    EXPECT_TRUE(IsPushPop);
    // A second pop would take the hub away too, so three more seconds are allowed for one to show.
    game.advance(3.0);
    EXPECT_TRUE(hubIsBack());
    EXPECT_EQ(played("Bag  Close.mp3"), 1);
}

// The opening is a rectangle of the squeezed layer; the child aims at it on the screen.
TEST_F(SchoolBag, EachThingPacksAtTheOpeningsCornersAsSeenOnScreenButNotJustOutside) {
    // Each pair differs by 2.5 in both directions, so the edge is caught between them: the left
    // one lies between x 531.0 and 533.5, the lower one between y 427.0 and 429.5.
    const struct {
        const char* corner;
        engine::Vec2 inside;
        engine::Vec2 outside;
    } corners[] = {
        {"bottom left", {533.5f, 429.5f}, {531.0f, 427.0f}},
        {"bottom right", {817.5f, 429.5f}, {820.0f, 427.0f}},
        {"top left", {533.5f, 538.5f}, {531.0f, 541.0f}},
        {"top right", {817.5f, 538.5f}, {820.0f, 541.0f}},
    };
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.corner);
        open();
        openBag();
        // The same corners serve all five, even the eraser that is drawn above the finger, because
        // the finger's position decides.
        for (int slot = 1; slot <= 5; ++slot) {
            game.touchDown(objectOnScreen(slot));
            game.step();
            game.touchMove(onScreen(corner.outside));
            game.step();
            EXPECT_EQ(scene->packedCount, slot - 1) << slot;
            game.touchMove(onScreen(corner.inside));
            game.step();
            // The count has risen while the finger is still down; the release that follows adds
            // nothing.
            EXPECT_EQ(scene->packedCount, slot) << slot;
            game.touchUp(onScreen(corner.inside));
            game.step();
        }
        // Long enough for the bag to close and the scene to pop, so the next corner starts from
        // the hub with a new bag.
        game.advance(3.0);
        ASSERT_TRUE(hubIsBack());
    }
}

TEST_F(SchoolBag, EachThingNamesItselfOnlyAtItsFirstPickUp) {
    open();
    openBag();
    carry(1, {onScreen(kAway)});
    const unsigned firstBooks = home::lastPlay(game, "Arrange the Books.mp3");
    ASSERT_NE(firstBooks, 0u);
    carry(2, {onScreen(kAway)});
    // Both books use the same sound file, so one pick-up of each makes two plays.
    EXPECT_EQ(played("Arrange the Books.mp3"), 2);
    // The second book's line cut the first.
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{firstBooks});
    // Picking the books up again adds no play, so the count stays at 2.
    carry(1, {onScreen(kAway)});
    carry(2, {onScreen(kAway)});
    EXPECT_EQ(played("Arrange the Books.mp3"), 2);

    // A line that has ended is not stopped again.
    game.audio().finishEffect(home::lastPlay(game, "Arrange the Books.mp3"));
    carry(3, {onScreen(kAway)});
    EXPECT_EQ(played("Eraser.mp3"), 1);
    EXPECT_EQ(stoppedIds().size(), 1u);
}

TEST_F(SchoolBag, TheEraserRidesAboveTheFingerAndPacksWhenTheFingerEntersTheOpening) {
    open();
    openBag();
    game.touchDown(objectOnScreen(3));
    game.step();
    game.touchMove(onScreen(680, 400));
    game.step();
    // The eraser is drawn 50 above the finger: 400 becomes 450. That is already inside the
    // opening, yet it is not packed, since the finger is still below it.
    EXPECT_EQ(scene->moveObject[3]->getPosition(), (engine::Vec2{680, 450}));
    EXPECT_EQ(scene->packedCount, 0);
    // Here the finger itself crosses the lower edge, near 428, and the eraser is packed.
    game.touchMove(onScreen(680, 430));
    game.step();
    EXPECT_EQ(scene->packedCount, 1);
    game.touchUp(onScreen(680, 430));
}

TEST_F(SchoolBag, AThingLetGoBeforeTheOpeningGoesBackAndTheHintReturnsOnlyUntilTheFirstIsPacked) {
    open();
    openBag();
    carry(4, {onScreen(kAway)});
    EXPECT_TRUE(scene->tableObject[4]->isVisible());
    EXPECT_EQ(scene->tableObject[4]->getPosition(), scene->objectHome[4]);
    EXPECT_FALSE(scene->moveObject[4]->isVisible());
    EXPECT_TRUE(scene->commonLayer->isVisible());
    // One running action, and not two, is expected on the thing that went back.
    EXPECT_EQ(scene->tableObject[4]->getNumberOfRunningActions(), 1u);
    game.advance(0.6);
    EXPECT_TRUE(scene->hintLayer->handSprite->isVisible());
    EXPECT_EQ(scene->hintLayer->handSprite->getOpacity(), 255);

    pack(4);
    // A touch on an empty spot gives the hint another occasion to return; with one thing packed it
    // must stay hidden.
    game.tap(onScreen(kAway));
    game.advance(1.0);
    EXPECT_EQ(scene->hintLayer->handSprite->getOpacity(), 0);
}

TEST_F(SchoolBag, ACancelledDragPutsTheThingBackAndTheMenuShowsAgain) {
    open();
    openBag();
    game.touchDown(objectOnScreen(5));
    game.step();
    EXPECT_FALSE(scene->commonLayer->isVisible());
    game.touchMove(onScreen(kAway));
    game.step();
    // The cancel is reported inside the opening on purpose: it must put the thing back and not
    // count as packing.
    game.touchCancel(onScreen(kInOpening));
    game.step();
    EXPECT_EQ(scene->pickedObject, 0);
    EXPECT_EQ(scene->packedCount, 0);
    EXPECT_TRUE(scene->tableObject[5]->isVisible());
    EXPECT_TRUE(scene->commonLayer->isVisible());
}

TEST_F(SchoolBag, ASecondFingerCannotPackTheHeldThing) {
    open();
    openBag();
    game.touchDown(objectOnScreen(1), 0);
    game.step();
    // Finger 1 makes the whole gesture through the opening while finger 0 holds the book still, so
    // a handler that ignored the finger's id would pack it.
    game.touchDown(onScreen(kInOpening), 1);
    game.touchMove(onScreen(kInOpening), 1);
    game.touchUp(onScreen(kInOpening), 1);
    game.step();
    EXPECT_EQ(scene->pickedObject, 1);
    EXPECT_EQ(scene->packedCount, 0);
    game.touchUp(objectOnScreen(1), 0);
}

TEST_F(SchoolBag, WhileTheExitQuestionIsOpenNothingIsPickedUp) {
    open();
    openBag();
    game.advance(1.0);
    game.back();
    game.step();
    ASSERT_NE(scene->getChildByTag(555), nullptr);
    game.touchDown(objectOnScreen(2));
    game.step();
    EXPECT_EQ(scene->pickedObject, 0);
    game.touchUp(objectOnScreen(2));
    // The same key closes the question again, and the menu button comes back with it.
    game.back();
    game.step();
    EXPECT_EQ(scene->getChildByTag(555), nullptr);
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
}

}  // namespace
