/*
 * Plays the bath scene through its tools: bottles that tint the water, soap, shower and towel.
 * Soaping goes hand, then legs, with the face free in order; rinsing clears the foam and shows 18
 * drops, and wiping off the last drop starts the pop. One finger holds one tool at a time, and
 * activeTool is 0 when none is held. A tool can also end its own use while the finger is still
 * down, which happens when a stage is completed. Foam changes with each move of the finger, so the
 * helpers count moves and step a frame after each.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "home/Bathview.h"
#include "home/HomeStage.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/HintAnimation.h"

namespace {

using home::centreOnScreen;
using home::onScreen;

// Fingers (layer points) whose soap, 60 above, touches the hand, the legs, or that lie on the face.
const engine::Vec2 kSoapHand[2] = {{525.0f, 300.0f}, {535.0f, 300.0f}};
// The points of each pair lie 10 apart, so going to and fro gives a real movement every time. With
// the soap 60 above, a finger at 150 puts it at 210, on the legs.
const engine::Vec2 kSoapLegs[2] = {{525.0f, 150.0f}, {535.0f, 150.0f}};
const engine::Vec2 kSoapFace[2] = {{525.0f, 450.0f}, {535.0f, 450.0f}};
// Fingers whose shower water, 220 below, lands on the legs or on the face.
const engine::Vec2 kShowerLegs[2] = {{525.0f, 459.0f}, {535.0f, 459.0f}};
// The water lands at 700 - 220 = 480, the height of the face, while 459 gives 239 for the legs.
const engine::Vec2 kShowerFace[2] = {{522.0f, 700.0f}, {532.0f, 700.0f}};
const engine::Vec2 kOverTheTub{520.0f, 290.0f};

class BathTest : public home::PushedScene {
protected:
    // The base sets up the hub first, as the bath is pushed over it. A failed assertion here keeps
    // the test body from running with a null bath.
    void SetUp() override {
        PushedScene::SetUp();
        bath = push<Bathview>(Bathview::createScene());
        ASSERT_NE(bath, nullptr);
    }
    // Moves the finger between two points `moves` times, a frame apart.
    void rub(const engine::Vec2 (&points)[2], int moves) {
        // The parameter is an array of exactly two points, so i % 2 stays within it: moves 0, 1, 2
        // go to the first, second and first point.
        for (int i = 0; i < moves; ++i) {
            game.touchMove(onScreen(points[i % 2]));
            game.step();
        }
    }
    // The touch goes down wherever the soap is now, and the finger is lifted at the end so the
    // next gesture starts clean.
    void soap(const engine::Vec2 (&points)[2], int moves) {
        game.touchDown(centreOnScreen(bath->soapSprite));
        rub(points, moves);
        game.touchUp(onScreen(points[0]));
    }
    void shower(const engine::Vec2 (&points)[2], int moves) {
        game.touchDown(centreOnScreen(bath->showerSprite));
        rub(points, moves);
        game.touchUp(onScreen(points[0]));
    }
    // The hand, then the legs once they show, then the face: soaped.
    void soapAll() {
        // Each move adds 1 to the foam and 250 completes the hand. The pause lets the legs replace
        // it; soaping them earlier has no effect. The face needs no more than 95 moves.
        soap(kSoapHand, 250);
        game.advance(1.05);
        soap(kSoapLegs, 250);
        soap(kSoapFace, 95);
    }
    void rinse() {
        // Removing 250 of foam in 90 moves takes nearly 3 a move, so rinsing is much quicker than
        // soaping.
        shower(kShowerLegs, 90);
        shower(kShowerFace, 100);
    }
    // The towel's finger for a drop: the drying area reaches 80 to the right of it.
    engine::Vec2 towelFor(int drop) {
        // With the finger 40 to the left, the drop lies in the middle of that reach.
        return bath->dropSprites[drop]->getPosition() - engine::Vec2{40.0f, 0.0f};
    }
    int wetDrops() {
        int wet = 0;
        for (int i = 1; i <= 18; ++i) {
            // A drop counts as wet when it has tag 20 and is visible; either alone is not enough.
            // The drops are numbered from 1.
            wet += bath->dropSprites[i]->getTag() == 20 && bath->dropSprites[i]->isVisible() ? 1 : 0;
        }
        return wet;
    }
    // Counts the stop calls made for one sound. Asking for id 0 shows whether a stop was issued
    // when there was no sound to stop.
    int stopsOf(unsigned id) {
        int stops = 0;
        for (const engine::AudioCall& call : game.audio().calls()) {
            stops += call.kind == engine::AudioCallKind::StopEffect && call.id == id ? 1 : 0;
        }
        return stops;
    }
    std::string track1() {
        const skeleton::TrackEntry* entry = bath->childSkeleton->getCurrent(1);
        return entry != nullptr ? entry->getAnimationName() : std::string();
    }

    Bathview* bath = nullptr;
};

TEST_F(BathTest, TheChildSitsInTheTubAndTheSoapIsHinted) {
    EXPECT_FLOAT_EQ(bath->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(bath->background->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(bath->curtainValance->getScaleX(), 1.2f);
    EXPECT_EQ(bath->showerSprite->getPosition(), (engine::Vec2{815.0f, 756.0f}));
    EXPECT_EQ(bath->bottleSprites[2]->getPosition(), (engine::Vec2{395.0f, 103.0f}));
    // The legs are hidden and the foam is at zero, as both appear only through soaping.
    EXPECT_FALSE(bath->legSprite->isVisible());
    EXPECT_EQ(bath->handFoam->getOpacity(), 0);
    EXPECT_EQ(track1(), "Idle");
    EXPECT_FLOAT_EQ(bath->childSkeleton->getSlotAlpha("face-bubble"), 0.0f);
    EXPECT_FALSE(bath->showerParticle->isActive());
    EXPECT_TRUE(bath->bubbleParticle->isActive());
    EXPECT_EQ(wetDrops(), 0);
    game.advance(0.45);
    EXPECT_TRUE(home::dragHintStartsAt(bath->hintLayer, bath->soapSprite));
    game.advance(0.6);
    EXPECT_EQ(played("Time To take the Bath.mp3"), 1);
}

TEST_F(BathTest, TheDuckSwimsAwayAtATapAndBackAtTheNextOnceItHasSwum) {
    game.tap(centreOnScreen(bath->duckSprite));
    game.advance(1.0);
    game.tap(centreOnScreen(bath->duckSprite));
    EXPECT_EQ(played("Tap button.mp3"), 1) << "the duck still swims";
    // By now 5.2 s have passed since the first tap and the swim is over. Flipped, with tag 2 and
    // at the left end, the duck is ready to return.
    game.advance(4.2);
    EXPECT_EQ(bath->duckSprite->getPosition(), (engine::Vec2{348.0f, 216.0f}));
    EXPECT_TRUE(bath->duckSprite->isFlippedX());
    EXPECT_EQ(bath->duckSprite->getTag(), 2);
    game.tap(centreOnScreen(bath->duckSprite));
    game.advance(5.1);
    EXPECT_EQ(bath->duckSprite->getPosition(), (engine::Vec2{740.0f, 216.0f}));
    EXPECT_FALSE(bath->duckSprite->isFlippedX());
}

TEST_F(BathTest, BottlesPourOverTheTubAndTheLastOneSetsTheColour) {
    for (const int bottle : {1, 2}) {
        SCOPED_TRACE(bottle);
        game.touchDown(centreOnScreen(bath->bottleSprites[bottle]));
        EXPECT_FALSE(bath->bottleShadows[bottle]->isVisible());
        game.touchMove(onScreen({300.0f, 500.0f}));
        // A held bottle is drawn 70 above the finger: 500 becomes 570.
        EXPECT_EQ(bath->bottleSprites[bottle]->getPosition(), (engine::Vec2{300.0f, 570.0f}));
        game.touchMove(onScreen(kOverTheTub));
        // Reaching the tub ends the hold although the finger is still down. The bottle jumps to a
        // fixed pouring place; following the finger would have put it at (520, 360).
        EXPECT_EQ(bath->activeTool, 0);
        EXPECT_EQ(bath->bottleSprites[bottle]->getPosition(), (engine::Vec2{539.0f, 312.0f}));
        game.touchUp(onScreen(kOverTheTub));
        // The colour has changed at 1.05 s and the bottle is home at 1.75 s; the last pause lets
        // the scene settle before the next bottle.
        game.advance(1.05);
        EXPECT_TRUE(bath->tintedWaterBack->isVisible());
        EXPECT_FALSE(bath->plainWaterBack->isVisible());
        game.advance(0.7);
        EXPECT_EQ(bath->bottleSprites[bottle]->getPosition(),
                  bath->bottleSprites[bottle] == bath->bottleSprites[1] ? (engine::Vec2{239.0f, 103.0f})
                                                                        : (engine::Vec2{395.0f, 103.0f}));
        EXPECT_TRUE(bath->bottleShadows[bottle]->isVisible());
        game.advance(0.4);
    }
    // Read after both bottles, so this is the second one's colour, which has replaced the first.
    EXPECT_EQ(bath->tintedWaterFront->getColor().g, 0) << "red water";
    EXPECT_EQ(played("It's time for bubble bath.mp3"), 1);
    EXPECT_EQ(played("Hmmm His Favorite.mp3"), 1);
    game.touchDown(centreOnScreen(bath->bottleSprites[1]));
    game.touchUp(centreOnScreen(bath->bottleSprites[1]));
    EXPECT_EQ(played("It's time for bubble bath.mp3"), 1) << "only the first pick-up speaks";
}

TEST_F(BathTest, AnInstructionCutsTheOneBeforeOnlyWhileItStillSounds) {
    // Picking the bottle up and letting go at once is enough to start its line, without any
    // pouring.
    game.touchDown(centreOnScreen(bath->bottleSprites[1]));
    game.touchUp(centreOnScreen(bath->bottleSprites[1]));
    const unsigned first = home::lastPlay(game, "It's time for bubble bath.mp3");
    game.touchDown(centreOnScreen(bath->bottleSprites[2]));
    game.touchUp(centreOnScreen(bath->bottleSprites[2]));
    EXPECT_EQ(stopsOf(first), 1);
    const unsigned second = home::lastPlay(game, "Hmmm His Favorite.mp3");
    // With the line marked as ended, the soap's line must start without a stop call for it.
    game.audio().finishEffect(second);
    game.touchDown(centreOnScreen(bath->soapSprite));
    game.touchUp(centreOnScreen(bath->soapSprite));
    EXPECT_EQ(played("Apply the Soap.mp3"), 1);
    EXPECT_EQ(stopsOf(second), 0);
    EXPECT_EQ(stopsOf(0), 0);
}

// Legs then face, or face then legs: the part finished last places the shower's hint.
class SoapingOrderTest : public BathTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each order of legs and face; the parameter is true when the face comes last. The
// hand comes first in both, since the legs cannot be soaped before it is done.
TEST_P(SoapingOrderTest, TheHandGivesWayToTheLegsAndTheLastPartCompletesTheSoapingOnce) {
    const bool faceLast = GetParam();
    soap(kSoapLegs, 20);
    EXPECT_EQ(bath->legFoam->getOpacity(), 0) << "the legs show only once the hand is soaped";
    // One move short of the limit: the foam stands at 249 and the hand is not finished. The single
    // move below makes it 250 and starts the change to the legs.
    soap(kSoapHand, 249);
    EXPECT_EQ(bath->handFoam->getOpacity(), 249);
    // At sixty frames a second 249 moves last 4.15 s, with sounds at 0, 1.28, 2.56 and 3.84 s.
    EXPECT_EQ(played("soap rub.mp3"), 4) << "one rub sound per 1.28 s of rubbing";
    soap(kSoapHand, 1);
    EXPECT_EQ(bath->handFoam->getOpacity(), 250);
    game.advance(0.55);
    // Midway through the change neither picture shows: the hand has gone and the legs come about
    // half a second later.
    EXPECT_FALSE(bath->handSprite->isVisible());
    EXPECT_FALSE(bath->legSprite->isVisible());
    game.advance(0.5);
    EXPECT_TRUE(bath->legSprite->isVisible());
    EXPECT_TRUE(bath->legDirt->isVisible());

    if (faceLast) {
        // Ten moves more than needed, to show that the foam stops at 250.
        soap(kSoapLegs, 260);
        EXPECT_EQ(bath->legFoam->getOpacity(), 250);
        EXPECT_FALSE(bath->isSoaped);
        soap(kSoapFace, 95);
    } else {
        // The face is complete by itself here, but the soaping as a whole still waits for the
        // legs.
        soap(kSoapFace, 95);
        EXPECT_FLOAT_EQ(bath->childSkeleton->getSlotAlpha("face-bubble"), 1.0f);
        EXPECT_FALSE(bath->isSoaped);
        soap(kSoapLegs, 250);
    }
    EXPECT_TRUE(bath->isSoaped);
    EXPECT_EQ(track1(), "Bath_Happy");
    EXPECT_TRUE(bath->soapSprite->isVisible());
    EXPECT_EQ(bath->soapSprite->getFileName(), "bath_soap.png");
    game.advance(0.55);
    // The hand's height tells which part came last: 657 after the face, 692 after the legs.
    EXPECT_EQ(bath->hintLayer->tapHandSprite->getPosition(),
              (engine::Vec2{828.0f, faceLast ? 657.0f : 692.0f}));
    EXPECT_TRUE(home::tapHintPointsAt(bath->hintLayer, bath->showerSprite));
    // Finishing with the face plays no completion sound; finishing with the legs does.
    EXPECT_EQ(played("Tool Complete 1.mp3"), faceLast ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(LegsOrFaceLast, SoapingOrderTest, ::testing::Values(false, true));

TEST_F(BathTest, TheRinseNeedsTheLegsAndTheFaceAndShowsTheDrops) {
    soapAll();
    ASSERT_TRUE(bath->isSoaped);
    game.touchDown(centreOnScreen(bath->showerSprite));
    // The id is kept now because the checks below follow this very loop, through to its stop.
    const unsigned loop = bath->showerSoundId;
    EXPECT_TRUE(game.audio().isEffectSounding(loop));
    EXPECT_TRUE(bath->showerParticle->isActive());
    EXPECT_EQ(played("Aww Shower.mp3"), 1);
    // Low down the shower stays where it was and washes nothing, but keeps running.
    const engine::Vec2 held = bath->showerSprite->getPosition();
    game.touchMove(onScreen({525.0f, 300.0f}));
    EXPECT_EQ(bath->showerSprite->getPosition(), held);
    // The finger has not been lifted since the touch above, so this continues the same hold and
    // the same loop.
    rub(kShowerLegs, 90);
    EXPECT_EQ(bath->legFoam->getOpacity(), 0);
    EXPECT_EQ(bath->legFoam->getTag(), 2);
    EXPECT_EQ(bath->legDirt->getOpacity(), 0);
    EXPECT_FALSE(bath->isRinsed) << "the face is still soaped";
    EXPECT_TRUE(game.audio().isEffectSounding(loop));

    rub(kShowerFace, 100);
    EXPECT_TRUE(bath->isRinsed);
    // The last of the foam ends the hold: loop, tool and position are reset before the finger goes
    // up.
    EXPECT_EQ(bath->activeTool, 0);
    EXPECT_FALSE(game.audio().isEffectSounding(loop));
    EXPECT_EQ(bath->showerSprite->getPosition(), (engine::Vec2{815.0f, 756.0f}));
    EXPECT_EQ(track1(), "Bath_Happy");
    EXPECT_EQ(wetDrops(), 18);
    // The log is matched as text, so the six decimals are part of what is expected.
    EXPECT_TRUE(game.logged("opacityset=0.000000"));
    game.touchUp(onScreen(kShowerFace[0]));
    game.advance(0.45);
    EXPECT_TRUE(home::dragHintStartsAt(bath->hintLayer, bath->towelSprite));

    // Soaping again hides the drops until a new rinse.
    soap(kSoapLegs, 1);
    EXPECT_FALSE(bath->isRinsed);
    EXPECT_EQ(wetDrops(), 0);
    // The face was not soaped again, so rinsing the legs alone completes it this time.
    shower(kShowerLegs, 90);
    EXPECT_TRUE(bath->isRinsed);
    EXPECT_EQ(wetDrops(), 18);
}

TEST_F(BathTest, The18thDropCompletesTheBathOnceAndItPopsLater) {
    soapAll();
    rinse();
    game.advance(0.6);
    ASSERT_EQ(wetDrops(), 18);
    game.touchDown(centreOnScreen(bath->towelSprite));
    // No frame is stepped between the moves, so the 18 drops are dried without time passing. That
    // is why the rub sound, which has to rest between plays, is heard once.
    for (int drop = 1; drop <= 18; ++drop) {
        game.touchMove(onScreen(towelFor(drop)));
    }
    EXPECT_EQ(bath->driedDropCount, 18);
    EXPECT_EQ(bath->activeTool, 0);
    EXPECT_TRUE(bath->towelSprite->isVisible());
    EXPECT_EQ(track1(), "Bath_Very_Happy");
    EXPECT_EQ(played("Towel Rub.mp3"), 1) << "the towel's rub rests 0.87 s";
    // More wiping and a second towel find nothing to dry.
    game.touchMove(onScreen(towelFor(1)));
    game.touchUp(onScreen(towelFor(1)));
    game.touchDown(centreOnScreen(bath->towelSprite));
    game.touchMove(onScreen(towelFor(18)));
    game.touchUp(onScreen(towelFor(18)));
    EXPECT_EQ(bath->driedDropCount, 18);

    // The flag and the pop come together, between 1.15 and 1.25 s after the last drop.
    game.advance(1.15);
    EXPECT_EQ(Isbathonce, 0);
    EXPECT_FALSE(hubIsBack());
    game.advance(0.1);
    EXPECT_EQ(Isbathonce, 1);
    EXPECT_TRUE(IsPushPop);
    EXPECT_TRUE(hubIsBack());
    EXPECT_EQ(played("Tool Complete 1.mp3"), 2) << "the rinse and the drying (the face finished the soaping)";
}

TEST_F(BathTest, ASecondFingerDuringTheShowerChangesNothing) {
    game.touchDown(centreOnScreen(bath->showerSprite), 0);
    const unsigned loop = bath->showerSoundId;
    // Finger 1 carries out a whole pouring gesture, which would tint the water if it were
    // followed. The shower, tool 3, stays in hand and the bottle does not even lose its shadow.
    game.touchDown(centreOnScreen(bath->bottleSprites[1]), 1);
    game.touchMove(onScreen(kOverTheTub), 1);
    game.touchUp(onScreen(kOverTheTub), 1);
    EXPECT_EQ(bath->activeTool, 3);
    EXPECT_EQ(bath->bottleSprites[1]->getPosition(), (engine::Vec2{239.0f, 103.0f}));
    EXPECT_TRUE(bath->bottleShadows[1]->isVisible());
    // Lifting the finger that took the shower is what ends the hold and its loop.
    game.touchUp(onScreen({600.0f, 600.0f}), 0);
    EXPECT_FALSE(game.audio().isEffectSounding(loop));
    EXPECT_EQ(bath->activeTool, 0);
}

TEST_F(BathTest, ACancelledShowerStopsItsLoopAndGoesHome) {
    game.touchDown(centreOnScreen(bath->showerSprite));
    const unsigned loop = bath->showerSoundId;
    rub(kShowerLegs, 3);
    EXPECT_FALSE(bath->commonLayer->isVisible());
    // A cancel has to do the same clearing up as a release. The shower sound loops, so without a
    // stop it would go on after the tool is home.
    game.touchCancel(onScreen(kShowerLegs[0]));
    EXPECT_FALSE(game.audio().isEffectSounding(loop));
    EXPECT_EQ(bath->showerSprite->getPosition(), (engine::Vec2{815.0f, 756.0f}));
    EXPECT_FALSE(bath->showerParticle->isActive());
    EXPECT_TRUE(bath->commonLayer->isVisible());
    EXPECT_EQ(bath->activeTool, 0);
}

TEST_F(BathTest, AMenuTapAfterTheDryingDropsThePop) {
    soapAll();
    rinse();
    game.touchDown(centreOnScreen(bath->towelSprite));
    for (int drop = 1; drop <= 18; ++drop) {
        game.touchMove(onScreen(towelFor(drop)));
    }
    game.touchUp(onScreen(towelFor(18)));
    // The tap falls inside the 1.2 s between the last drop and the pop. The wait below is longer
    // than that, so the flag still at 0 shows the ending was dropped.
    game.tap(home::kMenuOnScreen);
    ASSERT_TRUE(bath->isLeaving());
    game.advance(2.5);
    EXPECT_EQ(Isbathonce, 0);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
}

}  // namespace
