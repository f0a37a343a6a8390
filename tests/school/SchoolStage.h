#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/PatternScene.h"
#include "toolkit/TransitionRoundFade.h"

/// A layer point of a scene squeezed to 0.85 about the window centre, where the child touches it.
inline engine::Vec2 narrow(float x, float y) {
    return {512.0f + 0.85f * (x - 512.0f), y};
}

/// The game launched as on a device, then a school scene opened directly with the globals the scene
/// before it would leave.
class SchoolStage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.step();
    }

    /// Replaces whatever runs with a new scene of the class and runs its first frame.
    template <class Layer>
    Layer* open() {
        game.host().clear();
        game.audio().clearCalls();
        game.director()->replaceScene(Layer::createScene());
        game.step();
        opened = game.now();
        return game.runningLayer<Layer>();
    }

    /// Pushes a new scene of the class over a plain scene (where a pop lands) and runs its first frame.
    template <class Layer>
    Layer* push() {
        below = engine::Scene::create();
        game.director()->replaceScene(below);
        game.step();
        game.host().clear();
        game.audio().clearCalls();
        game.director()->pushScene(Layer::createScene());
        game.step();
        opened = game.now();
        return game.runningLayer<Layer>();
    }

    /// Seconds since the scene opened.
    double sinceOpening() const { return game.now() - opened; }
    /// Steps on until `seconds` after the scene opened.
    void runUntil(double seconds) { game.advance(seconds - sinceOpening()); }

    int played(const std::string& file) { return timesPlayed(game, file); }
    /// Plays of the file at or after `since` (game seconds).
    int playedSince(const std::string& file, double since) {
        int count = 0;
        for (const engine::AudioCall& call : game.audio().calls()) {
            count +=
                call.kind == engine::AudioCallKind::PlayEffect && call.file == file && call.time >= since;
        }
        return count;
    }
    /// Whether a looping play of the file is still sounding.
    bool sounding(const std::string& file) { return game.isSounding(file); }
    /// Whether some scene sent the analytics screen "pebblewick : <className>" since the stage opened.
    bool sentScreen(const std::string& className) {
        for (const host::Call& call : game.host().calls()) {
            if (call.method == "sendScreen" &&
                call.args == std::vector<host::Arg>{"pebblewick : " + className}) {
                return true;
            }
        }
        return false;
    }
    template <class Layer>
    bool runs() {
        return game.runningLayer<Layer>() != nullptr;
    }
    bool fading() { return dynamic_cast<TransitionRoundFade*>(game.runningScene()) != nullptr; }

    /// The tap hand's top-left corner lies inside the node's box, both in the same parent's space.
    static void expectHintOn(const HintAnimation* hints, const engine::Node* target) {
        const engine::Vec2 point = hints->tapHandSprite->getPosition();
        const engine::Vec2 local = target->getParent()->convertToNodeSpace(
            hints->tapHandSprite->getParent()->convertToWorldSpace(point));
        EXPECT_TRUE(target->getBoundingBox().containsPoint(local))
            << "hint at (" << point.x << ", " << point.y << ") misses its target";
    }

    harness::GameHarness game;
    double opened = 0.0;
    /// The plain scene under a pushed one.
    engine::Scene* below = nullptr;
};
