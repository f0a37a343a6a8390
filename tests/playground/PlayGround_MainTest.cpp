/*
 * Checks the playground hub: how it opens, which classmates it picks, which ride a tap opens, how
 * it leaves for home and how it stands still under a ride. Tests tap fixed scene points or set an
 * animation, and often sample just before and just after a delay is due to pin its length. What
 * the hub decides is read from selectedEquipment, the globals Which_Swingchar and
 * Which_Seasawchar, the recorded sounds and the scene stack. Which_character must be set before
 * the hub opens, because the classmates are chosen from it then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/KeyCode.h"
#include "playground/BacktoHome.h"
#include "playground/PlayGround_Main.h"
#include "playground/PlaygroundStage.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

const engine::Vec2 kBack{61.0f, 710.0f};
const engine::Vec2 kTrampoline{186.0f, 608.0f};
const engine::Vec2 kSlide{530.0f, 588.0f};
// A second point that opens the same ride as kSlide, with equipment number 2.
const engine::Vec2 kSlider{529.0f, 365.0f};
const engine::Vec2 kSeesaw{771.0f, 118.0f};
const engine::Vec2 kSwing{830.0f, 637.0f};
const engine::Vec2 kHorse{243.0f, 161.0f};
// Belongs to no ride, so a tap here must be ignored.
const engine::Vec2 kToy{690.0f, 433.0f};

class HubTest : public PlaygroundStage {
protected:
    // While a transition runs it is itself the running scene; before and after it the cast gives
    // null.
    TransitionRoundFade* fade() { return dynamic_cast<TransitionRoundFade*>(game.runningScene()); }
};

TEST_F(HubTest, OpensSilencingWhatPlayedBeforeAndLoopsTheGardenAmbience) {
    engine::AudioEngine::getInstance()->playEffect("Outdoor Ambiance.mp3", true);
    // Keeps the id of this play, so that the check below is about this very sound and not a later
    // play of the same file.
    const unsigned before = lastPlay("Outdoor Ambiance.mp3");
    game.host().clear();
    PlayGround_Main* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(screenViews(), std::vector<std::string>{"pebblewick : PlayGround_Main"});
    EXPECT_FALSE(game.audio().isEffectSounding(before));
    EXPECT_TRUE(sounding("kids garden ambience.mp3"));
    EXPECT_EQ(hub->background->getTexture() != nullptr, true);
    EXPECT_EQ(hub->commonLayer, nullptr);
    EXPECT_EQ(hub->hintLayer, nullptr);
    EXPECT_FLOAT_EQ(hub->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(hub->backButton->getScaleX(), 0.8f);

    game.advance(0.9);
    EXPECT_EQ(played("Hello Students,It's Play Time.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(played("Hello Students,It's Play Time.mp3"), 1);
}

TEST_F(HubTest, ChoosesTwoOtherClassmatesForTheSwingAndTheSeesaw) {
    struct Case {
        int character;
        int swing;
        int seesaw;
        bool firstFigure;
    };
    // A character out of range plays as Boy 1.
    const Case cases[] = {
        {1, 3, 2, true}, {2, 4, 1, false}, {3, 1, 2, true}, {4, 2, 3, false}, {9, 3, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        Which_character = c.character;
        PlayGround_Main* hub = openHub();
        EXPECT_EQ(Which_Swingchar, c.swing);
        EXPECT_EQ(Which_Seasawchar, c.seesaw);
        const int player = c.character <= 4 ? c.character : 1;
        EXPECT_NE(Which_Swingchar, player);
        EXPECT_NE(Which_Seasawchar, player);
        EXPECT_EQ(hub->swingPartnerSkeleton->getSlotAlpha("swing"), 0.0f);
        // A boy on the swing loses the girl's clothes; a girl loses the boy's parts.
        const bool boyOnSwing = c.swing <= 2;
        EXPECT_EQ(hub->swingPartnerSkeleton->getSlotAlpha("Character/T_Shirt"), boyOnSwing ? 0.0f : 1.0f);
        EXPECT_EQ(hub->swingPartnerSkeleton->getSlotAlpha("Boy_Shirt"), boyOnSwing ? 1.0f : 0.0f);
        EXPECT_EQ(hub->swingPartnerSkeleton->getCurrent(1)->getAnimationName(), "PG_Fast_To_Mid");
        EXPECT_EQ(hub->seesawPartnerSkeleton->getCurrent(1)->getAnimationName(), "Ride_Idle_Eb");
        EXPECT_EQ(hub->playerSkeleton->getSlotAlpha("bag"), 0.0f);
        // True on both sides or false on both: the slot is hidden exactly for characters 3 and 4.
        EXPECT_EQ(hub->playerSkeleton->getSlotAlpha("N_Shirt") == 0.0f, player >= 3);
        // Only the first swing figure has the girl's hair under these names.
        EXPECT_EQ(hub->swingPartnerSkeleton->findSlot("Face/Up_Hair") != nullptr, c.firstFigure);
    }
    // Five hubs were opened, and only the one with character 9 logs a message.
    EXPECT_EQ(game.countLogged("Which_character"), 1);
}

TEST_F(HubTest, EachEquipmentPushesItsRideHalfASecondAfterTheTap) {
    struct Case {
        engine::Vec2 point;
        int number;
        std::string ride;
    };
    const Case cases[] = {{kTrampoline, 1, "JumpingView"}, {kSlide, 2, "Slideview"},
                          {kSlider, 2, "Slideview"},       {kSeesaw, 3, "Seasawview"},
                          {kSwing, 4, "Swingview"},        {kHorse, 5, "Hourseview"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ride);
        PlayGround_Main* hub = openHub();
        game.host().clear();
        game.audio().clearCalls();
        game.tap(c.point);
        EXPECT_EQ(hub->selectedEquipment, c.number);
        EXPECT_EQ(played("Tap button.mp3"), 1);
        game.advance(0.45);
        EXPECT_TRUE(screenViews().empty());
        game.advance(0.1);
        ASSERT_FALSE(screenViews().empty());
        EXPECT_EQ(screenViews().front(), "pebblewick : " + c.ride);
        EXPECT_EQ(stackDepth(), 2u);
        // openHub() replaces just the top scene, so without this pop the old hub would stay below
        // and the stack would be 3 deep in the next round.
        game.director()->popScene();
        game.step();
    }
}

TEST_F(HubTest, TheBackButtonLeavesForTheRideHomeASecondAfterTheTap) {
    openHub();
    game.tap(kBack);
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(0.95);
    EXPECT_EQ(fade(), nullptr);
    EXPECT_TRUE(sounding("kids garden ambience.mp3"));
    game.advance(0.1);
    EXPECT_NE(fade(), nullptr);
    // The hub's ambience is its own: it ends as the hub leaves.
    EXPECT_FALSE(sounding("kids garden ambience.mp3"));
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<BacktoHome>(), nullptr);
}

TEST_F(HubTest, ABackButtonTapKeepsTheHubBusyUntilItLeaves) {
    PlayGround_Main* hub = openHub();
    // Passes the first second, in which the back key is dead anyway; only then does the ignored
    // key below prove that the hub is busy.
    game.advance(1.1);
    game.tap(kBack);
    game.advance(0.5);
    game.tap(kHorse);
    game.back();
    EXPECT_EQ(hub->selectedEquipment, 0);
    EXPECT_TRUE(sounding("kids garden ambience.mp3"));
}

TEST_F(HubTest, TapsOnNothingOfTheRideTableDoNothing) {
    PlayGround_Main* hub = openHub();
    game.tap(kToy);
    game.tap({1000.0f, 300.0f});
    EXPECT_EQ(hub->selectedEquipment, 0);
    EXPECT_EQ(played("Tap button.mp3"), 0);
    // An ignored tap must not make the hub busy, or the next real tap would be lost.
    EXPECT_FALSE(isBusy(hub->background));
}

TEST_F(HubTest, BackKeyIsDeadForASecondThenSilencesTheHubAndLeaves) {
    PlayGround_Main* hub = openHub();
    game.advance(0.9);
    game.back();
    EXPECT_TRUE(sounding("kids garden ambience.mp3"));
    EXPECT_FALSE(isBusy(hub->background));
    game.advance(0.2);
    game.back();
    EXPECT_FALSE(sounding("kids garden ambience.mp3"));
    EXPECT_TRUE(isBusy(hub->background));
    // Busy is a state of the hub's background, not the dispatcher being off: input stays enabled
    // here.
    EXPECT_TRUE(game.director()->getEventDispatcher()->isEnabled());
    // The key leaves on the next frame, where the back button waits a second.
    game.step();
    EXPECT_NE(fade(), nullptr);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<BacktoHome>(), nullptr);
}

TEST_F(HubTest, TheHubIsFoundAsItWasLeftWhenARidePops) {
    PlayGround_Main* hub = openHub();
    game.advance(1.1);
    game.tap(kSwing);
    // Busy before the ride opens: neither a tap nor the back key counts.
    game.advance(0.3);
    game.tap(kHorse);
    game.back();
    EXPECT_EQ(hub->selectedEquipment, 4);
    game.advance(0.25);
    ASSERT_NE(game.runningLayer<RideScene>(), nullptr);
    EXPECT_FALSE(sounding("kids garden ambience.mp3"));
    // The position and the animation time are noted while the hub lies under the ride; equal
    // values after three seconds there show that it was paused.
    const engine::Vec2 cloud = hub->clouds[0]->getPosition();
    const float seesawChild = hub->seesawPartnerSkeleton->getCurrent(1)->getTrackTime();
    game.advance(3.0);
    game.tap(kClose);
    game.step();
    ASSERT_EQ(game.runningLayer<PlayGround_Main>(), hub);
    EXPECT_EQ(hub->clouds[0]->getPosition(), cloud);
    EXPECT_FLOAT_EQ(hub->seesawPartnerSkeleton->getCurrent(1)->getTrackTime(), seesawChild);
    EXPECT_EQ(Which_Swingchar, 3);
    // The rest of the tap's busy second runs after the return, and the ambience stays silent.
    game.advance(0.3);
    // 0.55 s of the busy second had passed before the ride opened. With 0.3 s more it is 0.85 s
    // and the tap is ignored; after another 0.2 s it is 1.05 s and the tap counts.
    game.tap(kHorse);
    EXPECT_EQ(hub->selectedEquipment, 4);
    game.advance(0.2);
    game.tap(kHorse);
    EXPECT_EQ(hub->selectedEquipment, 5);
    EXPECT_FALSE(sounding("kids garden ambience.mp3"));
}

TEST_F(HubTest, PlayerAndSeesawClassmateReactWithTheirOwnVoices) {
    Which_character = 1;
    PlayGround_Main* hub = openHub();
    game.step();
    // A new pick is queued behind the current one with the two idles.
    EXPECT_NE(hub->playerSkeleton->getCurrent(1)->getNext(), nullptr);
    // Starts the reactions by hand, so the sounds do not depend on which animation the hub has
    // picked.
    hub->playerSkeleton->setAnimation(1, "Happy", false);
    hub->seesawPartnerSkeleton->setAnimation(1, "Ride_Fast_Happy", false);
    game.step();
    EXPECT_EQ(played("Boy 1_Happy.mp3"), 1);
    // The classmate is Boy 2 and speaks as Boy 2.
    EXPECT_EQ(played("Boy 2_Ride_Fast_Happy.mp3"), 1);
    EXPECT_EQ(played("Boy 1_Ride_Fast_Happy.mp3"), 0);
}

}  // namespace
