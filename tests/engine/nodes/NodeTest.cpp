#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class NodeTest : public ::testing::Test {
protected:
    harness::EngineHarness h;
};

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
    parent->addChild(Node::create(), -1, 9);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 1, 2, 3, 4}));

    // Node 3 drops to z 1: it joins above those already at 1.
    parent->getChildByTag(3)->setLocalZOrder(1);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 1, 2, 3, 4}));
    parent->getChildByTag(1)->setLocalZOrder(1);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{9, 2, 3, 1, 4}));
}

TEST_F(NodeTest, DefaultTagNeverCollidesWithAGameTag) {
    Node* parent = Node::create();
    parent->addChild(Node::create());
    for (int tag = 0; tag <= 10; ++tag) {
        EXPECT_EQ(parent->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_EQ(parent->getChildren().front()->getTag(), Node::INVALID_TAG);
}

}  // namespace
