#pragma once

#include <string>

#include "toolkit/GameScene.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}

/// The player's voice prefixes in the library, by character, and the seated figures', by seat 1 to 5
/// (the extra reader's, 5, is empty): "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_library[10];
extern std::string char_name_side[10];

/// The library. The four classmates read at a table, seen from the side, with the chosen child seen
/// from the front in the middle; the classmate who is the chosen child is taken out of sight and an extra
/// reader sits in that seat. Book 1 opens the library's game picker; the arrow leads to the canteen hall.
/// Each visit starts afresh.
class Libraryview : public SceneBase<Libraryview> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// "Aww It's Study time.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Round fade to the library's game picker.
    void mini_redirect();
    /// Round fade to the canteen hall.
    void canteen_redirect();

    engine::Sprite* arrow = nullptr;
    /// Indexed 1 to 2.
    engine::Sprite* leftChairs[3] = {};
    engine::Sprite* rightChairs[3] = {};
    /// Indexed 1 to 5; book 1 opens the picker.
    engine::Sprite* books[6] = {};
    /// Classmates 1 to 4 and, at 5, the extra reader.
    skeleton::SkeletonNode* figures[6] = {};
    skeleton::SkeletonNode* player = nullptr;

private:
    void createFigures(int character);
    void createPlayer(int character);
};
