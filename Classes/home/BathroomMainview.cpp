/*
 * Leads the child through toilet, wash basin and bath in a fixed order, then back to the bedroom.
 * A tap picks one of four Walk records, walk() plays it and schedules its follow-up, and that
 * pushes the next scene or pops this one. After a pushed scene pops, update() reads the progress
 * flags and has standAt() place the child for the next station. IsPushPop is shared with the
 * bedroom: this scene clears it after its own pushed scenes and sets it again just before it pops
 * itself.
 */
#include "home/BathroomMainview.h"

#include <functional>
#include <iterator>

#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "home/Bathview.h"
#include "home/ChildFigure.h"
#include "home/ToiletView.h"
#include "home/WalkSteps.h"
#include "home/WashBasin.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

// Indexed by character, with 1 to 4 filled in; playerVoice() receives the table in
// Create_PlayArea().
std::string char_name_side2[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup BathroomMainview::setup{
    .className = "BathroomMainview",
    .background = "Mainbath_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 50,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup3,
};

/// One walk of the child: where to, how, and what follows.
struct BathroomMainview::Walk {
    float seconds;
    engine::Vec2 destination;
    // Goes to walkSteps() for the figure's animation; `footsteps` below is a separate count for
    // the action on the background.
    int strides;
    float footstepDelay;
    int footsteps;
    // Counted from the start of the walk, so it must not be shorter than `seconds`, or the next
    // scene would cut the walk short.
    float followAfter;
    void (BathroomMainview::*follow)();
    const char* followKey;
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kFigureScale = 0.52f;

const char* const kReactions[] = {"Idle_N_Eb", "Idle_N_Eb", "Idle_N", "Idle_N_Eb", "Idle_N"};

struct Prop {
    const char* file;
    float x;
    // How many times `I5_Width` is added (negative: taken away).
    int widths;
    float y;
};

const Prop kProps[] = {
    {"Mainbath_mirror.png", 556, 2, 533},    {"Mainbath_washing-mashine.png", 825, 2, 314},
    {"Mainbath_washbasin.png", 668, 2, 416}, {"Mainbath_flower-port.png", 459, 2, 463},
    {"Mainbath_toilet.png", 939, 2, 215},    {"Mainbath_object-1.png", 475, 2, 217},
    {"Mainbath_object-2.png", 669, 2, 512},  {"Mainbath_towel.png", 818, 2, 547},
    {"Mainbath_basket.png", 831, 2, 460},    {"Mainbath_shampoo-bottel.png", 684, 2, 434},
    {"Mainbath_bath.png", 207, -2, 211},     {"Mainbath_shower-shadow.png", 268, -2, 445},
    {"Mainbath_shower.png", 288, -2, 444},   {"Mainbath_curtain.png", 220, -2, 380},
};

// With I5_Width at 10, for example, the toilet at 939 with 2 widths lands on 959 and the bath at
// 207 with -2 widths on 187. At 0 the table's numbers apply unchanged.
float shifted(float x, int widths) {
    return x + static_cast<float>(widths * I5_Width);
}

}  // namespace

// -- creation ------------------------------------------------------------------

void BathroomMainview::Create_PlayArea() {
    character = checkedCharacter();
    for (const Prop& prop : kProps) {
        engine::Sprite* picture = createSprite(this, prop.file, shifted(prop.x, prop.widths), prop.y, 1);
        // A std::string makes the comparisons below go by text and not by pointer. These three
        // pictures are tap targets, so a file renamed in kProps has to be renamed here too, or its
        // member would not be set.
        const std::string file = prop.file;
        if (file == "Mainbath_mirror.png") {
            mirror = picture;
        } else if (file == "Mainbath_toilet.png") {
            toilet = picture;
        } else if (file == "Mainbath_bath.png") {
            bath = picture;
        }
    }

    playerSkeleton = createChild(this, sideSkeletonName(character), kFigureScale, {122.0f, 10.0f}, 2);
    playerSkeleton->setAnimation(kIdleTrack, "Idle_N", false);
    addIdleCharacter(playerSkeleton, {std::begin(kReactions), std::end(kReactions)}, {"Idle_N", "Idle_N"},
                     playerVoice(char_name_side2));
    // Runs the idle reactions while the child stands. It is unscheduled before each walk, so a
    // reaction cannot break into the steps, and standAt() schedules it again.
    schedule(&GameScene::randomAnimation);

    // A child of the figure, so it moves and turns with it and needs no actions of its own.
    shadow = createSprite(playerSkeleton, "Common_Shadow.png", 19.0f, 43.0f, -1);
    shadow->setScale(1.2f);

    // The child arrives in night clothes, so a girl's uniform slots are hidden, the same four the
    // bedroom hides on its side figure.
    if (isGirl(character)) {
        for (const char* slot : {"Girl_Dress", "CHADDI_F", "SHOE_f", "sit_leg"}) {
            HideSlot(playerSkeleton, slot);
        }
    }
    HideSlot(playerSkeleton, "bag");
    HideSlot(playerSkeleton, "patta");

    hintLayer->ShowTapHintHand({shifted(915.0f, 2), 159.0f}, 0.0f, 1.0f);

    arrow = createSprite(this, "Common_Arrow.png", shifted(105.0f, -2), 235.0f, 10);
    arrow->setVisible(false);
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, {-15.0f, 0.0f}), engine::MoveBy::create(0.3f, {15.0f, 0.0f}))));
}

// -- taps ----------------------------------------------------------------------

bool BathroomMainview::onTouchesBegan(engine::Touch*, engine::Event*) {
    engine::Sprite* target = nullptr;
    const Walk* route = nullptr;
    // The four routes are static: their shifted() positions are worked out at the first touch and
    // then kept, so I5_Width must have its final value by then. Three of them share
    // toilet_redirect(), which chooses the scene by the flags and not by the route.
    static const Walk toToilet{5.5f,
                               {shifted(815.0f, 2), 63.0f},
                               5,
                               1.0f,
                               6,
                               5.6f,
                               &BathroomMainview::toilet_redirect,
                               "toilet_redirect"};
    static const Walk toMirror{3.0f,
                               {shifted(583.0f, 2), 202.0f},
                               3,
                               0.1f,
                               4,
                               3.0f,
                               &BathroomMainview::toilet_redirect,
                               "toilet_redirect"};
    static const Walk toBath{3.0f,
                             {shifted(375.0f, -2), 175.0f},
                             2,
                             1.0f,
                             4,
                             3.0f,
                             &BathroomMainview::toilet_redirect,
                             "toilet_redirect"};
    static const Walk outOfTheRoom{4.0f,
                                   {shifted(100.0f, -2), 10.0f},
                                   5,
                                   1.0f,
                                   6,
                                   4.0f,
                                   &BathroomMainview::badroom_redirect,
                                   "badroom_redirect"};

    // The toilet needs no flag, the mirror waits for Istoiletonce and the bath for IsWashonce,
    // which fixes the order. A tap on a station whose turn has not come matches nothing and has no
    // effect.
    if (hits(toilet, touchPoint) && isUnused(toilet)) {
        target = toilet;
        route = &toToilet;
    } else if (hits(mirror, touchPoint) && isUnused(mirror) && Istoiletonce == 1) {
        target = mirror;
        route = &toMirror;
    } else if (hits(bath, touchPoint) && isUnused(bath) && IsWashonce == 1) {
        target = bath;
        route = &toBath;
    } else if (hits(arrow, touchPoint) && arrow->isVisible()) {
        // Hiding the arrow stops a second tap, so this branch needs no markUsed() and returns
        // before the shared code below.
        arrow->setVisible(false);
        TapSound();
        playerSkeleton->clearTracks();
        unschedule(&GameScene::randomAnimation);
        // After the bath the child faces right, and the way out leads left.
        playerSkeleton->setScaleX(-kFigureScale);
        walk(outOfTheRoom);
        return true;
    }
    if (route != nullptr) {
        TapSound();
        // Marked before the walk begins, so another tap on the same station cannot start a second
        // walk on top of it.
        markUsed(target);
        hintLayer->HideHint();
        playerSkeleton->clearTracks();
        unschedule(&GameScene::randomAnimation);
        walk(*route);
    }
    return true;
}

// The background runs the footsteps, so the back key rests until they end.
void BathroomMainview::walk(const Walk& route) {
    // The move and the step animation run at the same time on the figure; the first changes its
    // place, the second its pose.
    playerSkeleton->runAction(engine::MoveTo::create(route.seconds, route.destination));
    playerSkeleton->runAction(walkSteps(playerSkeleton, route.strides));
    background->runAction(footsteps(route.footstepDelay, route.footsteps));
    // Copied so that the delayed call holds the member pointer itself and not the reference
    // `route`.
    const auto follow = route.follow;
    scheduleOnce(unlessLeaving([this, follow] { (this->*follow)(); }), route.followAfter, route.followKey);
}

// -- navigation ----------------------------------------------------------------

void BathroomMainview::toilet_redirect() {
    // Read in order, the flags give the next station: toilet 0 opens the toilet, toilet 1 with
    // wash 0 the basin, and both at 1 the bath.
    if (Istoiletonce == 0) {
        pushSceneOnce(ToiletView::createScene());
    } else if (Istoiletonce == 1 && IsWashonce == 0) {
        pushSceneOnce(WashBasin::createScene());
    } else if (Istoiletonce == 1 || IsWashonce == 1) {
        pushSceneOnce(Bathview::createScene());
    }
}

// Sets both flags before the pop, so the bedroom's update() finds them and runs backFromBath().
void BathroomMainview::badroom_redirect() {
    IsPushPop = true;
    Is_bathComplete = 1;
    popSceneOnce();
}

// -- per frame -----------------------------------------------------------------

void BathroomMainview::update(float delta) {
    GameScene::update(delta);
    if (!IsPushPop) {
        return;
    }
    const float w = static_cast<float>(I5_Width);
    // The three cases exclude each other. With toilet 1, wash 1 and bath 0, for example, the first
    // fails on IsWashonce and the second places the child facing the bath, with the hint on it.
    // IsPushPop is cleared in standAt(), so the chosen case runs for one frame only.
    if (Istoiletonce != 0 && IsWashonce == 0) {
        standAt(-kFigureScale, {700.0f + w, 63.0f});
        hintLayer->ShowTapHintHand({shifted(588.0f, 2), 454.0f}, 0.0f, 0.5f);
    } else if (IsWashonce != 0 && Isbathonce == 0) {
        standAt(-kFigureScale, {565.0f, 120.0f});
        hintLayer->ShowTapHintHand({shifted(305.0f, -2), 225.0f}, 0.0f, 0.5f);
    } else if (Isbathonce != 0) {
        standAt(kFigureScale, {375.0f, 120.0f});
        // Shown only once the bath is done, which makes the arrow the last step in this room.
        arrow->setVisible(true);
    }
}

// Ends the earlier walk before placing the child, so no leftover action moves the figure from its
// new spot. The sign of scaleX sets the direction: negative faces left, positive right.
void BathroomMainview::standAt(float scaleX, const engine::Vec2& place) {
    IsPushPop = false;
    playerSkeleton->stopAllActions();
    playerSkeleton->setAnimation(kIdleTrack, "Idle_N", false);
    schedule(&GameScene::randomAnimation);
    playerSkeleton->setScaleX(scaleX);
    playerSkeleton->setPosition(place);
}
