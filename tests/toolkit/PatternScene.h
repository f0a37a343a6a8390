#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudio.h"
#include "shell/ExitPopup.h"
#include "support/GameHarness.h"
#include "toolkit/GameScene.h"
#include "toolkit/HelperFunctions.h"

/// A scene of the test suite built on the shared shape: a prop that may be tapped once, an opening
/// clip, and a per-frame counter beside the shape's own per-frame check. Tests set `setup` before
/// creating one; `reset` brings back the exit-question scene of the day.
class PatternScene : public SceneBase<PatternScene> {
public:
    static inline SceneSetup setup;
    static void reset() {
        setup = SceneSetup{.className = "PatternScene",
                           .background = "Ch_bg.png",
                           .commonLayerZ = 100,
                           .hintLayerZ = 50,
                           .particleLayerZ = 60,
                           .perFrameUpdate = true,
                           .narrow = true,
                           .backKey = BackKey::ExitQuestion,
                           .exitPopup = &exit_popup};
    }

    void Create_PlayArea() override { prop = createSprite(this, "popup_btn1.png", 300.0f, 300.0f, 1); }
    void Start_Vocal() override {
        engine::AudioEngine::getInstance()->playEffect("Pattern vocal.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    bool onTouchesBegan(engine::Touch*, engine::Event*) override {
        taps.push_back(touchPoint);
        if (prop->getBoundingBox().containsPoint(touchPoint) && isUnused(prop)) {
            markUsed(prop);
            TapSound();
        }
        return true;
    }
    void update(float delta) override {
        GameScene::update(delta);
        ++ownChecks;
    }

    engine::Sprite* prop = nullptr;
    std::vector<engine::Vec2> taps;
    int ownChecks = 0;
};

/// How many times the effect has been played so far.
inline int timesPlayed(harness::GameHarness& game, const std::string& file) {
    const auto files = game.audio().effectFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}
