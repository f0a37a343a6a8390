/*
 * Checks the close-up in which the child eats the chosen snack. Touching the snack on the plate
 * swaps it for a bite that follows the finger; bringing the bite to the mouth eats it at once, and
 * lifting or cancelling earlier puts the snack back. Which_foodSelect decides the pictures when
 * the scene is built, and Is_canteenEatDone reports the meal to whatever lies below. After eating,
 * the scene plays its reaction and pops by itself.
 */
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "school/CanteenEatView.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "skeleton/SkeletonNode.h"

namespace {

const engine::Vec2 kSnack = narrow(540, 283);
// The bite hangs 50 above the finger with its anchor low: from here its box holds the child's mouth.
const engine::Vec2 kNearTheMouth = narrow(541, 330);

class CanteenEatViewTest : public SchoolStage {
protected:
    // Both globals have to be set before the push, because the scene picks its figure and snack
    // pictures while it is built.
    CanteenEatView* enter(int snack = 2, int character = 1) {
        Which_character = character;
        Which_foodSelect = snack;
        closeUp = push<CanteenEatView>();
        return closeUp;
    }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }
    std::string current(int track) {
        const skeleton::TrackEntry* entry = closeUp->player->getCurrent(track);
        // An empty track gives an empty name, so a comparison fails cleanly instead of reading
        // through a null entry.
        return entry == nullptr ? "" : entry->getAnimationName();
    }
    /// Takes the bite from the plate and brings it up to the mouth.
    void eat() {
        game.touchDown(kSnack);
        game.step();
        game.touchMove(kNearTheMouth);
        game.step();
    }

    CanteenEatView* closeUp = nullptr;
};

TEST_F(CanteenEatViewTest, TheChosenSnackWaitsOnThePlateWithItsBiteParked) {
    ASSERT_NE(enter(2), nullptr);
    EXPECT_TRUE(sentScreen("CanteenEatView"));
    EXPECT_FLOAT_EQ(closeUp->getScaleX(), 0.85f);
    EXPECT_EQ(closeUp->plate->getPosition(), (engine::Vec2{538, 282}));
    EXPECT_EQ(closeUp->snackOnPlate->getFileName(), "Canteenview_onplate2.png");
    EXPECT_EQ(closeUp->snackOnPlate->getPosition(), (engine::Vec2{540, 283}));
    EXPECT_EQ(closeUp->bite->getFileName(), "Canteenmovefood2.png");
    // Parked far outside the screen until a drag begins, while the snack picture on the plate
    // stands in for it.
    EXPECT_EQ(closeUp->bite->getPosition(), (engine::Vec2{100000, 100000}));
    EXPECT_EQ(closeUp->bite->getAnchorPoint(), (engine::Vec2{0.5f, 0.1f}));
    EXPECT_EQ(closeUp->player->getPosition(), (engine::Vec2{567, -25}));
    EXPECT_FLOAT_EQ(closeUp->player->getScale(), 0.85f);
    // The drag hint starts on the plate, where the snack can be taken.
    game.advance(0.55);
    const engine::Vec2 hand = closeUp->hintLayer->handSprite->getPosition();
    EXPECT_NEAR(hand.x, 575, 1);
    EXPECT_LT(hand.y, 300);
    // The hand is drawn 50 to the right of the point it shows, so a hand at x 575 points at 525,
    // which must lie on the snack.
    EXPECT_TRUE(closeUp->snackOnPlate->getBoundingBox().containsPoint({hand.x - 50, hand.y}));
}

TEST_F(CanteenEatViewTest, OnlyTheSnackOnThePlateStartsADrag) {
    enter();
    // The second point is where the bite is parked: touching the bite itself must not start a
    // drag.
    for (const engine::Vec2& point : {narrow(800, 600), engine::Vec2{100000, 100000}}) {
        game.tap(point);
        game.step();
    }
    EXPECT_FALSE(closeUp->dragging);
    EXPECT_EQ(played("Tap button.mp3"), 0);
    EXPECT_TRUE(closeUp->snackOnPlate->isVisible());
}

TEST_F(CanteenEatViewTest, ABiteLiftedShortOfTheMouthGoesBackOnThePlate) {
    enter();
    game.advance(1.0);
    game.touchDown(kSnack);
    game.step();
    EXPECT_TRUE(closeUp->dragging);
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(closeUp->commonLayer->isVisible());
    EXPECT_FALSE(closeUp->snackOnPlate->isVisible());
    // On the touch the bite appears exactly where the snack lay, without the 50 offset. That comes
    // in with the first move: y 250 + 50 = 300.
    EXPECT_EQ(closeUp->bite->getPosition(), (engine::Vec2{540, 283}));
    game.touchMove(narrow(400, 250));
    game.step();
    EXPECT_EQ(closeUp->bite->getPosition(), (engine::Vec2{400, 300}));
    game.touchUp(narrow(400, 250));
    game.step();
    EXPECT_FALSE(closeUp->dragging);
    EXPECT_TRUE(closeUp->commonLayer->isVisible());
    EXPECT_TRUE(closeUp->snackOnPlate->isVisible());
    EXPECT_FALSE(closeUp->bite->isVisible());
    EXPECT_EQ(Is_canteenEatDone, 0);

    // A touch the system cancels ends the same way.
    game.touchDown(kSnack);
    game.step();
    game.touchCancel(narrow(450, 260));
    game.step();
    EXPECT_FALSE(closeUp->dragging);
    EXPECT_TRUE(closeUp->snackOnPlate->isVisible());
    EXPECT_TRUE(closeUp->commonLayer->isVisible());
}

TEST_F(CanteenEatViewTest, TheBiteAtTheMouthIsEatenAndTheCloseUpPops) {
    enter();
    game.advance(1.0);
    eat();
    // The flag is set as soon as the bite reaches the mouth, before the animation ends, and the
    // drag is over although the finger is still down.
    EXPECT_EQ(Is_canteenEatDone, 1);
    EXPECT_FALSE(closeUp->dragging);
    EXPECT_TRUE(closeUp->commonLayer->isVisible());
    EXPECT_TRUE(closeUp->bite->getBoundingBox().containsPoint(closeUp->mouthPoint));
    EXPECT_EQ(current(1), "Eating");
    // The laugh is queued behind the eating on the same track, so it follows without another
    // trigger.
    EXPECT_EQ(closeUp->player->getCurrent(1)->getNext()->getAnimationName(), "Laugh");
    EXPECT_FALSE(inputOn());
    game.advance(0.55);
    EXPECT_FLOAT_EQ(closeUp->bite->getScale(), 0.0f);
    EXPECT_EQ(closeUp->bite->getPosition(), (engine::Vec2{542, 412}));
    bool crumbs = false;
    // The crumbs are found by kind and layer: a particle system at z order 10 among the scene's
    // children.
    for (engine::Node* child : closeUp->getChildren()) {
        crumbs = crumbs ||
                 (dynamic_cast<engine::ParticleSystem*>(child) != nullptr && child->getLocalZOrder() == 10);
    }
    EXPECT_TRUE(crumbs);
    game.advance(2.0);
    EXPECT_TRUE(inputOn());
    // One of two voice lines is picked. The sum covers either choice and fails if both or neither
    // played.
    EXPECT_EQ(played("Ammm,Yummy.mp3") + played("Delicious.mp3"), 1);
    // About 2.5 s after the bite the close-up still runs; by about 4 s it has popped.
    EXPECT_EQ(game.runningLayer<CanteenEatView>(), closeUp);
    game.advance(1.5);
    EXPECT_EQ(game.runningScene(), below);
}

TEST_F(CanteenEatViewTest, TheEatenSnackTakesNoTouchAgain) {
    enter();
    eat();
    game.touchUp(kNearTheMouth);
    game.advance(1.2);
    // Input must be on again for this test to mean anything: the touch below has to be refused
    // because the snack is gone, not because input is off.
    ASSERT_TRUE(inputOn());
    game.touchDown(kSnack);
    game.step();
    game.touchUp(kSnack);
    game.step();
    EXPECT_FALSE(closeUp->dragging);
    EXPECT_FALSE(closeUp->snackOnPlate->isVisible());
    EXPECT_FLOAT_EQ(closeUp->bite->getScale(), 0.0f);
    // The single sound is the one from picking the snack up in eat().
    EXPECT_EQ(played("Tap button.mp3"), 1);
}

TEST_F(CanteenEatViewTest, ASecondFingerDoesNotMoveTheBite) {
    enter();
    game.touchDown(kSnack, 0);
    game.step();
    // Finger 0 holds the bite at the plate, so neither the moves nor the release of finger 1 may
    // shift it or end the drag.
    game.touchDown(narrow(300, 200), 1);
    game.touchMove(narrow(320, 220), 1);
    game.step();
    EXPECT_EQ(closeUp->bite->getPosition(), (engine::Vec2{540, 283}));
    game.touchUp(narrow(320, 220), 1);
    game.step();
    EXPECT_TRUE(closeUp->dragging);
    game.touchMove(kNearTheMouth, 0);
    game.step();
    EXPECT_EQ(Is_canteenEatDone, 1);
}

TEST_F(CanteenEatViewTest, NoSnackChosenShowsNoSnack) {
    // Snack 0 means nothing was chosen. The scene builds neither picture and logs it once, so both
    // pointers are null and a touch on the plate has to cope with that.
    enter(0);
    EXPECT_EQ(closeUp->snackOnPlate, nullptr);
    EXPECT_EQ(closeUp->bite, nullptr);
    EXPECT_EQ(game.countLogged("no snack 0"), 1);
    game.tap(kSnack);
    game.step();
    EXPECT_FALSE(closeUp->dragging);
}

}  // namespace
