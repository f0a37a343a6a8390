/*
 * Checks the canteen hall, which links the other canteen scenes. The child walks in and the
 * counter is pushed; after the counter the tray goes to the table and the close-up is pushed;
 * after the close-up the child walks out to the playground. The hall learns what happened from
 * Is_DishDone and Is_canteenEatDone, which it reads when it runs again after a pop and clears at
 * once. The tests play the counter's and the close-up's part by setting these globals themselves,
 * so each stage of the hall can be checked alone.
 */
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "playground/PlayGround_Main.h"
#include "school/CanteenCornerview.h"
#include "school/CanteenEatView.h"
#include "school/Canteenview.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "skeleton/SkeletonNode.h"

namespace {

const engine::Vec2 kMenu = narrow(-33, 716);

class CanteenviewTest : public SchoolStage {
protected:
    Canteenview* enter(int character = 1) {
        Which_character = character;
        hall = open<Canteenview>();
        return hall;
    }
    /// As the counter leaves it: a snack chosen, the counter popped.
    void counterDone(int snack) {
        ASSERT_TRUE(runs<CanteenCornerview>());
        Which_foodSelect = snack;
        Is_DishDone = 1;
        popToTheHall();
    }
    /// As the close-up leaves it: the snack eaten, the close-up popped.
    void closeUpDone() {
        ASSERT_TRUE(runs<CanteenEatView>());
        Is_canteenEatDone = 1;
        popToTheHall();
    }
    /// The pop takes effect at the next frame, and the hall runs its watch in the frame after.
    void popToTheHall() {
        game.director()->popScene();
        // One frame for the pop and one for the hall to act on the flag. With a single step the
        // checks would look too early.
        game.step(2);
    }
    // Lists the animation now playing on track 1 and those waiting behind it, in playing order. An
    // idle track gives an empty list.
    static std::vector<std::string> queue(skeleton::SkeletonNode* body) {
        std::vector<std::string> names;
        for (const skeleton::TrackEntry* entry = body->getCurrent(1); entry != nullptr;
             entry = entry->getNext()) {
            names.push_back(entry->getAnimationName());
        }
        return names;
    }

    Canteenview* hall = nullptr;
};

TEST_F(CanteenviewTest, TheChildWalksUpToTheCounterOfAReadyHall) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(sentScreen("Canteenview"));
    EXPECT_FLOAT_EQ(hall->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(hall->background->getScaleX(), 1.2f);
    EXPECT_EQ(hall->jars[1]->getPosition(), (engine::Vec2{1022, 291}));
    EXPECT_EQ(hall->jars[6]->getPosition(), (engine::Vec2{882, 642}));
    EXPECT_EQ(hall->glasses[1]->getPosition(), (engine::Vec2{1025, 418}));
    EXPECT_EQ(hall->glasses[8]->getPosition(), (engine::Vec2{1116, 369}));
    EXPECT_EQ(hall->chef->getPosition(), (engine::Vec2{902, 136}));
    EXPECT_FLOAT_EQ(hall->chef->getSlotAlpha("dish"), 0.0f);
    EXPECT_FLOAT_EQ(hall->pupils->getScaleX(), -0.95f);
    EXPECT_EQ(hall->pupils->getPosition(), (engine::Vec2{973, -85}));
    EXPECT_EQ(hall->walkingPlayer->getPosition(), (engine::Vec2{-100, 10}));
    EXPECT_FLOAT_EQ(hall->walkingPlayer->getSlotAlpha("bag"), 0.0f);
    EXPECT_EQ(hall->seatedPlayer->getOpacity(), 0);
    EXPECT_FLOAT_EQ(hall->seatedPlayer->getSlotAlpha("Bag"), 0.0f);
    EXPECT_FALSE(hall->plate->isVisible());
    EXPECT_FLOAT_EQ(hall->plate->getScale(), 0.5f);

    runUntil(1.05);
    EXPECT_EQ(played("It's time for Snacks.mp3"), 1);
    // The footsteps keep the back key busy: the exit question cannot open in the hall.
    runUntil(2.0);
    game.back();
    game.step();
    EXPECT_EQ(hall->getChildByTag(kExitQuestionTag), nullptr);
    // The walk ends at (700, 162) by 6.05 s and the counter opens before 6.15 s, so the other
    // tests run to 6.2 s to find it open.
    runUntil(6.05);
    EXPECT_EQ(hall->walkingPlayer->getPosition(), (engine::Vec2{700, 162}));
    EXPECT_TRUE(runs<Canteenview>());
    runUntil(6.15);
    EXPECT_TRUE(runs<CanteenCornerview>());
}

TEST_F(CanteenviewTest, TheTrayCarriesTheChosenSnackToTheTableOnce) {
    const char* const traySlots[5] = {"", "2", "3", "4", "5"};
    for (int snack = 1; snack <= 4; ++snack) {
        SCOPED_TRACE(snack);
        enter();
        runUntil(6.2);
        counterDone(snack);
        // Cleared in the frame that acted on it; left set, the hall would carry the tray again
        // when it next runs.
        EXPECT_EQ(Is_DishDone, 0);
        // The negative scale turns the child round to walk back towards the table.
        EXPECT_FLOAT_EQ(hall->walkingPlayer->getScaleX(), -0.52f);
        EXPECT_EQ(hall->walkingPlayer->getLocalZOrder(), 3);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_FLOAT_EQ(hall->walkingPlayer->getSlotAlpha(traySlots[i]), i == snack ? 1.0f : 0.0f) << i;
        }
        ASSERT_NE(hall->snackOnPlate, nullptr);
        EXPECT_EQ(hall->snackOnPlate->getFileName(), "Canteenview_onplate" + std::to_string(snack) + ".png");
        // The snack's picture exists from the start of the walk but stays hidden until the tray
        // arrives, when it appears along with the plate.
        EXPECT_FALSE(hall->snackOnPlate->isVisible());
        const double carried = game.now();

        game.advance(3.0);
        EXPECT_EQ(hall->walkingPlayer->getPosition(), (engine::Vec2{444, 37}));
        // Two figures play the one child: on arrival the walking one goes transparent and the
        // seated one opaque.
        EXPECT_EQ(hall->walkingPlayer->getOpacity(), 0);
        EXPECT_EQ(hall->seatedPlayer->getOpacity(), 255);
        EXPECT_TRUE(hall->plate->isVisible());
        EXPECT_TRUE(hall->snackOnPlate->isVisible());
        // (The walk-in's last footstep, held under the counter, plays 0.3 s after the pop.)
        EXPECT_EQ(playedSince("Boy 1_Walk_Step_2.mp3", carried + 0.5), 2);
        game.advance(1.0);
        EXPECT_TRUE(runs<CanteenEatView>());
        // Acted on and cleared in the same frame, the tray was carried once: four footsteps, not eight.
        game.director()->popScene();
        game.advance(2.0);
        EXPECT_EQ(playedSince("Boy 1_Walk_Step_2.mp3", carried + 0.5), 4);
    }
}

TEST_F(CanteenviewTest, TheMenuButtonRestsUntilTheCloseUp) {
    enter();
    runUntil(6.2);
    counterDone(2);
    game.advance(2.0);
    EXPECT_TRUE(hall->commonLayer->menuButton->isVisible());
    // The button is visible but must not react yet: no sound, and the hall still runs 1.5 s later.
    // Leaving here would cut into the walk to the table.
    game.tap(kMenu);
    game.advance(1.5);
    EXPECT_TRUE(runs<Canteenview>());
    EXPECT_EQ(played("Other button.mp3"), 0);
}

TEST_F(CanteenviewTest, ASnackOutOfRangeBuildsNoPicture) {
    enter();
    runUntil(6.2);
    // The range is 1 to 4. Any other number gives a null picture, one log line and an empty tray,
    // yet the walk still ends with the child seated.
    counterDone(7);
    EXPECT_EQ(hall->snackOnPlate, nullptr);
    EXPECT_EQ(game.countLogged("no snack 7"), 1);
    for (const char* slot : {"2", "3", "4", "5"}) {
        EXPECT_FLOAT_EQ(hall->walkingPlayer->getSlotAlpha(slot), 0.0f) << slot;
    }
    game.advance(3.0);
    EXPECT_EQ(hall->seatedPlayer->getOpacity(), 255);
}

TEST_F(CanteenviewTest, TheChildWalksOutToThePlaygroundOnceTheSnackIsEaten) {
    enter();
    runUntil(6.2);
    counterDone(3);
    // The close-up opens within 4 s of the counter's pop, so after 4.1 s it is there to be popped.
    game.advance(4.1);
    closeUpDone();
    EXPECT_EQ(Is_canteenEatDone, 0);
    // The meal flag is cleared but the chosen snack stays recorded.
    EXPECT_EQ(Which_foodSelect, 3);
    // The walking figure is placed at the table while still transparent. By 0.75 s it has taken
    // over from the seated one, so the change happens on the spot.
    EXPECT_EQ(hall->walkingPlayer->getPosition(), (engine::Vec2{269, 0}));
    EXPECT_EQ(hall->walkingPlayer->getOpacity(), 0);
    EXPECT_FALSE(hall->snackOnPlate->isVisible());
    EXPECT_TRUE(hall->plate->isVisible());
    for (const char* slot : {"1", "2", "3", "4", "5"}) {
        EXPECT_FLOAT_EQ(hall->walkingPlayer->getSlotAlpha(slot), 0.0f) << slot;
    }
    game.advance(0.75);
    EXPECT_EQ(hall->seatedPlayer->getOpacity(), 0);
    EXPECT_EQ(hall->walkingPlayer->getOpacity(), 255);
    game.advance(3.0);
    EXPECT_EQ(hall->walkingPlayer->getPosition(), (engine::Vec2{-188, 110}));
    // The walk ends at (-188, 110) by 3.75 s, the fade is under way by 4.05 s, and the playground
    // runs by 5.1 s.
    game.advance(0.3);
    EXPECT_TRUE(fading());
    game.advance(1.05);
    EXPECT_TRUE(runs<PlayGround_Main>());
}

TEST_F(CanteenviewTest, TheMenuDuringTheWalkOutWinsOverThePlayground) {
    enter();
    runUntil(6.2);
    counterDone(1);
    game.advance(4.1);
    closeUpDone();
    // At 3.5 s the child is still on the way out and the fade to the playground has not begun. The
    // 3 s after the tap run past the moment at which the playground would have opened.
    game.advance(3.5);
    game.tap(kMenu);
    game.advance(3.0);
    EXPECT_TRUE(runs<CharacterSelection>());
    EXPECT_FALSE(sentScreen("PlayGround_Main"));
}

TEST_F(CanteenviewTest, ThePupilsEatAfterTheirFirstReactionOnly) {
    enter();
    game.step();
    std::vector<std::string> first = queue(hall->pupils);
    // One playing and three waiting: an idle, a reaction picked by the hall, then the two eating
    // steps. The second entry is left unchecked because the pick can differ.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "Sit_Idle");
    EXPECT_EQ(first[2], "Eating_Step_1");
    EXPECT_EQ(first[3], "Eating_Step_2");
    // Once the last of them plays, the next pick is followed by a plain idle.
    auto laterQueued = [this] {
        const std::vector<std::string> names = queue(hall->pupils);
        // Three entries headed by the last eating step mean the hall has added its next pick and
        // an idle behind it.
        return names.size() == 3 && names[0] == "Eating_Step_2";
    };
    // Gives up after 1200 frames, 20 s of play; the size check below then fails instead of the
    // loop running on forever.
    for (int frame = 0; frame < 60 * 20 && !laterQueued(); ++frame) {
        game.step();
    }
    const std::vector<std::string> later = queue(hall->pupils);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0], "Eating_Step_2");
    EXPECT_EQ(later[2], "Sit_Idle");
}

}  // namespace
