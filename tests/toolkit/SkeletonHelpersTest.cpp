/*
 * Checks the helpers that create skeleton nodes, hide and show slots, read durations and list
 * bones, and the action steps that set or queue an animation. Most tests take a child from `kid`,
 * call a helper and read back slot alpha, log text or a track. The steps are engine actions, so
 * nothing reaches a track until frames pass: `advance` or `frames` has to follow `runAction`.
 * Several helpers are also given a null or empty node, which they must accept.
 */
#include <string>
#include <vector>

#include "ToolkitStage.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/SetAnimation.h"

namespace {

using SkeletonHelpers = SkeletonStage;

// Keeps only the text of each line so that a log can be compared as a list. Clear the log after
// creating the child, or lines written while loading would be mixed in.
std::vector<std::string> texts(const harness::EngineHarness& stage) {
    std::vector<std::string> out;
    for (const auto& line : stage.logLines()) {
        out.push_back(line.text);
    }
    return out;
}

TEST_F(SkeletonHelpers, SkeletonGetsExactlyTheScaleAndPointItIsGiven) {
    engine::Sprite* plank = createSprite(layer, "Nowhere.png", 0, 0);
    struct Case {
        engine::Node* parent;
        float scale;
    };
    // The scale is compared exactly, not nearly: a correction for the screen or the parent would
    // show as another number. The second parent is a sprite whose picture doesn't exist, which
    // must not disturb the new node.
    for (const Case& c : {Case{layer, 0.8f}, Case{plank, 0.52f}}) {
        skeleton::SkeletonNode* node =
            createSkeletonAnimation(c.parent, "Kid.json", "Kid.atlas", c.scale, engine::Vec2{300, 120}, 7);
        ASSERT_FALSE(node->isEmpty());
        EXPECT_EQ(node->getParent(), c.parent);
        EXPECT_EQ(node->getScaleX(), c.scale);
        EXPECT_EQ(node->getScaleY(), c.scale);
        EXPECT_EQ(node->getPosition(), (engine::Vec2{300, 120}));
        EXPECT_EQ(node->getLocalZOrder(), 7);
        EXPECT_EQ(node->getCurrent(0), nullptr) << "no animation is set";
        EXPECT_EQ(node->getCurrent(1), nullptr);
    }
}

// Hiding and showing is no round trip: "Shirt" starts at 128/255, about 0.5, goes to 0 and comes
// back as 1. Code that needs the setup alpha has to restore it itself. The colour stays as it was.
TEST_F(SkeletonHelpers, SlotsHideAndShowByAlphaOnly) {
    skeleton::SkeletonNode* child = kid();
    ASSERT_NEAR(child->getSlotAlpha("Shirt"), 128.0f / 255.0f, 1e-6);
    HideSlot(child, "Shirt");
    EXPECT_EQ(child->getSlotAlpha("Shirt"), 0.0f);
    ShowSlot(child, "Shirt");
    EXPECT_EQ(child->getSlotAlpha("Shirt"), 1.0f) << "shown means alpha 1, whatever the setup alpha";
    EXPECT_EQ(child->findSlot("Shirt")->color.r, 1.0f);

    // An unknown slot is logged and a null skeleton is accepted, so neither call needs a check by
    // the caller.
    HideSlot(child, "NoSuchSlot");
    ShowSlot(nullptr, "Shirt");
    EXPECT_TRUE(stage.logged("HideSlot: no slot \"NoSuchSlot\""));
}

TEST_F(SkeletonHelpers, HideSlotSubStrHidesEveryCaseSensitiveMatchAndLogsEachSlot) {
    skeleton::SkeletonNode* child = kid();
    stage.clearLog();
    HideSlotSubStr(child, "Bag");
    // Every slot writes its name and the searched text, and a match adds "Hidden" with the slot's
    // index. Indexes 2 and 3, "bag_lower" and "Shirt", don't contain "Bag", so the numbers jump
    // from 1 to 4.
    const std::vector<std::string> expected = {
        "Slot Bag_Strap", "Str Bag",        "Hidden 0", "Slot School_Bag", "Str Bag",
        "Hidden 1",       "Slot bag_lower", "Str Bag",  "Slot Shirt",      "Str Bag",
        "Slot ToyBag",    "Str Bag",        "Hidden 4",
    };
    EXPECT_EQ(texts(stage), expected);
    for (const char* hidden : {"Bag_Strap", "School_Bag", "ToyBag"}) {
        EXPECT_EQ(child->getSlotAlpha(hidden), 0.0f) << hidden;
    }
    EXPECT_EQ(child->getSlotAlpha("bag_lower"), 1.0f);
    EXPECT_NEAR(child->getSlotAlpha("Shirt"), 128.0f / 255.0f, 1e-6);
}

TEST_F(SkeletonHelpers, AnimationDurationNeedsTheExactName) {
    skeleton::SkeletonNode* child = kid();
    struct Case {
        const char* name;
        float seconds;
    };
    // "Walk" and "walk" are two animations with different lengths, so ignoring case would return
    // the wrong one. A wrong case, a mere prefix or an empty name gives 0, which callers can't
    // tell from an animation of no length.
    for (const Case& c : {Case{"Idle", 1.5f}, Case{"Walk", 1.0f}, Case{"walk", 0.4f}, Case{"WALK", 0.0f},
                          Case{"Wal", 0.0f}, Case{"", 0.0f}}) {
        EXPECT_FLOAT_EQ(GetAnimationDuration(child, c.name), c.seconds) << c.name;
    }
    EXPECT_EQ(GetAnimationDuration(nullptr, "Idle"), 0.0f);
}

TEST_F(SkeletonHelpers, PrintAllBonesLogsTheBonesInDataOrder) {
    skeleton::SkeletonNode* child = kid();
    stage.clearLog();
    PrintAllBones(child);
    EXPECT_EQ(texts(stage), (std::vector<std::string>{"root", "body", "hip"}));
}

// The failed load still returns a node that is placed under its parent. Callers can go on without
// a null check, and the step run on it leaves track 0 empty.
TEST_F(SkeletonHelpers, AnUnreadableSkeletonGivesAnEmptyNodeThatTakesEveryCall) {
    stage.allowAsserts();
    skeleton::SkeletonNode* broken =
        createSkeletonAnimation(layer, "Broken.json", "Kid_Copy.atlas", 1.0f, engine::Vec2{1, 2}, 0);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isEmpty());
    EXPECT_EQ(broken->getParent(), layer);
    HideSlot(broken, "Shirt");
    HideSlotSubStr(broken, "Bag");
    PrintAllBones(broken);
    EXPECT_EQ(GetAnimationDuration(broken, "Idle"), 0.0f);
    broken->runAction(SetAnimation::create(broken, "Idle", true));
    advance(0.5);
    EXPECT_EQ(broken->getCurrent(0), nullptr);
}

TEST_F(SkeletonHelpers, AnimationStepsDriveTrackZeroOfTheirSkeletonNotOfTheirNode) {
    skeleton::SkeletonNode* child = kid();
    // "Idle" lasts 1.5 s, so it is still playing when the step arrives at 1.0 s. The checks at 0.9
    // s and 1.1 s show that "Walk" cuts it short, while "walk" only lines up behind.
    child->setAnimation(0, "Idle", false);
    engine::Sprite* background = createSprite(layer, "Nowhere.png", 512, 384);
    // The sequence runs on the background but changes the child: the skeleton a step drives is the
    // one given to `create`, not the node that runs it.
    background->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                   SetAnimation::create(child, "Walk", true),
                                                   AddAnimation::create(child, "walk", false)));
    advance(0.9);
    EXPECT_EQ(child->getCurrent(0)->getAnimationName(), "Idle");
    advance(0.2);
    skeleton::TrackEntry* current = child->getCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getAnimationName(), "Walk");
    EXPECT_TRUE(current->getLoop());
    ASSERT_NE(current->getNext(), nullptr) << "the queued step waits behind the set one";
    EXPECT_EQ(current->getNext()->getAnimationName(), "walk");
    EXPECT_EQ(child->getCurrent(1), nullptr);
    EXPECT_EQ(background->getNumberOfRunningActions(), 0u);
}

TEST_F(SkeletonHelpers, AQueuedStepDoesNotCutWhatTrackZeroPlays) {
    skeleton::SkeletonNode* child = kid();
    child->setAnimation(0, "Idle", false);
    child->runAction(AddAnimation::create(child, "Walk", false));
    frames(1);
    EXPECT_EQ(child->getCurrent(0)->getAnimationName(), "Idle");
    // One frame plus 1.5 s just passes the end of "Idle", and only then does the queued animation
    // begin.
    advance(1.5);
    EXPECT_EQ(child->getCurrent(0)->getAnimationName(), "Walk");
}

TEST_F(SkeletonHelpers, AnimationStepsOutliveTheCallersTextAndTheSkeletonsParent) {
    skeleton::SkeletonNode* child = kid();
    engine::Node* runner = engine::Node::create();
    layer->addChild(runner);
    std::string name = "Walk";
    runner->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               SetAnimation::create(child, name.c_str(), true)));
    // A step that kept only the pointer would no longer find "Walk" there, so it must have copied
    // the text.
    name.assign("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");  // the caller's buffer changes
    // Keeps the pointer valid for the checks after the layer lets go. Together with the hold of
    // the waiting step this makes the count of 2, and the release at the end gives it back.
    child->retain();
    layer->removeChild(child);
    frames(2);
    EXPECT_EQ(child->getReferenceCount(), 2u) << "the step keeps the skeleton";
    advance(0.5);
    ASSERT_NE(child->getCurrent(0), nullptr);
    EXPECT_EQ(child->getCurrent(0)->getAnimationName(), "Walk");
    child->release();
}

TEST_F(SkeletonHelpers, AnimationStepsCannotBeCopiedOrReversed) {
    stage.allowAsserts();
    skeleton::SkeletonNode* child = kid();
    // Both kinds share the base SkeletonStep, so one loop covers them. Two steps with two refused
    // calls each make the four asserts.
    for (SkeletonStep* step : {static_cast<SkeletonStep*>(SetAnimation::create(child, "Walk", true)),
                               static_cast<SkeletonStep*>(AddAnimation::create(child, "Walk", true))}) {
        EXPECT_EQ(step->clone(), nullptr);
        EXPECT_EQ(step->reverse(), nullptr);
    }
    EXPECT_EQ(stage.asserts().size(), 4u);
}

}  // namespace
