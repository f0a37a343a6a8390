/*
 * Runs timed and instant actions on a sprite and checks where they end, what they start from, and
 * how eased or uncopyable ones behave. The fixture gives each test a harness with a running scene;
 * the test builds a sprite, starts an action on it, moves the clock with h.advance and reads the
 * sprite back. Two of the tests walk a table whose lambdas build the action and read the value it
 * drives, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class IntervalActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
    }

    // The picture is registered first because Sprite::create asks for it by name. The sprite is
    // handed to the scene, so callers must not delete the pointer they get.
    Sprite* makeSprite() {
        h.addPicture("a.png", 10, 10);
        Sprite* sprite = Sprite::create("a.png");
        scene->addChild(sprite);
        return sprite;
    }

    harness::EngineHarness h;
    Scene* scene = nullptr;
};

// One row of the end-state table: prepare sets the start state, make builds the action, check
// reads the result. make is a function so that the action is created when its row runs, not while
// the table is being built.
struct EndCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> prepare;
    std::function<void(const Node*)> check;
};

TEST_F(IntervalActionsTest, EachActionEndsExactlyOnItsTarget) {
    // Relative actions get a start value that shows in the result: ScaleBy 2 on 0.75 gives 1.5,
    // and RotateBy 360 on 10 gives 370, so the angle is not wrapped. RotateTo 720 is compared
    // modulo 360, so a final 0 and a final 720 both pass.
    const std::vector<EndCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, Vec2{30, 40});
         },
         [](Node* n) { n->setPosition(1, 2); },
         [](const Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{30, 40}));
         }},
        {"MoveBy",
         [] {
             // The offset is added to the start: (10, 100) + (0, -70) = (10, 30).
             return MoveBy::create(0.5f, Vec2{0, -70});
         },
         [](Node* n) { n->setPosition(10, 100); },
         [](const Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{10, 30}));
         }},
        {"ScaleTo xy overwrites a mirror", [] { return ScaleTo::create(0.2f, 1.0f, 1.0f); },
         [](Node* n) { n->setScale(-0.5f, 0.5f); },
         [](const Node* n) {
             // The start (-0.5, 0.5) is mirrored in x. ScaleTo with two factors heads for +1 on
             // both axes and does not keep the old sign.
             EXPECT_EQ(n->getScaleX(), 1.0f);
             EXPECT_EQ(n->getScaleY(), 1.0f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 2.0f); }, [](Node* n) { n->setScale(0.75f); },
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.5f); }},
        {"RotateBy clockwise", [] { return RotateBy::create(0.5f, 360.0f); },
         [](Node* n) { n->setRotation(10); },
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370.0f); }},
        {"RotateTo 720 ends at 0 mod 360", [] { return RotateTo::create(0.2f, 720.0f); }, [](Node*) {},
         [](const Node* n) { EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 0.0f, 1e-4f); }},
        {"FadeTo", [] { return FadeTo::create(2.0f, 254); }, [](Node* n) { n->setOpacity(0); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node* n) { n->setOpacity(3); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(1.0f); }, [](Node*) {},
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"JumpBy zero offset comes back",
         [] {
             return JumpBy::create(0.5f, Vec2{0, 0}, 20, 2);
         },
         [](Node* n) { n->setPosition(5, 5); },
         [](const Node* n) {
             // Two hops of height 20 with no offset must leave nothing behind, hence the exact
             // comparison.
             EXPECT_EQ(n->getPosition(), (Vec2{5, 5}));
         }},
        {"JumpTo",
         [] {
             return JumpTo::create(0.5f, Vec2{50, 0}, 20, 1);
         },
         [](Node*) {},
         [](const Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{50, 0}));
         }},
        {"TintTo", [] { return TintTo::create(0.5f, 250, 99, 187); }, [](Node*) {},
         [](const Node* n) {
             EXPECT_EQ(n->getColor(), (Color3B{250, 99, 187}));
         }},
        {"Hide", [] { return Hide::create(); }, [](Node*) {},
         [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Place",
         [] {
             return Place::create(Vec2{10000, 10000});
         },
         [](Node*) {},
         [](const Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{10000, 10000}));
         }},
        {"FlipX leaves the scale", [] { return FlipX::create(true); }, [](Node* n) { n->setScale(0.5f); },
         [](const Node* n) {
             // The cast holds because makeSprite builds the node of every row. The flip is stored
             // apart from the scale, which stays at the 0.5 set by prepare.
             EXPECT_TRUE(static_cast<const Sprite*>(n)->isFlippedX());
             EXPECT_EQ(n->getScaleX(), 0.5f);
         }},
        {"EaseBackOut",
         [] {
             return EaseBackOut::create(MoveTo::create(0.45f, Vec2{100, 0}));
         },
         [](Node*) {}, [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 100.0f, 1e-3f); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = makeSprite();
        // Must come before runAction, so that the action finds this state when it starts.
        c.prepare(sprite);
        sprite->runAction(c.make());
        // The longest row, FadeTo, lasts the full 2.0 s, so it has to finish within the last frame
        // of this advance. Shorter actions finish earlier and must leave their end value in place.
        h.advance(2.0);
        c.check(sprite);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        sprite->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, EaseBackOutOvershootsItsTargetBeforeSettlingOnIt) {
    // Back-out passes the end by about 8% at 70% of the way and then comes back to it; a byte value
    // stops at 255 rather than wrapping round.
    const struct {
        const char* name;
        std::function<ActionInterval*()> make;
        // Turns the driven property into a float, so that position, scale and opacity share one
        // comparison.
        std::function<float(const Node*)> read;
        // For FadeTo the eased value would be 250 * 1.08 = 270, more than a byte holds, so 255 is
        // expected; wrapping would give 14.
        float atSevenTenths;
        float atEnd;
    } cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(1.0f, Vec2{100, 0});
         },
         [](const Node* n) { return n->getPositionX(); }, 108.0f, 100.0f},
        {"MoveBy",
         [] {
             return MoveBy::create(1.0f, Vec2{100, 0});
         },
         [](const Node* n) { return n->getPositionX(); }, 108.0f, 100.0f},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 100.0f); },
         [](const Node* n) { return n->getScaleX(); }, 108.0f, 100.0f},
        {"FadeTo", [] { return FadeTo::create(1.0f, 250); },
         [](const Node* n) { return static_cast<float>(n->getOpacity()); }, 255.0f, 250.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = makeSprite();
        // With everything at zero, the value read is simply eased progress times target: 1.08 *
        // 100 = 108.
        sprite->setPosition(0, 0);
        sprite->setScale(0.0f);
        sprite->setOpacity(0);
        sprite->runAction(EaseBackOut::create(c.make()));
        h.advance(0.7);
        // The wide tolerance allows for 8% being a rounded figure. The end value below is held to
        // a much tighter one.
        EXPECT_NEAR(c.read(sprite), c.atSevenTenths, 0.5f);
        h.advance(0.3);
        EXPECT_NEAR(c.read(sprite), c.atEnd, 1e-3f);
        sprite->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, IntervalActionsStartFromTheValueAtTheirStart) {
    Sprite* sprite = makeSprite();
    sprite->setScale(0.8f);
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f)));
    h.advance(0.4);
    sprite->setScale(2.0f);  // changed before the scale step starts
    h.advance(0.6);          // halfway from 2.0, not from 0.8
    // 1.0 s in all is 0.5 s into the scale step, so 2.0 + (1.0 - 2.0) / 2 = 1.5. A start value
    // taken when the sequence was created would give 0.9.
    EXPECT_NEAR(sprite->getScale(), 1.5f, 0.02f);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
}

TEST_F(IntervalActionsTest, AnimateShowsEachFrameAndKeepsTheLast) {
    Sprite* sprite = makeSprite();
    // The pictures are 10, 20 and 30 wide, so the content size tells which one the sprite has
    // taken over.
    h.addPicture("f1.png", 20, 20);
    h.addPicture("f2.png", 30, 30);
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("f1.png");
    animation->addSpriteFrameWithFile("f2.png");
    // Two frames of 0.2 s after a 0.5 s delay: f1 shows from 0.5 s, f2 from 0.7 s, and the
    // animation is over at 0.9 s.
    animation->setDelayPerUnit(0.2f);
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), Animate::create(animation)));
    h.advance(0.5);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 20}));
    h.advance(0.2);
    EXPECT_EQ(sprite->getFileName(), "f2.png");
    // Goes on to 1.7 s, well past the end, to show that a.png does not come back.
    h.advance(1.0);
    EXPECT_EQ(sprite->getFileName(), "f2.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 30}));
}

TEST_F(IntervalActionsTest, ActionsWithoutACopyGiveNullAfterALoggedAssertion) {
    h.allowAsserts();
    auto* sequence = Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {}));
    EXPECT_NE(sequence->clone(), nullptr);
    // Overrides neither clone nor reverse, so it gets whatever ActionInterval does by default.
    class Uncopyable : public ActionInterval {};
    auto* plain = new Uncopyable();
    plain->autorelease();
    EXPECT_EQ(plain->clone(), nullptr);
    EXPECT_EQ(plain->reverse(), nullptr);
    // One step that cannot be copied makes the whole clone null, rather than giving a sequence
    // that lacks the step.
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), plain)->clone(), nullptr);
    // One each for plain's clone, its reverse and the second sequence's clone. The first sequence
    // copies without adding any.
    EXPECT_EQ(h.asserts().size(), 3u);
    EXPECT_EQ(h.countLogged("Assert failed"), 3);
}

}  // namespace
