#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "playground/PlayGround_Main.h"
#include "playground/RideScene.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/HelperFunctions.h"

/// The smallest ride: the frame's close button and a clip of its own.
class MinimalRide : public SceneBase<MinimalRide, RideScene> {
public:
    static inline const SceneSetup setup = rideSetup("MinimalRide");

    void Create_PlayArea() override { addCloseButton(); }
    void Start_Vocal() override { engine::AudioEngine::getInstance()->playEffect("Swing.mp3"); }
    bool onTouchesBegan(engine::Touch*, engine::Event*) override {
        if (!closeIfTapped(touchPoint)) {
            ++otherTaps;
        }
        return true;
    }

    int otherTaps = 0;
};

/// The game launched as on a device, with helpers to open the playground's scenes and read what they show.
class PlaygroundStage : public ::testing::Test {
protected:
    static constexpr engine::Vec2 kClose{942.0f, 706.0f};

    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.step();
    }

    /// Replaces the running scene with the hub and lets it enter.
    PlayGround_Main* openHub() {
        game.director()->replaceScene(PlayGround_Main::createScene());
        game.step();
        return game.runningLayer<PlayGround_Main>();
    }
    /// Pushes the scene as the hub does and lets it enter.
    template <class Ride>
    Ride* pushRide() {
        game.director()->pushScene(Ride::createScene());
        game.step();
        return game.runningLayer<Ride>();
    }

    int played(const std::string& file) {
        const auto files = game.audio().effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    /// The id of the last play of the file, 0 when none.
    unsigned lastPlay(const std::string& file) {
        const auto& calls = game.audio().calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->kind == engine::AudioCallKind::PlayEffect && call->file == file) {
                return call->id;
            }
        }
        return 0;
    }
    bool sounding(const std::string& file) { return game.audio().isEffectSounding(lastPlay(file)); }
    /// The files of the effects sounding now, oldest first.
    std::vector<std::string> soundingFiles() {
        std::vector<std::string> files;
        for (const unsigned id : game.audio().soundingEffects()) {
            for (const engine::AudioCall& call : game.audio().calls()) {
                if (call.kind == engine::AudioCallKind::PlayEffect && call.id == id) {
                    files.push_back(call.file);
                }
            }
        }
        return files;
    }
    std::vector<std::string> screenViews() { return game.screenViews(); }
    std::size_t stackDepth() { return game.director()->getSceneStack().size(); }

    /// The first child picture of the node showing the file, or null.
    static engine::Sprite* picture(const engine::Node* parent, const std::string& file) {
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getFileName() == file) {
                return sprite;
            }
        }
        return nullptr;
    }
    static bool inBox(const engine::Node* node, const engine::Vec2& point) {
        return node != nullptr && node->getBoundingBox().containsPoint(point);
    }

    harness::GameHarness game;
};
