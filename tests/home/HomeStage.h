#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/PatternScene.h"

// What the morning's tests share: where the child touches a squeezed scene, and what was heard.
namespace home {

/// The screen point of a point of a scene layer squeezed to 0.85 about the window centre.
inline engine::Vec2 onScreen(const engine::Vec2& layerPoint) {
    return {512.0f + 0.85f * (layerPoint.x - 512.0f), layerPoint.y};
}
inline engine::Vec2 onScreen(float x, float y) {
    return onScreen(engine::Vec2{x, y});
}

/// The screen point of the centre of a node's box in its scene layer.
inline engine::Vec2 centreOnScreen(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return onScreen({box.getMidX(), box.getMidY()});
}

/// The menu button of the overlay, on screen.
inline const engine::Vec2 kMenuOnScreen = onScreen({-33.0f, 716.0f});

/// True when the layer's tap hand shows and its point lies inside the node's box.
inline bool tapHintPointsAt(const HintAnimation* hints, const engine::Node* node) {
    return hints->tapHandSprite->isVisible() &&
           node->getBoundingBox().containsPoint(hints->tapHandSprite->getPosition());
}

/// The id of the last play of the effect, 0 when it never played.
inline unsigned lastPlay(harness::GameHarness& game, const std::string& file) {
    unsigned id = 0;
    for (const engine::AudioCall& call : game.audio().calls()) {
        if (call.kind == engine::AudioCallKind::PlayEffect && call.file == file) {
            id = call.id;
        }
    }
    return id;
}

/// The point a drag hint starts from, as the scene asked for it (the hand is drawn 50 units to its right).
inline engine::Vec2 dragHintStart(const HintAnimation* hints) {
    return hints->handSprite->getPosition() - engine::Vec2{50.0f, 0.0f};
}

/// True when the layer holds a drag hint whose start lies inside the node's box; ask while the hint waits
/// for its delay, before the hand moves off its start.
inline bool dragHintStartsAt(const HintAnimation* hints, const engine::Node* node) {
    return hints->handSprite->isVisible() && node->getBoundingBox().containsPoint(dragHintStart(hints));
}

/// A task scene pushed over a stand-in for its hub, as the hub would push it.
class PushedScene : public ::testing::Test {
protected:
    explicit PushedScene(harness::GameBoot boot = {}) : game(std::move(boot)) {}

    void SetUp() override {
        hub = engine::Scene::create();
        game.runScene(hub);
    }
    /// Pushes the scene and runs its first frame; the layer of type T in it.
    template <class T>
    T* push(engine::Scene* scene) {
        game.audio().clearCalls();
        game.director()->pushScene(scene);
        game.step();
        return game.runningLayer<T>();
    }
    int played(const std::string& file) { return timesPlayed(game, file); }
    std::vector<unsigned> stoppedIds() {
        std::vector<unsigned> ids;
        for (const engine::AudioCall& call : game.audio().calls()) {
            if (call.kind == engine::AudioCallKind::StopEffect) {
                ids.push_back(call.id);
            }
        }
        return ids;
    }
    /// The task has popped: the hub runs again.
    bool hubIsBack() { return game.runningScene() == hub; }

    harness::GameHarness game;
    engine::Scene* hub = nullptr;
};

}  // namespace home
