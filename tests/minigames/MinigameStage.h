#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/services/RecordingAudio.h"
#include "support/GameHarness.h"
#include "toolkit/TransitionRoundFade.h"

/// Where the child touches the screen for a point of a narrow scene layer (x squeezed to 0.85 about the
/// window centre).
inline engine::Vec2 onScreen(const engine::Vec2& layerPoint) {
    return {512.0f + 0.85f * (layerPoint.x - 512.0f), layerPoint.y};
}
inline engine::Vec2 onScreen(const engine::Node* node) {
    return onScreen(node->getPosition());
}

/// A launched game on which a test opens one minigame scene at a time, as the scene before it would.
class MinigameStage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.step();
    }

    /// Replaces the running scene with a new scene of T and runs its first frame; the new layer.
    template <class T>
    T* open() {
        forgetWhatCameBefore();
        game.director()->replaceScene(T::createScene());
        game.step();
        return start<T>();
    }
    /// Pushes a new scene of T over the running one and runs its first frame.
    template <class T>
    T* push() {
        forgetWhatCameBefore();
        game.director()->pushScene(T::createScene());
        game.step();
        return start<T>();
    }

    /// The host calls the scene made while it was created, the screen view first.
    void expectCreatedAs(const std::string& className) {
        ASSERT_FALSE(game.host().calls().empty());
        const host::Call& screen = game.host().calls().front();
        EXPECT_EQ(screen.method, "sendScreen");
        EXPECT_EQ(screen.args, (std::vector<host::Arg>{std::string("pebblewick : ") + className}));
        EXPECT_EQ(game.host().methods(),
                  (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    }
    /// True when some scene sent the screen view of that class since the last `open` or `push`.
    bool sentScreen(const std::string& className) {
        for (const host::Call& call : game.host().calls()) {
            if (call.method == "sendScreen" &&
                call.args == std::vector<host::Arg>{std::string("pebblewick : ") + className}) {
                return true;
            }
        }
        return false;
    }
    int played(const std::string& file) {
        const auto files = game.audio().effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    int stopAlls() {
        const auto& calls = game.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& call) {
            return call.kind == engine::AudioCallKind::StopAllEffects;
        }));
    }
    /// True while some play of the file still sounds.
    bool sounding(const std::string& file) { return game.isSounding(file); }
    bool inputOn() const { return game.director()->getEventDispatcher()->isEnabled(); }
    /// The running round fade, or null.
    TransitionRoundFade* fade() const { return dynamic_cast<TransitionRoundFade*>(game.runningScene()); }
    /// The layer of type T in the scene a running round fade leads to, or null.
    template <class T>
    T* fadingTo() const {
        TransitionRoundFade* transition = fade();
        if (transition == nullptr || transition->getInScene() == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : transition->getInScene()->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    harness::GameHarness game;

private:
    template <class T>
    T* start() {
        return game.runningLayer<T>();
    }
    void forgetWhatCameBefore() {
        game.host().clear();
        game.audio().clearCalls();
        game.clearLog();
    }
};
