/*
 * Checks the node tree: child order, tags, bounding boxes, coordinate conversion, opacity, removal
 * and sprite pictures. Most tests build a few nodes and read them back directly. Those about
 * drawing switch on the renderer's recording before the scene runs and then look at the recorded
 * vertices, where draw order, alpha and texture coordinates can be seen.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class NodeTest : public ::testing::Test {
protected:
    harness::EngineHarness h;
};

// Reads the child list as it stands. The z-order test draws no frame between a change and this
// call, so the list must already be sorted by z when it is read.
std::vector<int> tagsInDrawOrder(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndALaterZChangeCountsAsNewest) {
    Node* parent = Node::create();
    for (int tag = 1; tag <= 4; ++tag) {
        parent->addChild(Node::create(), tag <= 2 ? 1 : 5, tag);
    }
    // Added last but with the lowest z, so it comes first.
    parent->addChild(Node::create(), -1, 9);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 1, 2, 3, 4}));

    // Node 3 drops to z 1: it joins above those already at 1.
    parent->getChildByTag(3)->setLocalZOrder(1);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 1, 2, 3, 4}));
    // Node 1 is already at z 1, yet setting the same value again moves it behind 2 and 3 in the
    // list. A call that changes nothing in z can therefore still change the draw order.
    parent->getChildByTag(1)->setLocalZOrder(1);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 2, 3, 1, 4}));
}

TEST_F(NodeTest, DefaultTagNeverCollidesWithAGameTag) {
    Node* parent = Node::create();
    // Added without a tag, so no lookup by a number from 0 to 10 may find it.
    parent->addChild(Node::create());
    for (int tag = 0; tag <= 10; ++tag) {
        EXPECT_EQ(parent->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_EQ(parent->getChildren().front()->getTag(), Node::INVALID_TAG);
}

TEST_F(NodeTest, BoundingBoxIsTheOwnContentInTheParentsSpace) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // All boxes derive from a 20 x 40 node at (100, 200). Centred, the corner is (100 - 10, 200 -
    // 20) = (90, 180); with the anchor at the top left, the box hangs below the position, from y
    // 160. Scaling by (2, 0.5) gives 40 x 20, and so does a quarter turn, which swaps the sides.
    // Mirroring about the centre changes nothing, and scale 0 leaves a box of no size at the
    // position itself.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {90, 180, 20, 40}},
        {"top-left anchor", {0, 1}, 1, 1, 0, {100, 160, 20, 40}},
        {"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, {80, 190, 40, 20}},
        {"mirrored", {0.5f, 0.5f}, -1, 1, 0, {90, 180, 20, 40}},
        {"turned a quarter", {0.5f, 0.5f}, 1, 1, 90, {80, 190, 40, 20}},
        {"scale 0", {0.5f, 0.5f}, 0, 0, 0, {100, 200, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size{20, 40});
        node->setPosition(100, 200);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->addChild(Node::create());  // children do not count
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3f);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, EmptyRectanglesContainNoPointAndEdgesCount) {
    // A rectangle without area contains nothing, not even its own corner; one zero side is enough,
    // as the next line shows.
    EXPECT_FALSE((Rect{100, 200, 0, 0}).containsPoint(Vec2{100, 200}));
    EXPECT_FALSE((Rect{100, 200, 10, 0}).containsPoint(Vec2{105, 200}));
    // (430, 364) is the top left corner, as 219 + 145 = 364, so edges belong to the rectangle.
    EXPECT_TRUE((Rect{430, 219, 187, 145}).containsPoint(Vec2{430, 364}));
    EXPECT_FALSE((Rect{430, 219, 187, 145}).containsPoint(Vec2{429.9f, 300}));
    // The two share only the corner (10, 10), and that counts as touching. The empty rectangle
    // below does not intersect although it lies inside.
    EXPECT_TRUE((Rect{0, 0, 10, 10}).intersectsRect(Rect{10, 10, 5, 5}));
    EXPECT_FALSE((Rect{0, 0, 10, 10}).intersectsRect(Rect{5, 5, 0, 0}));
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseAndConversionRoundTrips) {
    Layer* layer = Layer::create();
    layer->setScale(0.85f, 0.9f);
    layer->setAnchorPoint(Vec2{0.5f, 1.0f});
    Node* node = Node::create();
    layer->addChild(node);
    node->setPosition(300, 400);
    node->setRotation(90);
    node->setScaleX(-0.52f);
    // Subtracting the converted origin removes the position and leaves only the direction. The
    // scale turns (10, 0) into (-5.2, 0), the clockwise quarter turn makes that (0, 5.2), and the
    // layer's 0.9 shortens it to 4.68.
    const Vec2 right = node->convertToWorldSpace(Vec2{10, 0}) - node->convertToWorldSpace(Vec2{0, 0});
    EXPECT_NEAR(right.x, 0.0f, 1e-3f);
    EXPECT_GT(right.y, 0.0f);  // mirrored, then a clockwise quarter turn points +x upwards
    const Vec2 world{123, 456};
    const Vec2 back = node->convertToWorldSpace(node->convertToNodeSpace(world));
    EXPECT_NEAR(back.x, world.x, 1e-2f);
    EXPECT_NEAR(back.y, world.y, 1e-2f);
    // The layer keeps its top edge: scaled about (512, 768).
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{512, 768}).y, 768.0f, 1e-3f);
    // The left edge moves in towards the centre: 512 - 512 * 0.85 = 76.8, which is 512 * 0.15.
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{0, 0}).x, 512.0f * 0.15f, 1e-3f);
}

TEST_F(NodeTest, OpacityIsOwnUnlessCascadingAndVisibilityHidesTheSubtree) {
    h.addPicture("p.png", 4, 4);
    Scene* scene = Scene::create();
    Sprite* skeleton = Sprite::create("p.png");
    Sprite* shadow = Sprite::create("p.png");
    skeleton->addChild(shadow, -1);
    scene->addChild(skeleton);
    h.renderer().setRecording(true);
    h.runScene(scene);
    skeleton->setOpacity(0);
    h.step();
    // ASSERT rather than EXPECT, because the lines below index both draws and must not run if one
    // is lacking.
    ASSERT_EQ(h.renderer().getDraws().size(), 2u);
    EXPECT_EQ(h.renderer().getDraws()[0].vertices[0].color.a, 255);  // the shadow, drawn first (z -1)
    EXPECT_EQ(h.renderer().getDraws()[1].vertices[0].color.a, 0);
    EXPECT_EQ(shadow->getOpacity(), 255);

    skeleton->setOpacity(128);
    skeleton->setCascadeOpacityEnabled(true);
    h.step();
    // With cascading on, the shadow's own 255 is multiplied by the parent's 128 / 255, which gives
    // 128. The shadow's own opacity was never set.
    EXPECT_EQ(h.renderer().getDraws()[0].vertices[0].color.a, 128);

    skeleton->setVisible(false);
    skeleton->runAction(MoveBy::create(1.0f, Vec2{10, 0}));
    h.advance(1.0);
    EXPECT_EQ(h.renderer().getDrawCallCount(), 0u);
    EXPECT_FLOAT_EQ(skeleton->getPositionX(), 10.0f);  // hidden nodes keep running
}

TEST_F(NodeTest, RemovalWithCleanupKillsActionsTimersAndListenersWithoutItOnlyDetaches) {
    Scene* scene = Scene::create();
    h.runScene(scene);
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        Node* parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        scene->addChild(parent);
        child->runAction(DelayTime::create(5.0f));
        child->scheduleOnce([](float) {}, 5.0f, "later");
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [](KeyCode, Event*) {};
        h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
        // Keeps the child alive for the checks after its parent has left the scene; the release at
        // the end of the loop balances it.
        child->retain();
        // Called on the parent while the checks look at the child, so cleanup has to reach down
        // the whole subtree.
        parent->removeFromParentAndCleanup(cleanup);
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(child->isScheduled("later"), !cleanup);
        EXPECT_EQ(listener->isRegistered(), !cleanup);
        // Holds in both rounds: a detached node is not running, even if its actions, timer and
        // listener are still there.
        EXPECT_FALSE(child->isRunning());
        h.step();
        child->release();
    }
}

TEST_F(NodeTest, SpriteTakesItsSizeFromThePictureAndFlipsOnlyThePicture) {
    h.addPicture("Badview_clock.png", 40, 30);
    h.addPicture("bath_soap.png", 12, 8);
    Sprite* sprite = Sprite::create("Badview_clock.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 30}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    // A new picture replaces the old size as well, so code that relies on the content size must
    // read it again afterwards.
    sprite->setTexture("bath_soap.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{12, 8}));
    EXPECT_EQ(sprite->getFileName(), "bath_soap.png");

    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    h.renderer().setRecording(true);
    h.runScene(scene);
    // at() throws if nothing was drawn, where [] would read past the end. The reference points
    // into the recorded draws, so it is used before any further frame.
    const auto& quad = h.renderer().getDraws().at(0).vertices;
    // The flip swaps the texture coordinates and leaves the corners where they are, so the scale
    // and child nodes are not mirrored with the picture.
    EXPECT_GT(quad[0].u, quad[1].u);  // left corner samples the right edge
    EXPECT_LT(quad[0].x, quad[1].x);

    // A purge keeps textures in use.
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->removeUnusedTextures();
    // The sprite still holds its texture after both purges, and a new sprite can be built from it.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 12);
    EXPECT_EQ(Sprite::createWithTexture(sprite->getTexture())->getContentSize(), (Size{12, 8}));
}

TEST_F(NodeTest, LayersAreLayersAndSpritesAreNot) {
    // Adds nothing of its own, to show that a class derived from Layer is recognised without any
    // override. A Menu counts as a layer too, a Scene does not.
    class SceneLayer : public Layer {};
    auto* derived = new SceneLayer();
    derived->autorelease();
    EXPECT_TRUE(derived->isLayer());
    EXPECT_TRUE(Menu::create()->isLayer());
    EXPECT_FALSE(Sprite::create()->isLayer());
    EXPECT_FALSE(Scene::create()->isLayer());
    EXPECT_EQ(Layer::create()->getContentSize(), (Size{1024, 768}));
}

}  // namespace
