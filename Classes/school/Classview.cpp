/*
 * Sets up the classroom, walks the child in to desk 1 and then waits for a tap on the board or the
 * arrow. The child is drawn by two skeletons: the side view `player` walks and fades out, and
 * `classmates[1]`, seen from behind, appears in its place. Taps are kept apart by timed locks on
 * `background` and `board`. The board pushes the mini-game levels over the room, while the arrow
 * replaces the room with the library.
 */
#include "school/Classview.h"

#include <iterator>
#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "home/ChildFigure.h"
#include "home/WalkSteps.h"
#include "minigames/Minigame_levelscreen2.h"
#include "school/Libraryview.h"
#include "school/SchoolFigures.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Classview::setup{
    .className = "Classview",
    .background = "Classview_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .narrowOverlay = true,
    .perFrameUpdate = true,
    .startVocalDelay = 4.5f,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup8,
    .stopEffectsAtCreation = true,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kRoundFadeSeconds = 1.0f;
constexpr engine::Vec2 kBoardHint{522, 505};
// The child reaches desk 1 at 2 + 3 = 5 s, so the hint is timed for that moment and the arrow for
// 1 s later.
constexpr float kBoardHintDelay = 5.0f;
constexpr float kArrowShowsAfter = 6.0f;
constexpr float kWalkStarts = 2.0f;

constexpr RoomPicture kDecorations[] = {
    {"Classview_cover.png", 77, 453, 1},   {"Classview_flower-pot.png", 849, 302, 1},
    {"Classview_object.png", 956, 182, 1}, {"Classview_frame.png", 833, 523, 1},
    {"Classview_book.png", 953, 344, 1},   {"Classview_eraser.png", 996, 306, 1},
};

// By desk: the table shadow, chair, table and shape, in the order built.
struct DeskPart {
    engine::Vec2 place;
    int z;
};
// Row 0 is empty so that a desk's number is its index. Each chair's z is one above that of its
// seat in `kSeats`, 2 over 1 at desks 1 and 2 and 4 over 3 at desks 3 and 4, so the chair is drawn
// over the classmate sitting in it.
constexpr DeskPart kDesks[5][4] = {
    {},
    {{{296, 136}, 1}, {{285, 183}, 2}, {{304, 192}, 1}, {{383, 129}, 4}},
    {{{707, 131}, 1}, {{715, 182}, 2}, {{697, 189}, 1}, {{377, 254}, 1}},
    {{{248, 23}, 1}, {{224, 45}, 4}, {{245, 68}, 3}, {{412, 252}, 4}},
    {{{732, 25}, 1}, {{752, 45}, 4}, {{726, 68}, 3}, {{582, 259}, 4}},
};
constexpr engine::Vec2 kDeskStart{996, 306};

struct Seat {
    engine::Vec2 place;
    int z;
};
constexpr Seat kSeats[5] = {{}, {{297, 53}, 1}, {{715, 56}, 1}, {{225, -90}, 3}, {{747, -90}, 3}};

const char* const kTeacherReactions[] = {"Idle_EB",    "Happy_EB", "Happy", "Left",       "Happy",
                                         "Lookaround", "Right",    "Down",  "Lipsing_EB", "Lipsing_Side"};

// Only the x scale is multiplied by `BtnScaleY`: with 0.9, say, a scale of 0.6 gives 0.54 across,
// while the height keeps what `createChild` set.
skeleton::SkeletonNode* addSkeleton(engine::Node* parent, const std::string& name, float scale,
                                    const engine::Vec2& point, int z) {
    skeleton::SkeletonNode* body = createChild(parent, name, scale, point, z);
    body->setScaleX(BtnScaleY * scale);
    return body;
}

}  // namespace

// -- creation ------------------------------------------------------------------

void Classview::Create_PlayArea() {
    arrow = createOnwardArrow(this, {105, 235}, kArrowShowsAfter);

    board = createSprite(this, "Classview_board.png", 516, 504, 1);
    createPictures(this, kDecorations);

    teacher = addSkeleton(this, "Girl", 0.6f, {254, 144}, 1);
    teacher->setAnimation(kIdleTrack, "Idle", false);
    addIdleCharacter(teacher, {std::begin(kTeacherReactions), std::end(kTeacherReactions)}, {"Idle"},
                     namedVoice("Teacher_%s.mp3"));
    schedule(&GameScene::randomAnimation);

    createSprite(this, "Classview_book-on-table1.png", 846, 109, 1);
    createSprite(this, "Classview_book-on-table2.png", 207, 243, 1);
    createSprite(this, "Classview_shape2.png", 599, 116, 4);
    createDesks();
    const int character = checkedCharacter();
    // Has to run before `createPlayer`, which starts an action on `classmates[1]`.
    createClassmates(character);
    createPlayer(character);
    hintLayer->ShowTapHintHand(kBoardHint, 0.0f, kBoardHintDelay);
}

void Classview::createDesks() {
    for (int k = 1; k <= 4; ++k) {
        const std::string number = std::to_string(k);
        // Lets one loop fill four member arrays. The order here, in `files` and in the second loop
        // must match the columns of `kDesks`: desk 2, part 1 makes "Classview_chair-2.png" at z 2,
        // stores it in `chairs[2]` and later moves it to (715, 182).
        engine::Sprite** parts[4] = {&tableShadows[k], &chairs[k], &tables[k], &shapes[k]};
        const std::string files[4] = {
            "Classview_table-" + number + "-shadow.png", "Classview_chair-" + number + ".png",
            "Classview_table-" + number + ".png", "Classview_shape" + number + ".png"};
        for (int part = 0; part < 4; ++part) {
            *parts[part] = createSprite(this, files[part], kDeskStart, kDesks[k][part].z);
        }
    }
    for (int k = 1; k <= 4; ++k) {
        engine::Sprite* parts[4] = {tableShadows[k], chairs[k], tables[k], shapes[k]};
        for (int part = 0; part < 4; ++part) {
            parts[part]->setPosition(kDesks[k][part].place);
        }
    }
}

void Classview::createClassmates(int character) {
    // Seat 1 wears the player's own look; seats 1 and 4 are of the player's sex, 2 and 3 of the other.
    const bool firstBackFirst = character == 1 || character == 3;
    const bool boy = character == 1 || character == 2;
    for (int seat = 1; seat <= 4; ++seat) {
        // Looks alternate from seat to seat, and the character decides the start: for 1 or 3 the
        // odd seats take "Back_Charcter" and the even ones "Back_Charcter_2"; for 2 or 4 it is the
        // other way round.
        const bool firstBack = (seat % 2 == 1) == firstBackFirst;
        skeleton::SkeletonNode* classmate = addSkeleton(this, firstBack ? "Back_Charcter" : "Back_Charcter_2",
                                                        0.45f, {100000, 100000}, kSeats[seat].z);
        classmate->setPosition(kSeats[seat].place);
        classmate->setAnimation(kIdleTrack, "Idle", false);
        classmates[seat] = classmate;
    }
    // Seat 1 is the player's own, so it stays transparent until the walk ends.
    classmates[1]->setOpacity(0);
    // The boys' seats go without the girl's hair.
    const int boySeats[2][2] = {{2, 3}, {1, 4}};
    // A boy player picks seats 1 and 4, a girl seats 2 and 3.
    for (int seat : boySeats[boy ? 1 : 0]) {
        HideSlot(classmates[seat], "Girl_Hair");
    }
}

void Classview::createPlayer(int character) {
    // Starts at a negative x that grows with `I5_Width`: with 40, say, it is -180.
    player = addSkeleton(this, sideSkeletonName(character), 0.45f,
                         {-2.0f * static_cast<float>(50 + I5_Width), 68}, 2);
    player->setAnimation(kIdleTrack, "Walk_Step_2_S", true);
    playerShadow = createSprite(player, "Common_Shadow.png", 19, 43, -1);
    playerShadow->setScale(1.2f);
    ShowSlot(player, "bag");
    if (character == 3 || character == 4) {
        hideGirlNightClothes(player);
    }

    // The walk to desk 1, where the same child is then seen from behind.
    player->runAction(engine::Sequence::create(engine::DelayTime::create(kWalkStarts),
                                               engine::MoveTo::create(3.0f, {213, 70}),
                                               engine::FadeTo::create(0.0f, 0)));
    // The 5 s must stay the sum of `kWalkStarts` and the 3 s move. With `kWalkStarts` at 3, say,
    // the child would be seen both walking and seated for 1 s.
    classmates[1]->runAction(
        engine::Sequence::create(engine::DelayTime::create(5.0f), engine::FadeTo::create(0.0f, 255)));
    background->runAction(footsteps(kWalkStarts, 3));
}

void Classview::Start_Vocal() {
    playEffectOnce("Good Morning Medam.mp3");
}

// -- touches ---------------------------------------------------------------------

bool Classview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // After a tap the background is locked for longer than the 1 s until the scene changes, 3 s
    // for the board and 1.5 s for the arrow, so that a second tap does not start another redirect.
    if (isBusy(background)) {
        return true;
    }
    if (hits(board, touchPoint) && !isBusy(player) && !isBusy(board)) {
        lockFor(board, 2.6f);
        TapSound();
        lockFor(background, 3.0f);
        hintLayer->HideHint();
        engine::AudioEngine::getInstance()->playEffect("Time to Play Some Mini Games.mp3", false, 1.0f, 0.0f,
                                                       1.0f);
        scheduleOnce(unlessLeaving([this] { Redirect_minigame(); }), 1.0f, "Redirect_minigame");
    } else if (hits(arrow, touchPoint) && arrow->isVisible()) {
        TapSound();
        arrow->setVisible(false);
        lockFor(background, 1.5f);
        scheduleOnce(unlessLeaving([this] { library_redirect(); }), 1.0f, "library_redirect");
    }
    return true;
}

// -- navigation ------------------------------------------------------------------

void Classview::Redirect_minigame() {
    pushSceneOnce(Minigame_levelscreen2::createScene());
}

void Classview::library_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, Libraryview::createScene()));
}
