/*
 * Plays the breakfast scene through the game harness: a finger drags three foods to the child's
 * mouth, and the tests read what the scene then holds, shows and sounds. A test calls open first,
 * because the helpers work on the scene pointer it fills. The feed helper joins foodOnScreen and
 * fingerToFeed into one whole drag, with a frame after each touch. A bite shuts input off for
 * almost two seconds, so a test that feeds again lets about two seconds pass first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "home/HomeStage.h"
#include "home/Kitchenzoom.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::onScreen;

const engine::Vec2 kAway{150, 600};

class Breakfast : public home::PushedScene {
protected:
    // GoogleTest builds a fixture without arguments, so the boot has a default, and a fixture that
    // needs other assets passes its own through this constructor.
    explicit Breakfast(harness::GameBoot boot = {}) : PushedScene(std::move(boot)) {}

    // Kept out of SetUp so that a test can set globals such as Which_character before the scene
    // exists.
    Kitchenzoom* open() {
        scene = push<Kitchenzoom>(Kitchenzoom::createScene());
        return scene;
    }
    // The bone's position is in the skeleton's space. It goes through world space into the scene's
    // own space, the one in which the foods are placed.
    engine::Vec2 mouth() {
        skeleton::SkeletonNode* child = scene->frontSkeleton;
        return scene->convertToNodeSpace(
            child->convertToWorldSpace(child->getBoneWorldPosition("Face/Ohh_Lip")));
    }
    // The finger that holds the food (riding 50 above it) with its middle at the mouth.
    engine::Vec2 fingerToFeed(int food) {
        // For a food 80 high the finger goes 50 + 40 = 90 below the mouth: the food's position is
        // then 40 below the mouth and its middle is on it.
        const float height = scene->foodSprite[food]->getContentSize().height;
        return mouth() - engine::Vec2{0.0f, 50.0f + height / 2.0f};
    }
    // A point of the food on the table that no food above it covers.
    engine::Vec2 foodOnScreen(int food) {
        if (food == 1) {
            return onScreen(415, 260);
        }
        const engine::Rect box = scene->foodSprite[food]->getBoundingBox();
        return onScreen(box.getMidX(), box.getMidY());
    }
    // The assertion in here returns from this helper alone; the calling test goes on after a
    // failed pick-up.
    void feed(int food) {
        game.touchDown(foodOnScreen(food));
        game.step();
        ASSERT_EQ(scene->pickedFood, food);
        game.touchMove(onScreen(fingerToFeed(food)));
        game.step();
        game.touchUp(onScreen(fingerToFeed(food)));
        game.step();
    }
    int crumbs() {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) {
            // The cast gives null for a child that is no particle system, so sprites and layers
            // add nothing.
            count += dynamic_cast<engine::ParticleSystem*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
    // The sum over the four clips lets a test count praises without knowing which clip was chosen.
    int praised() {
        int count = 0;
        for (const char* clip : {"Dilicious.mp3", "Hmmmm Yummy.mp3", "Tasty.mp3", "Yummy BreakFast.mp3"}) {
            count += played(clip);
        }
        return count;
    }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }
    // Track 1 carries the child's animations that these tests look at.
    const std::string current() { return scene->frontSkeleton->getCurrent(1)->getAnimationName(); }

    Kitchenzoom* scene = nullptr;
};

TEST_F(Breakfast, ThreeFoodsAreEatenAndTheScenePopsFourSecondsAfterTheLastCrumbs) {
    open();
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.85f);
    game.advance(0.6);
    EXPECT_TRUE(scene->foodSprite[3]->getBoundingBox().containsPoint(home::dragHintStart(scene->hintLayer)));

    feed(3);
    EXPECT_EQ(scene->bitesEaten, 1);
    EXPECT_EQ(current(), "Eating");
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(IsEatOnce, 0);
    // Half a second into the bite the food has shrunk to nothing, the crumbs are out and the flag
    // is set.
    game.advance(0.5);
    EXPECT_EQ(IsEatOnce, 1);
    EXPECT_EQ(crumbs(), 1);
    EXPECT_FLOAT_EQ(scene->foodSprite[3]->getScale(), 0.0f);
    // 0.5 + 1.3 = 1.8 s after the bite input is back, while the praise is still to come; it has
    // sounded by 2.55 s.
    game.advance(1.3);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(praised(), 0);
    game.advance(0.75);
    EXPECT_EQ(praised(), 1);

    feed(2);
    game.advance(2.0);
    feed(1);
    EXPECT_EQ(scene->bitesEaten, 3);
    // Laugh is already queued behind the running animation when the last bite starts.
    EXPECT_EQ(scene->frontSkeleton->getCurrent(1)->getNext()->getAnimationName(), "Laugh");
    game.advance(0.55);
    // The crumbs of each bite leave once they have fallen.
    game.advance(3.0);
    EXPECT_EQ(crumbs(), 0);
    EXPECT_FALSE(hubIsBack());
    // The crumbs come about 0.5 s after the bite, and the pop 4 s after them: at 3.55 s the hub is
    // not back, at 4.55 s it is.
    game.advance(1.0);
    EXPECT_TRUE(hubIsBack());
    EXPECT_EQ(praised(), 3);
}

TEST_F(Breakfast, AnEatenFoodIsNeverPickedUpAgainNotEvenAtTheMouth) {
    open();
    feed(3);
    game.advance(2.0);
    // Where the eaten food shrank to.
    game.touchDown(onScreen(525, 355));
    game.step();
    // Zero means that no food is held; the foods count from 1.
    EXPECT_EQ(scene->pickedFood, 0);
    game.touchUp(onScreen(525, 355));
    game.step();
    // Food 1 lies under where food 3 was; it is picked now.
    game.touchDown(onScreen(471, 200));
    game.step();
    EXPECT_EQ(scene->pickedFood, 1);
    game.touchUp(onScreen(471, 200));
    EXPECT_EQ(scene->bitesEaten, 1);
}

TEST_F(Breakfast, AFoodLetGoAwayFromTheMouthGoesBackToItsPlaceAndDepth) {
    open();
    for (int food = 1; food <= 3; ++food) {
        const engine::Vec2 place = scene->foodSprite[food]->getPosition();
        // Position and depth are read before the touch, because holding a food changes both.
        const int z = scene->foodSprite[food]->getLocalZOrder();
        game.touchDown(foodOnScreen(food));
        game.step();
        EXPECT_EQ(scene->foodSprite[food]->getLocalZOrder(), 5);
        EXPECT_FALSE(scene->commonLayer->isVisible());
        game.touchMove(onScreen(kAway));
        game.step();
        EXPECT_NEAR(scene->foodSprite[food]->getPositionX(), kAway.x, 0.01f);
        EXPECT_NEAR(scene->foodSprite[food]->getPositionY(), kAway.y + 50.0f, 0.01f);
        game.touchUp(onScreen(kAway));
        game.step();
        EXPECT_EQ(scene->foodSprite[food]->getPosition(), place) << food;
        EXPECT_EQ(scene->foodSprite[food]->getLocalZOrder(), z) << food;
        EXPECT_TRUE(scene->commonLayer->isVisible());
    }
    EXPECT_EQ(scene->foodSprite[1]->getLocalZOrder(), 3);
    EXPECT_EQ(scene->bitesEaten, 0);
}

TEST_F(Breakfast, TheHintReturnsAtEachFingerUpOnlyBeforeTheFirstBite) {
    open();
    game.tap(onScreen(kAway));
    game.advance(0.6);
    EXPECT_EQ(scene->hintLayer->handSprite->getOpacity(), 255);
    feed(2);
    game.advance(2.0);
    game.tap(onScreen(kAway));
    // Longer than the 0.6 s after which the hint was fully visible above, so a returning hint
    // would show here.
    game.advance(1.0);
    EXPECT_EQ(scene->hintLayer->handSprite->getOpacity(), 0);
}

TEST_F(Breakfast, NoTouchOrBackKeyActsForTheSecondsOfABite) {
    open();
    game.advance(1.0);
    feed(3);
    game.back();
    game.step();
    // The child with tag 555 is what the back key brings up; it appears at the end of this test,
    // once input is on and no food is held.
    EXPECT_EQ(scene->getChildByTag(555), nullptr);
    game.touchDown(foodOnScreen(2));
    game.step();
    EXPECT_EQ(scene->pickedFood, 0);
    game.touchUp(foodOnScreen(2));
    game.advance(1.8);
    game.touchDown(foodOnScreen(2));
    game.step();
    EXPECT_EQ(scene->pickedFood, 2);
    game.touchUp(foodOnScreen(2));
    game.step();
    game.back();
    game.step();
    EXPECT_NE(scene->getChildByTag(555), nullptr);
}

// With the child's clips present, each idle reaction speaks.
harness::GameBoot withChildsVoice() {
    harness::GameBoot boot;
    // One clip for each animation name, in the form "Boy 1_Idle.mp3".
    for (const char* animation : {"Idle_Eb", "lookarround_Happy", "Happy", "Left", "lookarround_Idle",
                                  "Right", "Idle", "Eating", "Laugh"}) {
        boot.assets.emplace_back(std::string("Boy 1_") + animation + ".mp3", "clip");
    }
    return boot;
}

class BreakfastWithVoices : public Breakfast {
protected:
    BreakfastWithVoices() : Breakfast(withChildsVoice()) {}
};

TEST_F(BreakfastWithVoices, ABiteCutsTheChildsVoiceClipOnlyWhileItStillSounds) {
    Which_character = 1;
    open();
    game.step();
    // Copied now, because the field holds another id after the next reaction. Id 0 would mean that
    // nothing was played.
    const unsigned voice = scene->voiceSoundId.id();
    ASSERT_NE(voice, 0u);
    ASSERT_TRUE(game.audio().isEffectSounding(voice));
    feed(3);
    // Comparing the whole list also proves that the bite stopped no other sound.
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{voice});

    game.advance(2.0);
    const unsigned next = scene->voiceSoundId.id();
    ASSERT_NE(next, 0u);
    // The clip ends by itself before the bite, so its id must not turn up among the stopped ones.
    game.audio().finishEffect(next);
    feed(2);
    const std::vector<unsigned> stopped = stoppedIds();
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), next), 0);
}

TEST_F(Breakfast, ACancelledDragPutsTheFoodBack) {
    open();
    game.touchDown(foodOnScreen(2));
    game.step();
    game.touchMove(onScreen(kAway));
    game.step();
    game.touchCancel(onScreen(kAway));
    game.step();
    EXPECT_EQ(scene->pickedFood, 0);
    EXPECT_EQ(scene->foodSprite[2]->getPosition(), (engine::Vec2{571, 164}));
    EXPECT_TRUE(scene->commonLayer->isVisible());
}

}  // namespace
