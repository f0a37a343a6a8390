// The bedroom's second half through its real tasks: back from the bathroom the child walks to the
// wardrobe and is dressed, packs the school bag, walks out to the kitchen, eats breakfast and leaves for
// the bus.
#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "home/Badview.h"
#include "home/Bagview.h"
#include "home/CupboardView.h"
#include "home/HomeStage.h"
#include "home/Kitchenview.h"
#include "home/Kitchenzoom.h"
#include "school/Roadview.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"

namespace {

using home::onScreen;

// Inside each piece's drop area, by piece 1 to 3.
const engine::Vec2 kOnFigure[4] = {{}, {330, 270}, {330, 110}, {330, 35}};
const engine::Vec2 kIntoBag{680, 480};

class BedroomTasks : public ::testing::TestWithParam<int> {
protected:
    // Waits (at most `seconds`) until a layer of type T runs.
    template <class T>
    T* waitFor(double seconds) {
        const double until = game.now() + seconds;
        while (game.runningLayer<T>() == nullptr && game.now() < until) {
            game.step();
        }
        return game.runningLayer<T>();
    }
    void drag(const engine::Vec2& fromLayer, const engine::Vec2& toLayer) {
        game.touchDown(onScreen(fromLayer));
        game.step();
        game.touchMove(onScreen(toLayer));
        game.step();
        game.touchUp(onScreen(toLayer));
        game.step();
    }

    harness::GameHarness game;
};

TEST_P(BedroomTasks, DressedAndPackedTheChildEatsBreakfastAndLeavesForTheBus) {
    Which_character = GetParam();
    const bool girl = GetParam() >= 3;
    // Awake, then back from the bathroom, as the alarm close-up and the bathroom hub leave the room.
    Is_alarm_stop = 1;
    IsPushPop = true;
    game.runScene(Badview::createScene());
    Badview* room = game.runningLayer<Badview>();
    ASSERT_NE(room, nullptr);
    Is_bathComplete = 1;
    IsPushPop = true;
    game.step();

    game.tap(home::centreOnScreen(room->wardrobe));
    CupboardView* wardrobe = waitFor<CupboardView>(6.0);
    ASSERT_NE(wardrobe, nullptr);
    game.advance(2.0);
    for (int piece = 1; piece <= 3; ++piece) {
        if (girl && piece == 2) {
            continue;
        }
        drag(wardrobe->clothSprite[piece - 1]->getPosition(), kOnFigure[piece]);
    }
    ASSERT_EQ(waitFor<Badview>(5.0), room);
    EXPECT_EQ(Isclothonce, 1);
    game.step();
    EXPECT_EQ(room->frontSkeleton->getSlotAlpha(girl ? "Character/T_Shirt_2" : "Tie"), 1.0f);

    game.tap(home::centreOnScreen(room->bag));
    Bagview* bag = waitFor<Bagview>(0.1);
    ASSERT_NE(bag, nullptr);
    game.tap(onScreen(bag->bagClose->getPosition()));
    game.step();
    // The first book lies under the second; it is taken where the second does not reach.
    drag({240, 195}, kIntoBag);
    for (int slot = 2; slot <= 5; ++slot) {
        drag(bag->objectHome[slot], kIntoBag);
    }
    ASSERT_EQ(waitFor<Badview>(3.0), room);
    EXPECT_EQ(Is_bagonce, 1);
    game.step();
    EXPECT_FALSE(IsPushPop);
    EXPECT_FALSE(room->objectsTable->isVisible());
    ASSERT_TRUE(room->arrow->isVisible());

    game.tap(home::centreOnScreen(room->arrow));
    Kitchenview* kitchen = waitFor<Kitchenview>(6.0);
    ASSERT_NE(kitchen, nullptr);
    game.advance(1.0);
    game.tap(home::centreOnScreen(kitchen->chair));
    Kitchenzoom* breakfast = waitFor<Kitchenzoom>(5.5);
    ASSERT_NE(breakfast, nullptr);
    for (int food = 3; food >= 1; --food) {
        const engine::Vec2 lip = breakfast->frontSkeleton->getBoneWorldPosition("Face/Ohh_Lip");
        const engine::Vec2 mouth =
            breakfast->convertToNodeSpace(breakfast->frontSkeleton->convertToWorldSpace(lip));
        const float height = breakfast->foodSprite[food]->getContentSize().height;
        // Food 1 is taken where food 3, lying over it, did not reach.
        const engine::Vec2 from =
            food == 1 ? engine::Vec2{415, 260} : breakfast->foodSprite[food]->getPosition();
        drag(food == 1 ? from : from + engine::Vec2{0, 10},
             mouth - engine::Vec2{0.0f, 50.0f + height / 2.0f});
        game.advance(2.0);
    }
    EXPECT_EQ(breakfast->bitesEaten, 3);
    ASSERT_EQ(waitFor<Kitchenview>(4.0), kitchen);
    EXPECT_NE(waitFor<Roadview>(6.5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BoyAndGirl, BedroomTasks, ::testing::Values(1, 4));

}  // namespace
