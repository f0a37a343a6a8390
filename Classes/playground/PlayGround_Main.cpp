/*
 * Builds the playground hub and leads from it to the rides or home. Create_PlayArea puts up the
 * pictures and the player, picks the two classmates from the player's identity, and only then adds
 * their figures. A touch on the back button or on a piece of equipment locks the background and
 * schedules the change of scene a moment later, so the tap sound is heard first. The equipment's
 * number is kept in selectedEquipment between the tap and Start_animation. Rides are pushed on top
 * of the hub, while going home replaces it.
 */
#include "playground/PlayGround_Main.h"

#include <iterator>
#include <utility>

#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "playground/BacktoHome.h"
#include "playground/Hourseview.h"
#include "playground/JumpingView.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "playground/Seasawview.h"
#include "playground/Slideview.h"
#include "playground/Swingview.h"
#include "school/SchoolFigures.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/TransitionRoundFade.h"

std::string char_name_side1[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup PlayGround_Main::setup{
    .className = "PlayGround_Main",
    .background = "playground_grass_bg.png",
    .backKey = BackKey::ToScene,
    .backTarget = &BacktoHome::createScene,
    .stopEffectsAtCreation = true,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr float kEquipmentRest = 1.0f;
// Each delay is shorter than its lock: a ride opens at 0.5 s under a lock of 1 s, and the way home
// starts at 1 s under a lock of 1.5 s. A delay longer than its lock would let a second tap in
// before the first has acted.
constexpr float kRideAfter = 0.5f;
constexpr float kBackRest = 1.5f;
constexpr float kHomeAfter = 1.0f;
constexpr float kRoundFadeSeconds = 1.0f;

const char* const kPlayerReactions[] = {"Happy_Eb", "Happy", "Idle_Eb", "Happy", "Happy"};
const char* const kPartnerReactions[] = {"Ride_Fast_Happy", "Ride_Happy",        "Ride_Idle",
                                         "Ride_Idle_Eb",    "Ride_idle_to_slow", "Ride_mid_to_fast",
                                         "Ride_Happy",      "Ride_Happy"};

// One row of the hub's picture table. `member` names the field that keeps the sprite, null when no
// later code needs it; `narrowX` sets the x scale to BtnScaleY, and `mirrored` flips the picture
// left to right.
struct HubPicture {
    SceneryPicture picture;
    engine::Sprite* PlayGround_Main::*member = nullptr;
    bool narrowX = false;
    bool mirrored = false;
};

// Returns a function that turns an animation name into this child's voice file. The child is
// captured by value, so the function stays valid after the caller returns; it indexes
// char_name_side1, so the number must lie within that table.
std::function<std::string(const std::string&)> voiceOf(int child) {
    return
        [child](const std::string& animation) { return playerVoiceFile(char_name_side1[child], animation); };
}

}  // namespace

// -- building ------------------------------------------------------------------

void PlayGround_Main::Create_PlayArea() {
    addPictures();
    const int character = checkedCharacter();
    addPlayer(character);
    // Both globals must be set before the partners are added, since addSwingPartner and
    // addSeesawPartner read them. For player 3 the swing gets child 1 and the seesaw child 2.
    Which_Swingchar = swingClassmateOf(character);
    Which_Seasawchar = seesawClassmateOf(character);
    addSwingPartner();
    addSeesawPartner();
    schedule(&GameScene::randomAnimation);
    playSceneLoop("kids garden ambience.mp3");
}

void PlayGround_Main::addPictures() {
    // The chain and the seat share this x, so they stay lined up when I5_Width shifts them.
    const float chainX = 870.0f + static_cast<float>(I5_Width / 2);
    // Row order is drawing order among rows of equal z. The chains and seats at z 4 lie over the
    // figures at z 2, and the back button at z 5 lies over everything in the table.
    const HubPicture pictures[] = {
        {{"Minigame_back-button.png", 61, 710, 5}, &PlayGround_Main::backButton, true},
        {{"playground_sky.png", 512, 690, 1}},
        {kCloud1, nullptr},
        {{"playground_mountain1.png", 177, 647, 1}},
        {{"playground_tree1.png", 66, 659, 1}},
        {kCloud2, nullptr},
        {{"playground_mountain2.png", 471, 643, 1}},
        {{"playground_tree2.png", 964, 691, 1}},
        {{"playground_home1.png", 263, 645, 1}},
        {{"playground_home2.png", 370, 646, 1}},
        {{"playground_home3.png", 175, 656, 1}},
        {{"playground_frence.png", 512, 617, 1}},
        {{"playground_grass-object1.png", 48, 390, 1}},
        {{"playground_grass-object2.png", 943, 434, 1}},
        {{"playground_grass-object3.png", 982, 29, 1}},
        {{"playground_grass-object4.png", 431, 602, 1}},
        {{"playground_slider.png", 529, 365, 1}, &PlayGround_Main::sliderPicture},
        {{"playground_slide.png", 530, 588, 1}, &PlayGround_Main::slidePicture},
        {{"playground_toy.png", 661, 433, 1}},
        {{"playground_jumping-shadow.png", 189, 505, 1}},
        {{"playground_jumping.png", 186, 608, 1}, &PlayGround_Main::trampolinePicture},
        {{"playground_horse.png", 243, 161, 1}, &PlayGround_Main::horsePicture},
        {{"playground_swing.png", 830, 637, 1}, &PlayGround_Main::swingPicture},
        {{"playground_chain.png", chainX, 660, 4}, nullptr, true},
        {{"playground_swing-seat.png", chainX, 660, 4}, nullptr, true},
        {{"playground_chain.png", 100000, 100000, 4}},
        {{"playground_swing-seat.png", 100000, 100000, 4}},
        {{"Playground_seasaw-shadow.png", 781, 121, 1}},
        {{"Playground_seasaw_part.png", 771, 118, 1}},
        {{"Playground_seasaw.png", 771, 118, 1}},
        {{"seasaw_handle.png", 919, 153, 1}, nullptr, false, true},
        {{"Playground_seasaw-centre.png", 771, 118, 3}, &PlayGround_Main::seesawCentrePicture},
    };
    int cloud = 0;
    for (const HubPicture& row : pictures) {
        engine::Sprite* sprite = addSceneryPicture(this, row.picture);
        // A row with a drift is a cloud and takes the next place in `clouds`. That array holds
        // two, so the table must not carry a third drifting row without enlarging it.
        if (row.picture.drift != nullptr) {
            clouds[cloud++] = sprite;
        }
        if (row.member != nullptr) {
            // Writes through the pointer to member, which is how a table row fills a field such as
            // swingPicture. The touch code uses these fields without a null check, so their rows
            // must stay in the table.
            this->*row.member = sprite;
        }
        if (row.narrowX) {
            sprite->setScaleX(BtnScaleY);
        }
        sprite->setFlippedX(row.mirrored);
    }
}

void PlayGround_Main::addPlayer(int character) {
    playerSkeleton = createChild(this, sideSkeletonName(character), 0.35f, {70.0f, 253.0f}, 2);
    playerSkeleton->setAnimation(kIdleTrack, "Idle", false);
    playerSkeleton->setScaleX(0.35f * BtnScaleY);
    // The shadow is a child of the skeleton, so it moves and scales with it: 1.2 times the
    // figure's 0.35 gives a height scale of 0.42 on the hub. Its z of -1 puts it behind the
    // figure.
    engine::Sprite* shadow = createSprite(playerSkeleton, "Common_Shadow.png", 19.0f, 43.0f, -1);
    shadow->setScale(1.2f);
    HideSlot(playerSkeleton, "bag");
    HideSlot(playerSkeleton, "patta");
    // Children 3 and 4 are the girls; their figure has further clothing slots to hide.
    if (character == 3 || character == 4) {
        hideGirlNightClothes(playerSkeleton);
        HideSlot(playerSkeleton, "CHADDI_F");
    }

    addIdleCharacter(playerSkeleton, {std::begin(kPlayerReactions), std::end(kPlayerReactions)},
                     {"Idle", "Idle_Eb"}, voiceOf(character));
}

void PlayGround_Main::addSwingPartner() {
    swingPartnerSkeleton = createChild(this, swingSkeleton(Which_Swingchar), 0.21f, {796.0f, 527.0f}, 2);
    swingPartnerSkeleton->setScaleX(0.21f * BtnScaleY);
    swingPartnerSkeleton->setAnimation(kIdleTrack, "PG_Fast_To_Mid", true);
    // The figure's own swing is hidden because the hub draws the chain and the seat as separate
    // pictures. Unlike the other two children, this one is not registered for idling and simply
    // loops its swinging.
    HideSlot(swingPartnerSkeleton, "swing");
    dressSwingFigure(swingPartnerSkeleton, Which_Swingchar);
}

void PlayGround_Main::addSeesawPartner() {
    seesawPartnerSkeleton = createChild(this, sideSkeletonName(Which_Seasawchar), 0.45f, {571.0f, 52.0f}, 2);
    seesawPartnerSkeleton->setAnimation(kIdleTrack, "Ride_Idle_Eb", true);
    seesawPartnerSkeleton->setScaleX(0.45f * BtnScaleY);

    addIdleCharacter(seesawPartnerSkeleton, {std::begin(kPartnerReactions), std::end(kPartnerReactions)},
                     {"Ride_Idle", "Ride_Idle_Eb"}, voiceOf(Which_Seasawchar));
}

void PlayGround_Main::Start_Vocal() {
    playEffectOnce("Hello Students,It's Play Time.mp3");
}

// -- touches -------------------------------------------------------------------

bool PlayGround_Main::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The background's lock is the gate for the whole hub: while it holds, neither the back button
    // nor the equipment reacts, so one tap leads to one change of scene.
    if (isBusy(background)) {
        return true;
    }
    if (backButton->getBoundingBox().containsPoint(touchPoint)) {
        TapButtonSound();
        lockFor(background, kBackRest);
        scheduleOnce(unlessLeaving([this] { backtohome(); }), kHomeAfter, "backtohome");
        return true;
    }
    // The numbers index the `rides` table in Start_animation, so the two must change together. The
    // slide is made of two pictures that both give 2. Where boxes overlap, the earlier row wins,
    // because the loop returns at the first hit.
    const std::pair<engine::Sprite*, int> equipment[] = {
        {trampolinePicture, 1},   {slidePicture, 2}, {sliderPicture, 2},
        {seesawCentrePicture, 3}, {swingPicture, 4}, {horsePicture, 5},
    };
    for (const auto& [picture, number] : equipment) {
        if (picture->getBoundingBox().containsPoint(touchPoint)) {
            TapSound();
            selectedEquipment = number;
            lockFor(background, kEquipmentRest);
            scheduleOnce(unlessLeaving([this] { Start_animation(); }), kRideAfter, "Start_animation");
            return true;
        }
    }
    return true;
}

// -- navigation ------------------------------------------------------------------

void PlayGround_Main::Start_animation() {
    // The table holds functions, not scenes, so only the chosen ride is built. Entry 0 is null and
    // is kept from being called by the range check below.
    engine::Scene* (*const rides[6])() = {nullptr,
                                          &JumpingView::createScene,
                                          &Slideview::createScene,
                                          &Seasawview::createScene,
                                          &Swingview::createScene,
                                          &Hourseview::createScene};
    if (selectedEquipment >= 1 && selectedEquipment <= 5) {
        pushSceneOnce(rides[selectedEquipment]());
    }
}

void PlayGround_Main::backtohome() {
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, BacktoHome::createScene()));
}
