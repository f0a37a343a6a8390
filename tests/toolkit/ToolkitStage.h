#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/TextureCache.h"
#include "support/EngineHarness.h"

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
