#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class AudioEngine;
class Layer;
class Scene;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

class LanguageSelection;

/// True while the main screen is the running scene; the language picker reads it when it closes.
extern bool isMainScreen;
/// The language picker opened from the main screen.
extern LanguageSelection* Multi_Main;

/// The home screen: a school yard with playing children, the flying title, the side buttons (language,
/// share, music, sound effects) and the play button that leads to character selection.
class Mainscreen : public SceneBase<Mainscreen> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Pebblewick.mp3".
    void Start_Vocal() override;
    /// The picker closes if open; otherwise the key goes to the host.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// The title, buttons and football start coming in (0.5 s after creation).
    void EntryEffect();
    /// Host popup and promotion button, main music (1.0 s).
    void ShowPopup();
    /// The idle pulses of the buttons and the title's hops (5 s after `EntryEffect`).
    void RandomBtnEffcet();
    /// Both boys kick the ball (every 15 s).
    void play_football();
    /// Saves the screen without its buttons as "Image_Save.png" and asks the host to share it.
    void ShareAction();
    /// The host's promotion button comes back after a share.
    void share_manage();
    /// Leaves for character selection.
    void Redirect();

    float buttonScale = 0.0f;
    engine::Sprite* languageButton = nullptr;
    engine::Sprite* effectsButton = nullptr;
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* titlePicture = nullptr;
    engine::Sprite* clouds[2] = {};
    engine::Sprite* schoolBackground = nullptr;
    engine::Sprite* skyBackground = nullptr;
    engine::Sprite* horse = nullptr;
    engine::Sprite* shadows[3] = {};
    engine::Sprite* swingShadows[2] = {};
    engine::Layer* titleLayer = nullptr;
    /// Null unless the English title is shown.
    engine::Sprite* titleParts[5] = {};
    skeleton::SkeletonNode* boys[2] = {};
    skeleton::SkeletonNode* girl = nullptr;
    skeleton::SkeletonNode* swingGirls[2] = {};
    /// The five-piece English title is shown: the language is English or has no title picture of its own.
    bool englishTitle = false;

protected:
    /// Marks the screen as running and starts the zoom-out before the burst layer joins.
    void addOverlays() override;
    /// Sky, clouds and the school yard, which holds every tap for the first 5 s.
    void Create_Background() override;
    engine::Node* coolDownNode() const override;

private:
    void pulse(engine::Node* button);
    void debounce(engine::Node* button);
    /// One sound switch: `music` or `effects`, its button and pictures, and the volume it sets.
    void flipSwitch(int& state, engine::Sprite* button, void (engine::AudioEngine::*setVolume)(float),
                    const char* offPicture, const char* onPicture);
    void startShare();
    void startPlay();
    void openLanguagePicker();
    void replayTitle();
    void tapGirl();
};
