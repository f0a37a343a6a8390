/*
 * Runs a feeding close-up in which three foods are dragged one at a time to the child's mouth.
 * Create_PlayArea builds the room, the child and the foods; after that the touch handlers share
 * pickedFood, where 0 means an empty hand. A touch picks a food up, a move carries it and tests it
 * against the lip bone, and lifting the finger early puts it back. A bite goes through eat, which
 * counts it in bitesEaten and starts the shrink that ends in food_particle. That step schedules
 * the praise and, after the third bite, the pop.
 */
#include "home/Kitchenzoom.h"

#include <string>
#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"

std::string char_name[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup Kitchenzoom::setup{
    .className = "Kitchenzoom",
    .background = "Kitchenzoom_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 100,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup11,
};

namespace {

constexpr int kIdleTrack = 1;
constexpr int kFoods = 3;
constexpr int kCarriedZ = 5;
// The food rides above the finger so the child sees it reach the mouth.
constexpr float kFoodLift = 50.0f;
constexpr float kBiteInputPause = 1.8f;
const engine::Vec2 kMouth{525.0f, 355.0f};
const engine::Vec2 kCrumbs{533.0f, 365.0f};

// Pictures near the screen's sides move out by twice `I5_Width`.
float nearSide(float x) {
    // I5_Width is read at call time, so the result follows its value when the scene is built; with
    // a width of 10, x 541 becomes 561.
    return x + 2.0f * static_cast<float>(I5_Width);
}

struct FoodPlace {
    engine::Vec2 position;
    int z;
};

// By food 1 to 3 (index 0 unused).
const FoodPlace kFoodPlaces[kFoods + 1] = {{}, {{475, 175}, 3}, {{571, 164}, 4}, {{471, 188}, 4}};

const char* const kPraise[] = {"Dilicious.mp3", "Hmmmm Yummy.mp3", "Tasty.mp3", "Yummy BreakFast.mp3"};

}  // namespace

// -- play area -----------------------------------------------------------------

void Kitchenzoom::Create_PlayArea() {
    const RoomPicture pictures[] = {
        {"Kitchenzoom_chair.png", 537, 189, 2},
        {"Kitchenzoom_table.png", 498, 125, 3},
        {"Kitchenzoom_kitchen.png", nearSide(541), 513, 1},
        {"Kitchenzoom_object.png", nearSide(723), 738, 1},
        {"Kitchenzoom_plate.png", nearSide(214), 679, 1},
        {"Kitchenzoom_jar1.png", nearSide(604), 719, 1},
        {"Kitchenzoom_jar2.png", nearSide(516), 700, 1},
        {"Kitchenzoom_jar3.png", nearSide(467), 700, 1},
        {"Kitchenzoom_jar4.png", nearSide(419), 721, 1},
        {"Kitchenzoom_jar5.png", nearSide(703), 696, 1},
        {"Kitchenzoom_knife1.png", nearSide(714), 639, 1},
        {"Kitchenzoom_knife2.png", nearSide(769), 637, 1},
    };
    createPictures(this, pictures);

    frontSkeleton = createChild(this, frontSkeletonName(checkedCharacter()), 1.0f, {562.0f, -150.0f}, 2);
    frontSkeleton->setAnimation(kIdleTrack, "Idle", true);

    IdleCharacter idle = playerIdle(frontSkeleton, playerVoice(char_name));
    idle.voice = &voiceSoundId;
    idleCharacters.push_back(std::move(idle));
    schedule(&GameScene::randomAnimation);

    dressForTheDay(frontSkeleton);

    createSprite(this, "Kitchenzoom_tablebowl.png", 307.0f, 200.0f, 3);
    createSprite(this, "Kitchenzoom_tableplate.png", 525.0f, 195.0f, 3);

    for (int k = 1; k <= kFoods; ++k) {
        foodSprite[k] = createSprite(this, numberedFile("Kitchenzoom_food%d.png", k), kFoodPlaces[k].position,
                                     kFoodPlaces[k].z);
        // With the anchor at the bottom centre, a position is the food's foot, so its box reaches
        // upward from there towards the lip.
        foodSprite[k]->setAnchorPoint({0.5f, 0.0f});
    }

    showDragHint(370.0f);
}

void Kitchenzoom::showDragHint(float toY) {
    hintLayer->OneWayHintAnimation(0.5f, 485.0f, 196.0f, 547.0f, toY, -1, 2.0f);
}

// -- touches -------------------------------------------------------------------

bool Kitchenzoom::onTouchesBegan(engine::Touch*, engine::Event*) {
    // Where foods overlap, the higher slot wins.
    for (int k = kFoods; k >= 1; --k) {
        // Eaten foods are skipped by flag, since their sprites stay in the array after shrinking.
        if (m_eaten[k] || !foodSprite[k]->getBoundingBox().containsPoint(touchPoint)) {
            continue;
        }
        TapSound();
        hideUi();
        hintLayer->HideHint();
        pickedFood = k;
        // The food jumps to the finger itself; the lift is added from the first move on.
        foodSprite[k]->setPosition(touchPoint);
        foodSprite[k]->setLocalZOrder(kCarriedZ);
        break;
    }
    return true;
}

void Kitchenzoom::onTouchesMoved(engine::Touch*, engine::Event*) {
    const int k = pickedFood;
    if (k < 1) {
        return;
    }
    foodSprite[k]->setPosition(touchPoint.x, touchPoint.y + kFoodLift);
    const engine::Vec2 lip = frontSkeleton->getBoneWorldPosition("Face/Ohh_Lip");
    // The bone's point is in the skeleton's space, while the food's box is in the layer's, so it
    // passes through world space before the two are compared.
    lipPoint = convertToNodeSpace(frontSkeleton->convertToWorldSpace(lip));
    if (foodSprite[k]->getBoundingBox().containsPoint(lipPoint)) {
        eat(k);
    }
}

void Kitchenzoom::eat(int k) {
    showUi();
    ++bitesEaten;
    voiceSoundId.stop();
    frontSkeleton->setAnimation(kIdleTrack, "Eating", false);
    // The bite is already counted, so the third one compares 3 with 3 and queues "Laugh" behind
    // the eating animation; the first two queue "Happy".
    frontSkeleton->addAnimation(kIdleTrack, bitesEaten == kFoods ? "Laugh" : "Happy", false, 0.0f);
    m_eaten[k] = true;
    foodSprite[k]->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.0f), engine::MoveTo::create(0.5f, kMouth)),
        callUnlessLeaving([this] { food_particle(); })));
    // Emptying the hand makes further moves of the same touch do nothing and keeps onTouchesEnded
    // from pulling the shrinking food back to the table.
    pickedFood = 0;
    Touch_Method(kBiteInputPause);
}

void Kitchenzoom::onTouchesEnded(engine::Touch*, engine::Event*) {
    const int k = pickedFood;
    if (k > 0) {
        showUi();
        foodSprite[k]->setPosition(kFoodPlaces[k].position);
        foodSprite[k]->setLocalZOrder(kFoodPlaces[k].z);
        pickedFood = 0;
    }
    // This also runs for touches that held nothing, so the hint keeps coming back until the first
    // bite.
    if (bitesEaten == 0) {
        showDragHint(372.0f);
    }
}

// -- timed steps ---------------------------------------------------------------

void Kitchenzoom::food_particle() {
    // Each bite's crumbs leave once they have fallen, so nothing piles up.
    engine::ParticleSystem* crumbs = AddParticle(this, "eatingCrumbs.plist", kCrumbs, false, true, 0);
    crumbs->setLocalZOrder(10);
    IsEatOnce = 1;
    scheduleOnce([this](float) { Appreciation(); }, 2.0f, "Appreciation");
    // The shrink takes 0.5 s before this point, so the scene pops about 4.5 s after the third
    // bite, leaving room for the praise at 2.5 s.
    if (bitesEaten == kFoods) {
        scheduleOnce(unlessLeaving([this] { redirect(); }), 4.0f, "redirect");
    }
}

void Kitchenzoom::Appreciation() {
    // The mask keeps the two lowest bits, giving 0 to 3 to match the four clips; a random 7 picks
    // index 3. Another number of clips needs another way to choose.
    playEffectOnce(kPraise[arc4random() & 3u]);
}

void Kitchenzoom::redirect() {
    popSceneOnce();
}

void Kitchenzoom::showUi() {
    commonLayer->setVisible(true);
}

void Kitchenzoom::hideUi() {
    commonLayer->setVisible(false);
}
