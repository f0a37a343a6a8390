/*
 * Builds the trampoline ride and plays its one interaction. Create_PlayArea lays out the scenery,
 * the trampoline and the child, and registers the child for random idling. A touch is offered to
 * the close button first; otherwise a tap on the child, when it is not busy, runs bounce, which
 * queues the child's jump steps and a timed run of trampoline pictures side by side. Nothing links
 * the two timelines but their durations, so a change to one has to be matched in the other by
 * hand.
 */
#include "playground/JumpingView.h"

#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "playground/PlaygroundChildren.h"
#include "playground/PlaygroundScenery.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"

std::string char_name_jump[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup JumpingView::setup = rideSetup("JumpingView");

namespace {

constexpr int kIdleTrack = 1;
constexpr float kBounceRest = 4.0f;

const SceneryPicture kSceneryBehind[] = {
    {"playground_sky.png", 512, 690, 1},  {"jumping_mountain.png", 419, 689, 1},
    {"jumping_house-1.png", 483, 671, 1}, {"jumping_house-2.png", 664, 676, 1},
    {"jumping_house-3.png", 939, 676, 1}, {"jumping_treee.png", 113, 634, 1},
    {"jumping_frence.png", 360, 618, 1},  {"jumping_grass-object.png", 995, 559, 1},
};
constexpr SceneryPicture kTrampoline{"jumping_jumpingtool4.png", 515, 164, 1};
constexpr SceneryPicture kGrass{"jumping_grass-1.png", 492, 41, 1};

}  // namespace

void JumpingView::Create_PlayArea() {
    addScenery(this, kSceneryBehind);
    // Added after the backdrop and before the grass at the same z, so the grass draws over the
    // trampoline's foot; the child at z 2 stands in front of both.
    trampoline = addSceneryPicture(this, kTrampoline);
    addSceneryPicture(this, kGrass);

    playerSkeleton = createChild(this, frontSkeletonName(checkedCharacter()), 0.75f, {549.0f, 88.0f}, 2);
    playerSkeleton->setScaleX(0.75f * BtnScaleY);
    playerSkeleton->setAnimation(kIdleTrack, "Idle", true);
    dressForTheDay(playerSkeleton);

    idleCharacters.push_back(playerIdle(playerSkeleton, playerVoice(char_name_jump)));
    schedule(&GameScene::randomAnimation);

    addCloseButton();
    hintLayer->ShowTapHintHand({535.0f, 377.0f}, 0.0f, 1.0f);
}

void JumpingView::Start_Vocal() {
    playEffectOnce("Trampling.mp3");
}

bool JumpingView::onTouchesBegan(engine::Touch*, engine::Event*) {
    // A tap that closes the ride starts nothing more in it.
    if (closeIfTapped(touchPoint)) {
        return true;
    }
    if (playerSkeleton->getBoundingBox().containsPoint(touchPoint) && !isBusy(playerSkeleton)) {
        bounce();
    }
    return true;
}

void JumpingView::bounce() {
    hintLayer->HideHint();
    // Input rests for 4 s, longer than the 3.1 s the pictures take, so a second tap cannot start
    // another picture sequence on top of this one.
    Touch_Method(kBounceRest);
    playerSkeleton->setAnimation(kIdleTrack, "Pg_Jump_Step_1", false);
    // The first step replaces whatever the idling left on the track; these five are queued behind
    // it, which makes steps 1, 2, 3 play twice.
    for (const char* step :
         {"Pg_Jump_Step_2", "Pg_Jump_Step_3", "Pg_Jump_Step_1", "Pg_Jump_Step_2", "Pg_Jump_Step_3"}) {
        playerSkeleton->addAnimation(kIdleTrack, step, false, 0.0f);
    }
    // Each picture shows when its step ends: sunk at 0.35, 0.45 and 0.55 s, back at rest at 1.3 s.
    const auto sinkAndSpringBack = [](std::vector<engine::FiniteTimeAction*>& steps) {
        steps.push_back(ImageChange::create("jumping_jumpingtool3.png", 0.35f));
        steps.push_back(ImageChange::create("jumping_jumpingtool2.png", 0.1f));
        steps.push_back(ImageChange::create("jumping_jumpingtool1.png", 0.1f));
        steps.push_back(ImageChange::create("jumping_jumpingtool4.png", 0.75f));
    };
    std::vector<engine::FiniteTimeAction*> steps;
    sinkAndSpringBack(steps);
    // The first round ends at 1.3 s, so the second starts at 1.8 s and ends at 3.1 s with the
    // resting picture showing again.
    steps.push_back(engine::DelayTime::create(0.5f));
    sinkAndSpringBack(steps);
    trampoline->runAction(engine::Sequence::create(steps));
}
