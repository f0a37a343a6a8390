/*
 * Checks the canteen counter, where tapping the board opens a menu book, tapping a snack stamps
 * it, and closing the book makes the chef hand the snack over and the counter pop. Closing without
 * a choice just returns to the counter. The choice travels through the globals Which_foodSelect
 * and Is_DishDone. The first fixture pushes the counter over a plain scene; the second reaches it
 * through the real hall, to check that both the hall and the close-up pick up the choice and that
 * leaving resets it.
 */
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "school/CanteenCornerview.h"
#include "school/CanteenEatView.h"
#include "school/Canteenview.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "shell/Mainscreen.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Touch points are written in the layer's own coordinates; narrow() converts them to where the
// narrowed layer (x scale 0.85) shows them.
const engine::Vec2 kBoard = narrow(357, 219);
const engine::Vec2 kClose = narrow(969, 715);
const engine::Vec2 kMenu = narrow(-33, 716);
const engine::Vec2 kNo = narrow(644, 319);
const engine::Vec2 kYes = narrow(359, 319);
// Entry 0 is a filler, so the index is the snack number, 1 to 4. The slot names below follow the
// same numbering.
const engine::Vec2 kSnacks[5] = {{}, narrow(600, 584), narrow(600, 461), narrow(604, 337), narrow(602, 208)};
const char* const kPlateSlots[5] = {"", "2_2", "3", "4", "5"};

class CanteenCornerviewTest : public SchoolStage {
protected:
    // Each call pushes a fresh counter, with the character set first because the figure is chosen
    // while the scene is built. Pointers from an earlier call must not be used afterwards.
    CanteenCornerview* enter(int character = 1) {
        Which_character = character;
        counter = push<CanteenCornerview>();
        return counter;
    }
    void openBook() {
        game.tap(kBoard);
        // The book is looked for one frame after the tap. A failed assertion returns from this
        // helper, not from the test.
        game.step();
        ASSERT_NE(counter->menuLayer, nullptr);
    }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }
    // Builds a throwaway figure to get at the skeleton data for a name. The tests compare
    // pointers, so they rely on figures of the same name sharing one data object.
    const skeleton::SkeletonData* dataOf(const std::string& name) {
        return createChild(engine::Node::create(), name, 1.0f, {}, 0)->getData();
    }

    CanteenCornerview* counter = nullptr;
};

TEST_F(CanteenCornerviewTest, TheChefWaitsBehindTheCounterWithTheMenuBoard) {
    // Two back views serve four characters: 1 and 3 share one, 2 and 4 the other, and the hair and
    // dress slots tell the pairs apart. The bag stays hidden for all four.
    const struct {
        int character;
        const char* back;
        bool hair;
    } cases[] = {{1, "Back_Charcter", false},
                 {2, "Back_Charcter_2", false},
                 {3, "Back_Charcter", true},
                 {4, "Back_Charcter_2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        ASSERT_NE(enter(c.character), nullptr);
        EXPECT_EQ(counter->player->getData(), dataOf(c.back));
        EXPECT_FLOAT_EQ(counter->player->getSlotAlpha("Girl_Hair"), c.hair ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(counter->player->getSlotAlpha("Girl_Dress"), c.hair ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(counter->player->getSlotAlpha("Bag"), 0.0f);
    }
    EXPECT_EQ(game.audio().calls().front().kind, engine::AudioCallKind::StopAllEffects);
    EXPECT_FLOAT_EQ(counter->getScaleX(), 0.85f);
    EXPECT_EQ(counter->glasses[9]->getPosition(), (engine::Vec2{845, 467}));
    EXPECT_EQ(counter->glasses[10]->getPosition(), (engine::Vec2{849, 467}));
    EXPECT_EQ(counter->glasses[11]->getPosition(), (engine::Vec2{898, 467}));
    EXPECT_EQ(counter->objects[2]->getPosition(), (engine::Vec2{55, 437}));
    EXPECT_EQ(counter->jars[1]->getPosition(), (engine::Vec2{760, 345}));
    EXPECT_EQ(counter->chef->getPosition(), (engine::Vec2{436, 35}));
    EXPECT_FLOAT_EQ(counter->chef->getScaleX(), 0.75f);
    EXPECT_EQ(counter->player->getPosition(), (engine::Vec2{202, -150}));
    runUntil(0.55);
    EXPECT_TRUE(counter->hintLayer->tapHandSprite->isVisible());
    expectHintOn(counter->hintLayer, counter->menuBoard);
}

TEST_F(CanteenCornerviewTest, TheBookClosedWithoutAChoiceHandsNothingOver) {
    enter();
    openBook();
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(played("Choose your favorite snacks.mp3"), 1);
    EXPECT_FALSE(counter->commonLayer->menuButton->isVisible());
    EXPECT_EQ(counter->menuLayer->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(counter->menuBackdrop->getScaleX(), 1.3f);
    // The stamp waits above the page at y 1000 and comes down to 485 when a snack is chosen.
    EXPECT_EQ(counter->stamp->getPosition(), (engine::Vec2{739, 1000}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(counter->okStamps[i]->isVisible()) << i;
    }
    game.advance(0.55);
    // The hint may point at any of the four snacks, so it is enough that one of their boxes holds
    // the hand.
    bool onASnack = false;
    for (int i = 1; i <= 4; ++i) {
        onASnack = onASnack || counter->snacks[i]->getBoundingBox().containsPoint(
                                   counter->hintLayer->tapHandSprite->getPosition());
    }
    EXPECT_TRUE(onASnack);

    game.tap(kClose);
    game.step();
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(counter->getChildByTag(CanteenCornerview::kMenuTag), nullptr);
    EXPECT_EQ(Is_DishDone, 0);
    // The hint returns to the board well before the menu button does: at 0.75 s the button is
    // still hidden, and about 3 s after closing it shows.
    game.advance(0.75);
    expectHintOn(counter->hintLayer, counter->menuBoard);
    EXPECT_FALSE(counter->commonLayer->menuButton->isVisible());
    game.advance(2.3);
    EXPECT_TRUE(counter->commonLayer->menuButton->isVisible());
    // Two more seconds without a handing over show that no pop was left scheduled; the board then
    // opens the book again.
    game.advance(2.0);
    EXPECT_TRUE(runs<CanteenCornerview>());
    openBook();
}

TEST_F(CanteenCornerviewTest, AStampMarksTheChoiceAndALaterChoiceReplacesIt) {
    enter();
    openBook();
    game.tap(kSnacks[2]);
    const double chosen = game.now();
    game.step();
    EXPECT_EQ(Is_DishDone, 1);
    EXPECT_EQ(Which_foodSelect, 2);
    EXPECT_FALSE(inputOn());
    // The stamp's course after the tap: down on the page by 0.7 s, the mark visible by 1.25 s, the
    // stamp back up by 1.95 s with the close button moving to draw attention. Input is on again by
    // 3.05 s, and a tap before that would be lost.
    game.advance(0.7);
    EXPECT_EQ(counter->stamp->getPosition(), (engine::Vec2{739, 485}));
    game.advance(0.55);
    EXPECT_TRUE(counter->okStamps[2]->isVisible());
    EXPECT_EQ(playedSince("stamp.mp3", chosen + 0.75), 1);
    game.advance(0.7);
    EXPECT_EQ(counter->stamp->getPosition(), (engine::Vec2{739, 1000}));
    EXPECT_GT(counter->closeButton->getNumberOfRunningActions(), 0u);
    game.advance(1.1);
    EXPECT_TRUE(inputOn());

    // A second choice takes the same course, and the old mark must go so that a single snack looks
    // chosen.
    game.tap(kSnacks[4]);
    game.advance(1.3);
    EXPECT_EQ(Which_foodSelect, 4);
    EXPECT_FALSE(counter->okStamps[2]->isVisible());
    EXPECT_TRUE(counter->okStamps[4]->isVisible());
}

TEST_F(CanteenCornerviewTest, TheChefHandsOverTheChosenSnackAndTheCounterPops) {
    for (int snack = 1; snack <= 4; ++snack) {
        SCOPED_TRACE(snack);
        enter();
        openBook();
        game.tap(kSnacks[snack]);
        // Waits out the stamp, which keeps input off for about 3 s; the close tap would not get
        // through earlier.
        game.advance(3.1);
        game.tap(kClose);
        game.step();
        EXPECT_FLOAT_EQ(counter->menuBoard->getScale(), 0.0f);
        game.advance(0.15);
        EXPECT_EQ(counter->chef->getCurrent(1)->getAnimationName(), "Give_Plate");
        // Exactly one plate slot may show. For snack 3 that is slot "4", with "2_2", "3" and "5"
        // at alpha 0.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_FLOAT_EQ(counter->chef->getSlotAlpha(kPlateSlots[i]), i == snack ? 1.0f : 0.0f) << i;
        }
        EXPECT_TRUE(runs<CanteenCornerview>());
        game.advance(2.0);
        // The pop uncovers the scene the counter was pushed over, so the next pass starts from the
        // same stack.
        EXPECT_EQ(game.runningScene(), below);
    }
}

TEST_F(CanteenCornerviewTest, TheBackKeyClosesTheBookSilentlyAndNoShowsTheMenuAgain) {
    enter();
    game.advance(1.0);
    openBook();
    // With the book open the key closes the book and nothing more: no button sound and no exit
    // question. The next press, with the book gone, brings up the question.
    game.back();
    game.step();
    EXPECT_EQ(counter->getChildByTag(CanteenCornerview::kMenuTag), nullptr);
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(counter->getChildByTag(kExitQuestionTag), nullptr);

    game.back();
    game.step();
    ASSERT_NE(counter->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(exit_popup5, counter->getChildByTag(kExitQuestionTag));
    // Hidden by hand, so that the visible button further down can be put down to the "No" answer.
    counter->commonLayer->menuButton->setVisible(false);
    game.tap(kNo);
    game.step();
    EXPECT_EQ(counter->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(counter->commonLayer->menuButton->isVisible());

    // With a snack chosen, the key starts the handing over.
    openBook();
    game.tap(kSnacks[1]);
    game.advance(3.1);
    game.back();
    game.advance(0.15);
    EXPECT_EQ(counter->chef->getCurrent(1)->getAnimationName(), "Give_Plate");
}

// The counter over the real hall: what the child chooses is what the hall and the close-up show, and
// leaving from the counter leaves no hall behind.
class CanteenMealTest : public SchoolStage {
protected:
    // The hall walks the child in and pushes the counter itself shortly after 6 s, so the counter
    // is fetched from the running scene instead of being created here.
    void toTheCounter() {
        open<Canteenview>();
        runUntil(6.2);
        counter = game.runningLayer<CanteenCornerview>();
        ASSERT_NE(counter, nullptr);
    }
    // The full way through the book: board, one frame for it to open, snack, 3.1 s for the stamp,
    // close. On return the handing over is about to begin.
    void choose(int snack) {
        game.tap(kBoard);
        game.step();
        game.tap(kSnacks[snack]);
        game.advance(3.1);
        game.tap(kClose);
        game.step();
    }

    CanteenCornerview* counter = nullptr;
};

TEST_F(CanteenMealTest, TheChosenSnackIsOnThePlateTheTrayAndInTheCloseUp) {
    // The chef and the child at the tray name the first snack differently: "2_2" on the plate, "2"
    // on the tray. The other three names agree.
    const char* const traySlots[5] = {"", "2", "3", "4", "5"};
    for (int snack = 1; snack <= 4; ++snack) {
        SCOPED_TRACE(snack);
        toTheCounter();
        choose(snack);
        game.advance(0.15);
        EXPECT_FLOAT_EQ(counter->chef->getSlotAlpha(kPlateSlots[snack]), 1.0f);
        // The counter is gone about 2 s after the book closes, and within the next 4 s the hall
        // carries the tray to the table and opens the close-up.
        game.advance(2.1);
        Canteenview* hall = game.runningLayer<Canteenview>();
        ASSERT_NE(hall, nullptr);
        EXPECT_FLOAT_EQ(hall->walkingPlayer->getSlotAlpha(traySlots[snack]), 1.0f);
        EXPECT_EQ(hall->snackOnPlate->getFileName(), "Canteenview_onplate" + std::to_string(snack) + ".png");
        game.advance(4.0);
        CanteenEatView* closeUp = game.runningLayer<CanteenEatView>();
        ASSERT_NE(closeUp, nullptr);
        EXPECT_EQ(closeUp->snackOnPlate->getFileName(),
                  "Canteenview_onplate" + std::to_string(snack) + ".png");
        EXPECT_EQ(closeUp->bite->getFileName(), "Canteenmovefood" + std::to_string(snack) + ".png");
    }
}

TEST_F(CanteenMealTest, LeavingFromTheCounterLeavesNoHallBehind) {
    const struct {
        const char* way;
        bool afterAChoice;
    } cases[] = {{"menu before the book", false}, {"\"Yes\" while the chef hands over", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        toTheCounter();
        game.advance(1.2);
        if (c.afterAChoice) {
            choose(3);
            // Confirms that a choice is pending when the player leaves. Otherwise the zeros
            // checked after leaving would not show a reset.
            ASSERT_EQ(Is_DishDone, 1);
            game.back();
            game.step();
            ASSERT_NE(counter->getChildByTag(kExitQuestionTag), nullptr);
            game.tap(kYes);
        } else {
            game.tap(kMenu);
        }
        game.advance(2.2);
        ASSERT_TRUE(runs<CharacterSelection>());
        EXPECT_EQ(Is_DishDone, 0);
        EXPECT_EQ(Is_canteenEatDone, 0);
        EXPECT_EQ(Which_foodSelect, 0);
        // Forgets the screens reported so far, so the last two checks speak about the time after
        // leaving.
        game.host().clear();
        game.advance(1.0);
        game.back();
        game.advance(2.5);
        EXPECT_TRUE(runs<Mainscreen>());
        // Long enough for a hall left running to open its next scene or report itself. The main
        // screen still has to be the one running.
        game.advance(5.0);
        EXPECT_TRUE(runs<Mainscreen>());
        EXPECT_FALSE(sentScreen("Canteenview"));
        EXPECT_FALSE(sentScreen("CanteenEatView"));
    }
}

}  // namespace
