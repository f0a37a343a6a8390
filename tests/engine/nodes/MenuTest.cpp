/*
 * Checks which menu item or listener gets a touch. SetUp puts a counting listener on the scene, so
 * sceneTouches tells how many touches got past the menus, while the items made by item() add their
 * tags to pressed. Each test places its menu at (0, 0), which makes item positions scene
 * positions, and runs the scene before touching it.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.addPicture("button.png", 100, 50);
        h.addPicture("button_on.png", 100, 50);
        scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++sceneTouches;
            return true;
        };
        h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }

    MenuItemImage* item(int tag, Vec2 position) {
        auto* button = MenuItemImage::create("button.png", "button_on.png", [this](Ref* sender) {
            // The sender is the item itself, so the cast to Node holds and the tag tells which one
            // fired.
            pressed.push_back(static_cast<Node*>(sender)->getTag());
        });
        button->setTag(tag);
        button->setPosition(position);
        return button;
    }

    harness::EngineHarness h;
    Scene* scene = nullptr;
    std::vector<int> pressed;
    int sceneTouches = 0;
};

TEST_F(MenuTest, AnItemFiresWithItselfAsSenderAndTheMenuSwallows) {
    Menu* menu = Menu::create(item(3, Vec2{200, 200}), item(4, Vec2{500, 200}), nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu, 500);
    h.runScene(scene);

    auto* three = static_cast<MenuItemImage*>(menu->getChildByTag(3));
    // The item is 100 x 50 around (200, 200), so it covers x 150 to 250 and y 175 to 225.
    h.touchDown(Vec2{210, 210});
    EXPECT_TRUE(three->getSelectedImage()->isVisible());
    EXPECT_FALSE(three->getNormalImage()->isVisible());
    h.touchUp(Vec2{210, 210});
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    EXPECT_FALSE(three->getSelectedImage()->isVisible());
    EXPECT_EQ(sceneTouches, 0);

    // Lifting the finger off the item fires nothing; a touch beside every item falls through.
    h.touchDown(Vec2{500, 200});
    h.touchMove(Vec2{800, 600});
    h.touchUp(Vec2{800, 600});
    h.tap(Vec2{900, 700});
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    // Only the last tap gets here. The drag began on item 4, so the menu kept that touch even
    // after it had left the item.
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(MenuTest, HitsAreTestedInTheItemsOwnScaledSpace) {
    MenuItemImage* wide = item(1, Vec2{512, 384});
    wide->setScaleX(1.3f);
    Menu* menu = Menu::create(wide, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    h.runScene(scene);
    // Half of 130 is 65, so 60 from the centre hits and 70 misses.
    h.tap(Vec2{512 + 60, 384});  // outside 100 wide, inside 130 wide
    h.tap(Vec2{512 + 70, 384});
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

TEST_F(MenuTest, ADisabledMenuLetsTheTouchFallToTheMenuBelow) {
    Menu* backdrop = Menu::create(MenuItemImage::create("button.png", "button.png"), nullptr);
    backdrop->getChildren().front()->setPosition(200, 200);
    // 20 times 100 x 50 is 2000 x 1000, so the backdrop item also lies under the button. It has no
    // callback and adds nothing to pressed.
    backdrop->getChildren().front()->setScale(20.0f);
    backdrop->setPosition(0, 0);
    scene->addChild(backdrop, 500);
    Menu* buttons = Menu::create(item(7, Vec2{200, 200}), nullptr);
    buttons->setPosition(0, 0);
    // Same z as the backdrop but added later, so it lies on top and gets the touch first while
    // enabled.
    scene->addChild(buttons, 500);
    h.runScene(scene);

    buttons->setEnabled(false);
    h.tap(Vec2{200, 200});
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(sceneTouches, 0);  // the backdrop took it
    buttons->setEnabled(true);
    h.tap(Vec2{200, 200});
    EXPECT_EQ(pressed, (std::vector<int>{7}));
}

}  // namespace
