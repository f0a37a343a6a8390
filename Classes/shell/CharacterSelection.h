#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

/// This scene's voice prefixes, by character: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string charLevel_name[10];

/// Where every day starts: the child picks one of four cards, the chosen child stands on the right and
/// idles, and the corner buttons lead home, to the language picker and on into the day. Each opening
/// clears the day's progress flags; the choice stays in `Which_character` for the whole process.
class CharacterSelection : public SceneBase<CharacterSelection> {
public:
    static const SceneSetup setup;

    /// The base steps, then the music, the promotion timer and the cleared flags.
    bool init() override;
    void Create_PlayArea() override;
    /// An open language picker closes; otherwise the key leads back to the main screen.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// On into the day: a 1 s round fade to the bedroom.
    void Redirect();
    /// The host's promotion button and a full-screen advertisement.
    void DisplayAdd();

    /// Only this scene's taps, not the shared dispatcher.
    void EnableTouch();
    void DisableTouch();
    /// Taps off now and on again after `seconds`; a second call restarts the wait.
    void Touch_Method(float seconds);
    void EnableKeyBack();
    void DisableKeyBack();

    /// The x scale of the cards and the three buttons (0.75 in the narrow layout).
    float buttonScale = 0.0f;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* languageButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    /// Indexed by character, 1 to 4.
    engine::Sprite* cards[10] = {};
    skeleton::SkeletonNode* skeletons[10] = {};

private:
    void chooseCharacter(int character);
    void pulse(engine::Sprite* button);
    void openLanguagePicker();
    void goNext();
    void goHome();
};
