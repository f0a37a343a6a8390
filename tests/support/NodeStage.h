#pragma once

#include <gtest/gtest.h>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/EngineHarness.h"

namespace harness {

/// The stage of most engine tests: a fresh engine with one running scene holding one plain node.
class NodeStage : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        node = engine::Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }

    EngineHarness h;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

}  // namespace harness
