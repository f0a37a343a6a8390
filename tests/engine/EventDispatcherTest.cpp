/*
 * Sends taps, drags and key presses through the harness and checks which listeners hear them, and
 * in what order. Most tests build layers whose listeners write to a shared journal, so one
 * comparison covers both order and absence. Listeners are tied to nodes: the node's place in the
 * scene graph decides their turn, and its entering and leaving decide whether they hear at all.
 * The last test checks how a touch point converts into scaled and moving layers.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// The scene is running before a test starts, so layers added to it take part at once.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
    }

    /// A layer at z under `parent` whose listener writes "<name> began/moved/ended" and claims the touch.
    Layer* listeningLayer(Node* parent, int z, const std::string& name, bool swallow = false) {
        Layer* layer = Layer::create();
        parent->addChild(layer, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the listener outlives this call.
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            journal.push_back(name + " began");
            return true;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        // Kept so that a test can switch one listener off later. The map does not own it, and a
        // repeated name replaces the earlier entry.
        listeners[name] = listener;
        return layer;
    }

    harness::EngineHarness h;
    Scene* scene = nullptr;
    Journal journal;
    std::map<std::string, EventListenerTouchOneByOne*> listeners;
};

// Overlay and question share z 100, and the one added later lies on top, so it hears first. A
// child with negative z lies behind its parent and hears after it.
TEST_F(EventDispatcherTest, TopmostNodeHearsFirstAndNonSwallowingListenersAllHear) {
    Layer* game = listeningLayer(scene, 0, "scene");
    listeningLayer(game, 100, "overlay");
    listeningLayer(game, 100, "question");
    listeningLayer(game, -1, "behind");
    h.tap(Vec2{10, 10});
    EXPECT_EQ(journal, (Journal{"question began", "overlay began", "scene began", "behind began",
                                "question ended", "overlay ended", "scene ended", "behind ended"}));
}

// The scene's listener never hears the press, so it gets no move or end either.
TEST_F(EventDispatcherTest, ASwallowingClaimKeepsTheTouchFromTheListenersBelow) {
    Layer* game = listeningLayer(scene, 0, "scene");
    listeningLayer(game, 500, "picker", true);
    h.touchDown(Vec2{10, 10});
    h.touchMove(Vec2{20, 10});
    h.touchUp(Vec2{20, 10});
    EXPECT_EQ(journal, (Journal{"picker began", "picker moved", "picker ended"}));
}

TEST_F(EventDispatcherTest, OnlyClaimedTouchesBringMovesAndEnds) {
    Layer* layer = listeningLayer(scene, 0, "claims");
    Layer* other = Layer::create();
    // At z 1 this layer lies above the claiming one, so its refusal comes first and must let the
    // touch pass on.
    scene->addChild(other, 1);
    auto* declining = EventListenerTouchOneByOne::create();
    declining->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("declines began");
        // Returning false gives up the rest of this touch: "declines ended" must not appear in the
        // journal.
        return false;
    };
    declining->onTouchEnded = [this](Touch*, Event*) { journal.push_back("declines ended"); };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(declining, other);
    (void)layer;
    h.tap(Vec2{1, 1});
    EXPECT_EQ(journal, (Journal{"declines began", "claims began", "claims ended"}));
}

TEST_F(EventDispatcherTest, SwitchedOffItDropsTouchesAndKeys) {
    listeningLayer(scene, 0, "scene");
    int keys = 0;
    auto* keyboard = EventListenerKeyboard::create();
    // Escape adds 1 and another key would add 100, so a total of 1 means one Escape release and
    // nothing else.
    keyboard->onKeyReleased = [&](KeyCode code, Event*) { keys += code == KeyCode::Escape ? 1 : 100; };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene);

    h.director()->getEventDispatcher()->setEnabled(false);
    h.tap(Vec2{1, 1});
    h.back();
    EXPECT_TRUE(journal.empty());
    // Nothing is kept for later: the counts after switching on again come from the second tap and
    // key press alone.
    EXPECT_EQ(keys, 0);

    h.director()->getEventDispatcher()->setEnabled(true);
    h.tap(Vec2{1, 1});
    h.back();
    // One tap writes two entries, began and ended.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(keys, 1);
}

TEST_F(EventDispatcherTest, ADisabledListenerHearsNothingWhileOthersDo) {
    Layer* game = listeningLayer(scene, 0, "scene");
    listeningLayer(game, 100, "overlay");
    // Switches off this one listener, while the dispatcher itself stays on, as the last check
    // confirms.
    listeners["overlay"]->setEnabled(false);
    h.tap(Vec2{1, 1});
    EXPECT_EQ(journal, (Journal{"scene began", "scene ended"}));
    EXPECT_TRUE(h.director()->getEventDispatcher()->isEnabled());
}

TEST_F(EventDispatcherTest, ANodeRemovingItselfInItsHandlerLetsTheListenersBelowHearTheTouch) {
    Layer* game = listeningLayer(scene, 0, "scene");
    Layer* question = Layer::create();
    game->addChild(question, 100, 555);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&, question](Touch*, Event*) {
        journal.push_back("question began");
        // The node leaves while its own listener is being called. The dispatcher must survive that
        // and still go on to the scene below.
        question->removeFromParent();
        // The claim has no effect once the node is gone: its end is not reported, neither for this
        // tap nor for the later one.
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { journal.push_back("question ended"); };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, question);
    h.tap(Vec2{1, 1});
    h.step();
    // A second tap shows that the listener is gone for good, not merely skipped while the node was
    // being removed.
    h.tap(Vec2{1, 1});
    EXPECT_EQ(journal,
              (Journal{"question began", "scene began", "scene ended", "scene began", "scene ended"}));
    EXPECT_EQ(game->getChildByTag(555), nullptr);
}

TEST_F(EventDispatcherTest, ListenersGoWithTheirNodeAndStartWhenItEnters) {
    Scene* next = Scene::create();
    listeningLayer(next, 0, "next");  // registered while its scene is not yet running
    h.tap(Vec2{1, 1});
    EXPECT_TRUE(journal.empty());
    // The waiting listener becomes active when its scene enters, without being registered again.
    h.director()->replaceScene(next);
    h.step();
    h.tap(Vec2{1, 1});
    EXPECT_EQ(journal, (Journal{"next began", "next ended"}));
    const std::size_t before = h.director()->getEventDispatcher()->getListenerCount();
    // Removing the layer must also drop its listener from the dispatcher, so the count falls by
    // exactly one.
    next->removeAllChildren();
    EXPECT_EQ(h.director()->getEventDispatcher()->getListenerCount(), before - 1);
}

TEST_F(EventDispatcherTest, TouchLocationsConvertIntoAXSqueezedLayerAndAMovingChild) {
    h.addPicture("bg.png", 100, 100);
    Layer* layer = Layer::create();
    // Scales about the middle of the layer, x 512, so a screen x becomes 512 + (x - 512) / 0.85 in
    // the layer.
    layer->setScaleX(0.85f);
    scene->addChild(layer);
    Layer* world = Layer::create();
    layer->addChild(world);
    world->setPosition(-1200, 0);
    Vec2 inLayer;
    Vec2 inWorld;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        // The view location counts y from the top, so it is turned into GL coordinates before the
        // nodes convert it.
        const Vec2 gl = h.director()->convertToGL(touch->getLocationInView());
        inLayer = layer->convertToNodeSpace(gl);
        inWorld = world->convertToNodeSpace(gl);
        return true;
    };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    // The squeeze is about the window centre: design x 49 on the layer lands near screen x 512 - 0.85 * 463.
    h.tap(Vec2{512.0f + 0.85f * (-545.0f + 0.0f) + 0.85f * 33.0f, 300});
    // The tap lands at screen x 512 - 0.85 * 512 = 76.8, which is 0 in the layer. The world is
    // shifted by -1200, so the same point is 1200 there.
    EXPECT_NEAR(inLayer.x, 512.0f - 545.0f + 33.0f, 0.01f);
    EXPECT_NEAR(inLayer.y, 300.0f, 0.01f);
    EXPECT_NEAR(inWorld.x, inLayer.x + 1200.0f, 0.01f);

    world->runAction(MoveTo::create(1.0f, Vec2{-3072, 0}));
    h.advance(1.0);
    // The window's centre is the fixed point of the squeeze, so the layer sees 512 unchanged. The
    // world now stands at -3072 and sees 3584.
    h.tap(Vec2{512, 384});
    EXPECT_NEAR(inLayer.x, 512.0f, 0.01f);
    EXPECT_NEAR(inWorld.x, 512.0f + 3072.0f, 0.01f);

    Sprite* button = Sprite::create("bg.png");
    button->setPosition(-33, 300);
    layer->addChild(button);
    // A bounding box is in the parent's coordinates, so the point is converted into the layer and
    // not into the button. Screen x 48.75 becomes 512 - 545 = -33, the button's own x.
    EXPECT_TRUE(
        button->getBoundingBox().containsPoint(layer->convertToNodeSpace(Vec2{512 - 0.85f * 545, 300})));
}

}  // namespace
