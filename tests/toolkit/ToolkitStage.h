#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/TempFolder.h"
#include "engine/services/TextureCache.h"
#include "engine/services/UserDefault.h"
#include "skeleton/SkeletonNode.h"
#include "support/EngineHarness.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/SkeletonDataCache.h"

// A running scene holding one layer, on the harness's 1/60 s clock, with recording audio stamped in game
// seconds.
class ToolkitStage : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &engine::RecordingAudio::install();
        audio->setClock([this] { return stage.now(); });
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        stage.runScene(scene);
    }

    void TearDown() override { engine::AudioEngine::setInstance(nullptr); }

    void frames(int count) { stage.step(count); }
    void advance(double seconds) { stage.advance(seconds); }
    void picture(const std::string& file, int width, int height) { stage.addPicture(file, width, height); }

    harness::EngineHarness stage;
    engine::RecordingAudio* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

// The stage with the skeleton fixtures on the search path and a settings store of its own, holding the
// records a launch leaves, and an empty skeleton-data table.
class SkeletonStage : public ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_TOOLKIT_FIXTURES});
        engine::FileUtils::getInstance()->setWritablePath(m_folder.path());
        engine::UserDefault::destroyInstance();
        restart();
    }

    void TearDown() override {
        SkeletonDataCache::clearTable();
        engine::UserDefault::destroyInstance();
        ToolkitStage::TearDown();
    }

    /// A new run: the table starts empty and the launch clears the records the last run left.
    void restart() {
        SkeletonDataCache::clearTable();
        SkeletonDataCache::clearRecords();
    }

    static engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

    skeleton::SkeletonNode* kid(engine::Node* parent = nullptr) {
        return createSkeletonAnimation(parent != nullptr ? parent : layer, "Kid.json", "Kid.atlas", 1.0f,
                                       engine::Vec2{512, 200}, 1);
    }

private:
    TempFolder m_folder;
};
