/*
 * Builds the library room and turns two kinds of tap into a scene change. Create_PlayArea lays out
 * the furniture, then seats the side-view figures, then adds the player in the middle; the last
 * two steps share one character number, which decides who is missing from the table. createFigures
 * must run before createPlayer, because the latter registers the filled figure array for the
 * random idle reactions. A tap on book 1 or on the arrow blocks touches and schedules the matching
 * redirect one second later, so the feedback is seen before the round fade.
 */
#include "school/Libraryview.h"

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "minigames/Minigame_levelscreen.h"
#include "school/Canteenview.h"
#include "school/SchoolFigures.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/TransitionRoundFade.h"

std::string char_name_library[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};
std::string char_name_side[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup Libraryview::setup{
    .className = "Libraryview",
    .background = "Library_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .perFrameUpdate = true,
    .startVocalDelay = 1.0f,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup12,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr int kReader = 5;
constexpr float kRoundFadeSeconds = 1.0f;
constexpr engine::Vec2 kBookHint{510, 215};
constexpr engine::Vec2 kFurnitureStart{971, 157};
constexpr engine::Vec2 kFigureStart{-100, 10};
// The figure parked here is moved, not removed, so its entry in the figure array stays valid for
// the idle registration.
constexpr engine::Vec2 kOutOfSight{100000, 100000};

constexpr RoomPicture kDecorations[] = {
    {"Library_book-store-1.png", 243, 385, 1}, {"Library_book-store-2.png", 805, 372, 1},
    {"Library_back-table.png", 525, 308, 1},   {"Library_bag.png", 451, 417, 1},
    {"Library_frame.png", 515, 536, 1},        {"Library_flowerpot.png", 971, 157, 1},
    {"Library_chair-centre.png", 531, 236, 2},
};
// Index 0 is a filler, so the places share the numbering from 1 used by the image files and the
// sprite arrays.
constexpr engine::Vec2 kLeftChairs[3] = {{}, {303, 127}, {232, 89}};
constexpr engine::Vec2 kRightChairs[3] = {{}, {743, 122}, {818, 89}};
constexpr engine::Vec2 kBooks[6] = {{}, {534, 192}, {695, 171}, {706, 49}, {338, 48}, {375, 161}};

// The seats, and how the extra reader sits in each (the girls' side of the table is mirrored).
struct Seat {
    engine::Vec2 place;
    // Multiplies the x scale: -1 turns the figure the other way and leaves its size alone.
    float mirror;
    // Applies to the reader alone; classmates stay at z 2. Seats 2 and 4 lie lower on the screen
    // (y -95), so there the reader needs 3 to be drawn over the classmate in the seat behind.
    int readerZ;
};
constexpr Seat kSeats[5] = {
    {}, {{293, 2}, 1, 2}, {{210, -95}, 1, 3}, {{759, -5}, -1, 2}, {{828, -95}, -1, 3}};

// Reading, the girls' night clothes are only partly hidden.
const char* const kGirlSideHidden[] = {"N_Shirt_Corle", "Down_Slivs", "Up_Slivs", "N_Shirt"};

// One row per entry of the figure array, with the same index. The reader's row, 5, uses the
// sitting animations.
const std::vector<std::string> kFigureReactions[6] = {
    {},
    {"Idle_Eb", "Idle_Eb", "Idle_Eb", "Happy_Eb", "Happy"},
    {"Happy", "Idle_Eb", "Idle_Eb", "Happy_Eb", "Idle"},
    {"Idle", "Idle_Eb", "Idle_Eb", "Happy_Eb", "Happy"},
    {"Happy", "Happy_Eb", "Idle_Eb", "Happy_Eb", "Idle_Eb"},
    {"Sit_Idle_Eb", "Sit_Idle", "Sit_Idle", "Sit_Idle_Eb", "Sit_Happy_Eb"},
};

}  // namespace

// -- creation ------------------------------------------------------------------

void Libraryview::Create_PlayArea() {
    arrow = createOnwardArrow(this, {105.0f - 2.0f * static_cast<float>(I5_Width), 235}, 1.0f);
    createPictures(this, kDecorations);
    for (int i = 1; i <= 2; ++i) {
        leftChairs[i] =
            createSprite(this, "Library_left-chair-" + std::to_string(i) + ".png", kFurnitureStart, 1);
        rightChairs[i] =
            createSprite(this, "Library_right-chair-" + std::to_string(i) + ".png", kFurnitureStart, 1);
    }
    // The chairs were all created at one shared point; this gives them their real places.
    for (int i = 1; i <= 2; ++i) {
        leftChairs[i]->setPosition(kLeftChairs[i]);
        rightChairs[i]->setPosition(kRightChairs[i]);
    }
    // At z 4 the table lies above the chairs (1) and the sitters (2 or 3), so it covers whatever
    // part of them it overlaps.
    createSprite(this, "Library_table.png", 517, 110, 4);
    for (int i = 1; i <= 5; ++i) {
        books[i] = createSprite(this, "Library_table-book-" + std::to_string(i) + ".png", kFurnitureStart, 4);
    }
    for (int i = 1; i <= 5; ++i) {
        books[i]->setPosition(kBooks[i]);
    }
    createSprite(this, "Library_book-middle.png", 527, 102, 3);
    createSprite(this, "Library_cover.png", 985, 421, 3);

    // Has to be 1 to 4, since it indexes the seats and the figures directly; 0 would pick the
    // empty seat and a null figure.
    const int character = checkedCharacter();
    createFigures(character);
    createPlayer(character);
    hintLayer->ShowTapHintHand(kBookHint, 0.0f, 1.0f);
}

void Libraryview::createFigures(int character) {
    skeleton::SkeletonNode* reader = createChild(this, "L_Side_Girl_1", 0.5f, kFigureStart, 2);
    reader->setAnimation(kIdleTrack, "Sit_Happy_Eb", true);
    figures[kReader] = reader;
    for (int k = 1; k <= 4; ++k) {
        skeleton::SkeletonNode* classmate = createChild(this, sideSkeletonName(k), 0.52f, kFigureStart, 2);
        classmate->setAnimation(kIdleTrack, "Idle", false);
        HideSlot(classmate, "bag");
        HideSlot(classmate, "patta");
        // Figures 3 and 4 are the girls, the ones with night clothes to hide.
        if (k >= 3) {
            for (const char* slot : kGirlSideHidden) {
                HideSlot(classmate, slot);
            }
        }
        figures[k] = classmate;
    }

    // The mirror goes into the x scale only: seats 3 and 4 get 0.52 * -1 = -0.52 and so face the
    // opposite way from seats 1 and 2.
    for (int k = 1; k <= 4; ++k) {
        figures[k]->setPosition(kSeats[k].place);
        figures[k]->setScaleX(0.52f * kSeats[k].mirror);
    }
    // The chosen child is seen from the front, so the reader takes that child's seat.
    const Seat& seat = kSeats[character];
    // Has to follow the loop above, which would otherwise put this classmate back at the table.
    // For character 3, figure 3 leaves and the reader goes to (759, -5) with x scale 0.5 * -1 =
    // -0.5 and z 2.
    figures[character]->setPosition(kOutOfSight);
    reader->setPosition(seat.place);
    reader->setScaleX(0.5f * seat.mirror);
    reader->setLocalZOrder(seat.readerZ);
}

void Libraryview::createPlayer(int character) {
    player = createChild(this, frontSkeletonName(character), 0.6f, {550, -15}, 2);
    player->setAnimation(kIdleTrack, "Idle", true);

    idleCharacters.push_back(playerIdle(player, playerVoice(char_name_library)));
    for (int k = 1; k <= kReader; ++k) {
        // Points into a global array, so it stays valid for as long as the callback is kept. The
        // prefix is read when the callback runs, not here.
        const std::string* prefix = &char_name_side[k];
        addIdleCharacter(
            figures[k], kFigureReactions[k], {"Idle", "Idle_Eb"},
            [prefix](const std::string& animation) { return playerVoiceFile(*prefix, animation); });
    }
    schedule(&GameScene::randomAnimation);

    dressForTheDay(player);
}

void Libraryview::Start_Vocal() {
    playEffectOnce("Aww It's Study time.mp3");
}

// -- touches ---------------------------------------------------------------------

bool Libraryview::onTouchesBegan(engine::Touch*, engine::Event*) {
    engine::Sprite* book = books[1];
    if (hits(book, touchPoint) && !isBusy(book)) {
        TapSound();
        hintLayer->HideHint();
        Touch_Method(1.0f);
        // Lasts longer than the one second until the redirect, so the book still refuses taps at
        // the moment touches come back on.
        lockFor(book, 2.0f);
        ScaleInOutEffectOnce(book);
        scheduleOnce(unlessLeaving([this] { mini_redirect(); }), 1.0f, "mini_redirect");
    } else if (hits(arrow, touchPoint) && arrow->isVisible()) {
        TapSound();
        // A hidden arrow fails the visibility test above, so it cannot be used twice; the same
        // test ignores taps during the first second, before the arrow appears.
        arrow->setVisible(false);
        Touch_Method(1.0f);
        scheduleOnce(unlessLeaving([this] { canteen_redirect(); }), 1.0f, "canteen_redirect");
    }
    return true;
}

// -- navigation ------------------------------------------------------------------

void Libraryview::mini_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, Minigame_levelscreen::createScene()));
}

void Libraryview::canteen_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, Canteenview::createScene()));
}
