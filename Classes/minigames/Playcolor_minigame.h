#pragma once

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}

/// Nine colour swatches on a desk. A tapped swatch pulses; then the swatches vanish, the colour's name and
/// an object of that colour grow in and a voice says the colour. The close button brings the swatches back;
/// a tap on the name says the colour again.
class Playcolor_minigame : public SceneBase<Playcolor_minigame> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "It's Time to Learn About Colors.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Shows the colour `selectedColor`, 0.6 s after its swatch was tapped.
    void Color_display();
    /// The shown object pulses for good.
    void Idle_effect();
    /// Hides every name and object and shows the swatches again.
    void Reset();
    /// Back to a new library-side picker through a round fade.
    void Libraryview_redirect();

    /// The colour last tapped, 1 to 9; 0 until the first tap.
    int selectedColor = 0;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* closeButton = nullptr;
    /// Indexed 1 to 9.
    engine::Sprite* swatches[10] = {};
    engine::Sprite* colorNames[10] = {};
    engine::Sprite* colorObjects[10] = {};
    engine::Sprite* balloon = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* bag = nullptr;
    engine::Sprite* objects[2] = {};
    engine::Sprite* books[3] = {};
    engine::Sprite* pen = nullptr;

private:
    /// Says `selectedColor` after `delay`, cut at 1.3 s, on the background; nothing for a bad colour.
    void speakColor(float delay);
};
