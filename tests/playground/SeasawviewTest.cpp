/*
 * Checks the seesaw ride: a press on the child starts it, holding speeds it up from level 1 to
 * level 5, and a release on the child slows it down level by level to rest. The fixture plays the
 * game frame by frame and records a rock whenever the child's animation or the level changes, and
 * the tests compare those records with a timetable. The clock starts at the press and runs on
 * through later recordings, so the times before and after a release share one scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "playground/PlaygroundStage.h"
#include "playground/Seasawview.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

namespace {

const engine::Vec2 kOnChild{774.0f, 327.0f};
const engine::Vec2 kAway{300.0f, 650.0f};

// One rock as the child sees it: when it started (seconds from the press), the level it leads into and
// the animation it set (empty: none).
struct Rock {
    double at;
    int level;
    std::string animation;
};

class SeesawTest : public PlaygroundStage {
protected:
    // The character is set before the ride is built, and the hub is opened first so the ride has a
    // scene to lie over. The seesaw and child pointers belong to the ride and serve the helpers
    // below.
    Seasawview* openSeesaw(int character = 1) {
        Which_character = character;
        openHub();
        seesaw = pushRide<Seasawview>();
        child = seesaw->playerSkeleton;
        return seesaw;
    }
    /// The rocks that start within the time.
    std::vector<Rock> rocksFor(double seconds) {
        std::vector<Rock> rocks;
        const skeleton::TrackEntry* entry = child->getCurrent(1);
        int level = seesaw->seesawLevel;
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one: 0.5 s gives 30 frames, 18 s gives 1080.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int frame = 1; frame <= frames; ++frame) {
            game.step();
            const skeleton::TrackEntry* now = child->getCurrent(1);
            // A different track entry counts as a new animation only while its track time is under
            // 0.05 s, about three frames, so an entry that has been playing for longer is not
            // taken for the start of a rock.
            const bool newAnimation = now != nullptr && now != entry && now->getTrackTime() < 0.05f;
            // Either sign is enough, since the two need not come together: at top speed new rocks
            // keep level 5, and the first step down changes the level without setting an
            // animation, which is recorded as an empty name.
            if (newAnimation || seesaw->seesawLevel != level) {
                rocks.push_back({clock + frame / 60.0, seesaw->seesawLevel,
                                 newAnimation ? now->getAnimationName() : std::string()});
            }
            entry = now;
            level = seesaw->seesawLevel;
        }
        // The next call continues from here. After 13 s of recording, a change in its 36th frame
        // is reported at 13.0 + 36 / 60 = 13.6 s.
        clock += frames / 60.0;
        return rocks;
    }
    void press() {
        game.touchDown(kOnChild);
        clock = 0.0;
    }

    Seasawview* seesaw = nullptr;
    skeleton::SkeletonNode* child = nullptr;
    double clock = 0.0;
};

// The size assertion guards the indexing below. It ends this helper but not the calling test,
// which goes on to its own checks.
void expectRocks(const std::vector<Rock>& seen, const std::vector<Rock>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        // The tolerance is a little over two frames (2 / 60 = 0.033 s), enough for a change that
        // lands a frame early or late.
        EXPECT_NEAR(seen[i].at, expected[i].at, 0.04);
        EXPECT_EQ(seen[i].level, expected[i].level);
        EXPECT_EQ(seen[i].animation, expected[i].animation);
    }
}

TEST_F(SeesawTest, TheChildIsTouchedWhereItIsDrawnAndTheHintPointsThere) {
    openSeesaw();
    // The child is a child node of the plank, so its box is in plank coordinates; the plank's
    // transform brings it to the space in which the touch points are given.
    const engine::Rect drawn = seesaw->plank->getNodeToParentTransform().apply(child->getBoundingBox());
    EXPECT_TRUE(drawn.containsPoint(kOnChild));
    EXPECT_EQ(seesaw->partnerSkeleton->getParent(), seesaw->plank);
    EXPECT_LT(child->getScaleX(), 0.0f);
    EXPECT_EQ(Which_Seasawchar, 2);
    // In the plank's own space the child's box lies elsewhere: a touch there is not on the child.
    const engine::Vec2 plankSpace{child->getBoundingBox().getMidX(), child->getBoundingBox().getMidY()};
    // Makes sure the two spaces really differ at this point; otherwise the touch below would prove
    // nothing.
    ASSERT_FALSE(drawn.containsPoint(plankSpace));
    game.touchDown(plankSpace);
    // Opacity tells whether the child took the press: 254 while held, 255 when not.
    EXPECT_EQ(child->getOpacity(), 255);
    game.touchUp(plankSpace);
    game.advance(1.1);
    EXPECT_TRUE(seesaw->hintLayer->tapHandSprite->isVisible());
    game.touchDown(kOnChild);
    EXPECT_EQ(child->getOpacity(), 254);
    // The press sends the hint hand away, past x 1024.
    EXPECT_GT(seesaw->hintLayer->tapHandSprite->getPositionX(), 1024.0f);
}

TEST_F(SeesawTest, HeldTheSeesawRocksFasterThroughTheLevelsInOrder) {
    openSeesaw();
    game.audio().clearCalls();
    press();
    // The rocks get shorter with the level: 4.0 s, then about 3.2, 2.8, 2.2 and 1.4 s, and from
    // 13.6 s on 1.2 s each. The next one would start at 18.4 s, outside the 18 s recorded.
    expectRocks(rocksFor(18.0), {{1 / 60.0, 1, "Ride_Happy_Slow"},
                                 {4.0, 2, "Ride_Happy_Slow_Eb"},
                                 {7.2, 3, "Ride_Happy_Mid"},
                                 {10.0, 4, "Ride_Happy_Mid_2"},
                                 {12.2, 5, "Ride_Fast_Happy"},
                                 {13.6, 5, "Ride_Fast"},
                                 {14.8, 5, "Ride_Fast"},
                                 {16.0, 5, "Ride_Fast"},
                                 {17.2, 5, "Ride_Fast"}});
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(played("Boy 1seasaw_Ride_Happy.mp3"), 1);
    // One sound for each "Ride_Fast" rock in the list: 13.6, 14.8, 16.0 and 17.2 s.
    EXPECT_EQ(played("Boy 1seasaw_Ride_Fast.mp3"), 4);
}

TEST_F(SeesawTest, ReleasedAtTopSpeedItFinishesTheRockThenSlowsDownOneLevelAtATime) {
    openSeesaw(3);
    press();
    rocksFor(13.0);
    ASSERT_EQ(seesaw->seesawLevel, 5);
    game.touchUp(kOnChild);
    game.audio().clearCalls();
    // The rock in progress began at 12.2 s and ends at 13.6 s.
    expectRocks(rocksFor(16.0), {{13.6, 4, ""},
                                 {15.0, 3, "Ride_Fast_Happy"},
                                 {17.2, 2, "Ride_Happy_Mid_2"},
                                 {20.0, 1, "Ride_Happy_Mid"},
                                 {23.2, 0, "Ride_Happy_Slow"}});
    // The effects were cleared after the release, so this shows that slowing down makes no sound
    // of its own.
    EXPECT_TRUE(game.audio().effectFiles().empty());
    EXPECT_FALSE(isBusy(seesaw->plank));
    EXPECT_NEAR(seesaw->plank->getRotation(), 0.0f, 0.01f);
    // At rest it takes a press again.
    game.touchDown(kOnChild);
    EXPECT_EQ(child->getOpacity(), 254);
}

TEST_F(SeesawTest, APressWhileItSlowsDownDoesNothing) {
    openSeesaw();
    press();
    rocksFor(5.0);
    game.touchUp(kOnChild);
    rocksFor(0.5);
    // The release at 5.0 s fell in the rock that runs from 4.0 to 7.2 s. At 5.5 s the seesaw is
    // therefore still moving, which the test needs, because at rest a press would be taken.
    ASSERT_EQ(seesaw->seesawLevel, 2);
    game.touchDown(kOnChild);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(played("Tap button.mp3"), 1);
    // Lifted away from the child, so this release cannot itself count as one on the child.
    game.touchUp(kAway);
    rocksFor(10.0);
    EXPECT_EQ(seesaw->seesawLevel, 0);
}

TEST_F(SeesawTest, AFingerLiftedAwayFromTheChildKeepsItAtTopSpeed) {
    openSeesaw(4);
    press();
    game.touchUp(kAway);
    rocksFor(30.0);
    EXPECT_EQ(seesaw->seesawLevel, 5);
    EXPECT_EQ(played("girl1_seasaw_Ride_Happy.mp3"), 1);
    // At one fast rock every 1.2 s from 13.6 s on, about 14 fit into 30 s; the bound of 10 leaves
    // slack.
    EXPECT_GT(played("girl1_seasaw_Ride_Fast.mp3"), 10);
    // A later touch that ends on the child starts the slow-down.
    game.touchDown(kAway);
    // Where the touch ends decides, not where it began: this one starts away from the child and
    // still slows the seesaw down.
    game.touchUp(kOnChild);
    rocksFor(15.0);
    EXPECT_EQ(seesaw->seesawLevel, 0);
}

TEST_F(SeesawTest, AReleaseOnTheChildCountsWhereverTheRockingPlankHasCarriedIt) {
    openSeesaw();
    press();
    game.advance(2.0);
    // Two seconds is halfway through the first 4 s rock, with the plank tilted by about 10
    // degrees, so the child has left the place where it was pressed.
    ASSERT_NEAR(seesaw->plank->getRotation(), 10.0f, 0.5f);
    // Taken from the plank's transform at this moment; a box computed before the press would give
    // the child's place at rest.
    const engine::Rect drawn = seesaw->plank->getNodeToParentTransform().apply(child->getBoundingBox());
    const engine::Vec2 raised{drawn.getMidX(), drawn.getMidY()};
    game.touchUp(raised);
    EXPECT_EQ(child->getOpacity(), 255);
}

}  // namespace
