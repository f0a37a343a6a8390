#include <gtest/gtest.h>

#include <functional>

#include "Fixture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

constexpr float frame = 1.0f / 60.0f;

class Tracks : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> data = test::fixtureData();
    Skeleton skeleton{data};
    AnimationState state{data};

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            state.update(frame);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::string playing(int track = 0) const {
        const TrackEntry* e = state.getCurrent(track);
        return e ? e->getAnimationName() : "";
    }
};

TEST_F(Tracks, SetReplacesTheEntryAndDropsWhatIsQueued) {
    TrackEntry* wave = state.setAnimation(0, "wave", false);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getAnimationName(), "wave");
    EXPECT_FLOAT_EQ(wave->getAnimationEnd(), 1.0f);
    TrackEntry* idle = state.addAnimation(0, "idle", true, 0);
    EXPECT_EQ(wave->getNext(), idle);
    state.addAnimation(0, "jump", false, 0);
    EXPECT_EQ(idle->getNext()->getAnimationName(), "jump");

    state.setAnimation(0, "jump", false);
    EXPECT_EQ(playing(), "jump");
    EXPECT_EQ(state.getCurrent(0)->getNext(), nullptr);
}

TEST_F(Tracks, QueuedEntryTakesOverTheUpdateAfterTheEndPassed) {
    state.setAnimation(0, "jump", false);
    state.addAnimation(0, "wave", false, 0);
    int frames = 0;
    // Within the update that passes the end, the ended entry is still current and shows elapsed >= end.
    while (state.getCurrent(0)->getTrackTime() < state.getCurrent(0)->getAnimationEnd()) {
        step();
        ++frames;
        ASSERT_EQ(playing(), "jump") << "after " << frames << " frames";
    }
    EXPECT_EQ(frames, 30);
    EXPECT_GE(state.getCurrent(0)->getTrackTime(), state.getCurrent(0)->getAnimationEnd());
    step();
    EXPECT_EQ(playing(), "wave");
    EXPECT_NEAR(state.getCurrent(0)->getTrackTime(), frame, 1e-6);
}

TEST(TrackTiming, LongQueuesKeepToTheSumOfTheirLengths) {
    // Lengths that are not whole frames: each hand-over carries the time past the end into the next
    // entry, so a long queue stays in step with a sound timeline built from the same lengths.
    const auto data = SkeletonJson::read(R"({"bones": [{"name": "root"}], "animations": {
        "swing": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 0.51, "value": 30}]}}},
        "short": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 0.105, "value": 30}]}}}}})",
                                         test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    for (const char* name : {"swing", "short"}) {
        AnimationState state(data.value);
        const int count = 60;
        for (int i = 0; i < count; ++i) {
            state.addAnimation(0, name, false, 0);
        }
        const double length = data.value->findAnimation(name)->getDuration();
        std::vector<int> startFrames;
        const TrackEntry* shown = state.getCurrent(0);
        for (int f = 1; state.getCurrent(0) != nullptr && f < 10000; ++f) {
            state.update(frame);
            if (state.getCurrent(0) != shown) {
                shown = state.getCurrent(0);
                startFrames.push_back(f);
            }
        }
        ASSERT_EQ(startFrames.size(), static_cast<std::size_t>(count)) << name;  // the last one leaves
        for (int k = 1; k < count; ++k) {
            // Entry k starts at k lengths; it shows from the update after that time is passed.
            const double due = k * length * 60.0;
            EXPECT_GE(startFrames[static_cast<std::size_t>(k - 1)], due) << name << " entry " << k;
            EXPECT_LE(startFrames[static_cast<std::size_t>(k - 1)], due + 2.0) << name << " entry " << k;
        }
    }
}

TEST(TrackTiming, ZeroLengthAnimationsPoseForOneFrame) {
    // An aim pose: its only key is at 0 s, so it lasts no time at all; it still poses the skeleton.
    const auto data = SkeletonJson::read(R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "animations": {
            "aim": {"bones": {"arm": {"rotate": [{"value": 45}]}}},
            "lift": {"bones": {"arm": {"rotate": [{"value": 90}, {"time": 1, "value": 90}]}}}}})",
                                         test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    Skeleton skeleton(data.value);
    AnimationState state(data.value);
    auto step = [&] {
        state.update(frame);
        state.apply(skeleton);
    };
    const Bone& arm = *skeleton.findBone("arm");

    state.setAnimation(0, "aim", false);
    step();
    EXPECT_FLOAT_EQ(arm.rotation, 45.0f);
    ASSERT_NE(state.getCurrent(0), nullptr);  // current for the frame it played in, already at its end
    EXPECT_GE(state.getCurrent(0)->getTrackTime(), state.getCurrent(0)->getAnimationEnd());
    step();
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(arm.rotation, 45.0f);  // held

    // With something queued behind it, the pose shows for one frame before the next animation.
    state.setAnimation(1, "lift", false);
    step();
    state.setAnimation(1, "aim", false);
    state.addAnimation(1, "lift", false, 0);
    step();
    EXPECT_FLOAT_EQ(arm.rotation, 45.0f);
    step();
    EXPECT_EQ(state.getCurrent(1)->getAnimationName(), "lift");
    EXPECT_FLOAT_EQ(arm.rotation, 90.0f);

    // A looping one holds its pose for as long as it plays.
    state.setAnimation(1, "aim", true);
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_FLOAT_EQ(arm.rotation, 45.0f);
    }
    EXPECT_EQ(state.getCurrent(1)->getAnimationName(), "aim");
}

TEST_F(Tracks, OnceEntryWithNothingQueuedEmptiesTheTrackAndKeepsItsLastPose) {
    state.setAnimation(0, "wave", false);
    stepSeconds(1.0f);
    ASSERT_EQ(playing(), "wave");
    EXPECT_NEAR(skeleton.findBone("arm")->x, 20.0f, 1e-4);  // wave ends with the arm moved by 10
    step();
    EXPECT_EQ(state.getCurrent(0), nullptr);
    step(10);
    EXPECT_NEAR(skeleton.findBone("arm")->x, 20.0f, 1e-4);
}

TEST_F(Tracks, AReplacedAnimationReturnsTheSlotsItKeyedToTheSetupPose) {
    // "wave" shows the bag, tints the arm, moves the body in the draw order and deforms the arm mesh;
    // "idle" keys none of that.
    const Slot& arm = *skeleton.findSlot("arm");
    const Slot& bag = *skeleton.findSlot("School_Bag");
    const std::vector<int> setupOrder{0, 1, 2, 3};
    auto expectWaveShowing = [&](const char* when) {
        EXPECT_NE(bag.attachment, nullptr) << when;
        EXPECT_LT(arm.color.g, 0.5f) << when;
        EXPECT_NE(skeleton.drawOrder(), setupOrder) << when;
        EXPECT_FALSE(arm.deform.empty()) << when;
    };
    auto expectSetup = [&](const char* when) {
        EXPECT_EQ(bag.attachment, nullptr) << when;
        EXPECT_FLOAT_EQ(arm.color.g, 1.0f) << when;
        EXPECT_FLOAT_EQ(arm.color.a, 192 / 255.0f) << when;  // the slot's own setup alpha
        EXPECT_EQ(skeleton.drawOrder(), setupOrder) << when;
        EXPECT_TRUE(arm.deform.empty()) << when;
    };
    struct Case {
        const char* how;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"set over", [&] { state.setAnimation(0, "idle", true); }},
        {"queue moved on",
         [&] {
             state.addAnimation(0, "idle", true, 0);
             stepSeconds(0.25f);
         }},
    };
    for (const Case& c : cases) {
        skeleton.setToSetupPose();
        state.setAnimation(0, "wave", false);
        stepSeconds(0.75f);
        expectWaveShowing(c.how);
        c.replace();
        step();
        EXPECT_EQ(playing(), "idle") << c.how;
        expectSetup(c.how);
    }

    // An animation that simply ends keeps its last pose.
    state.setAnimation(0, "wave", false);
    stepSeconds(1.5f);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    expectWaveShowing("ended");
}

TEST_F(Tracks, BeforeTheirFirstKeySlotsShowTheSetupPoseOrWhatALowerTrackKeys) {
    // "wave" first shows the bag and moves the body in the draw order at 0.5 s. Looping on track 1 with
    // nothing below it, each pass starts from the setup pose rather than from what the last pass left.
    const Slot& bag = *skeleton.findSlot("School_Bag");
    const std::vector<int> setupOrder{0, 1, 2, 3};
    state.setAnimation(1, "wave", true);
    struct Sample {
        float until;
        bool bagShown;
    };
    for (const Sample sample : {Sample{0.25f, false}, Sample{0.75f, true}, Sample{1.25f, false},
                                Sample{1.75f, true}, Sample{2.25f, false}}) {
        while (state.getCurrent(1)->getTrackTime() < sample.until) {
            step();
        }
        EXPECT_EQ(bag.attachment != nullptr, sample.bagShown) << sample.until;
        EXPECT_EQ(skeleton.drawOrder() == setupOrder, !sample.bagShown) << sample.until;
    }

    // Over a lower track that keys the same slot, the lower track's pose shows until the first key: "carry"
    // on track 0 shows the bag all along, "drop" hides it from 0.5 s of each pass.
    state.setAnimation(0, "carry", true);
    state.setAnimation(1, "drop", true);
    for (const Sample sample :
         {Sample{0.25f, true}, Sample{0.75f, false}, Sample{1.25f, true}, Sample{1.75f, false}}) {
        while (state.getCurrent(1)->getTrackTime() < sample.until) {
            step();
        }
        EXPECT_EQ(bag.attachment != nullptr, sample.bagShown) << "over carry, " << sample.until;
    }
}

TEST_F(Tracks, LoopingEntriesQueuedInARowEachPlayOncePassAndTheLastLoopsOn) {
    state.setAnimation(0, "idle", true);
    state.addAnimation(0, "wave", true, 0);
    state.addAnimation(0, "jump", true, 0);
    stepSeconds(2.0f);
    EXPECT_EQ(playing(), "idle");
    step();
    EXPECT_EQ(playing(), "wave");
    stepSeconds(1.0f);
    step();
    EXPECT_EQ(playing(), "jump");
    stepSeconds(10.0f);
    EXPECT_EQ(playing(), "jump");
    EXPECT_GT(state.getCurrent(0)->getTrackTime(), 10.0f);
}

TEST_F(Tracks, QueueBehindALoopThatPassedItsFirstPassWaitsForTheCurrentPass) {
    state.setAnimation(1, "idle", true);
    stepSeconds(2.5f);
    state.addAnimation(1, "jump", false, 0);
    stepSeconds(1.5f);
    EXPECT_EQ(playing(1), "idle");
    step();
    EXPECT_EQ(playing(1), "jump");
}

TEST_F(Tracks, QueueOnAnEmptyTrackStartsAtOnce) {
    TrackEntry* entry = state.addAnimation(1, "jump", false, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(state.getCurrent(1), entry);
    stepSeconds(0.25f);
    EXPECT_NEAR(skeleton.findBone("body")->y, 90.0f, 0.5f);
}

TEST_F(Tracks, ClearingKeepsThePose) {
    state.setAnimation(0, "jump", false);
    state.setAnimation(1, "idle", true);
    stepSeconds(0.25f);
    const float y = skeleton.findBone("body")->y;
    const float rotation = skeleton.findBone("body")->rotation;
    state.clearTrack(0);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(playing(1), "idle");
    state.clearTracks();
    EXPECT_EQ(state.getCurrent(1), nullptr);
    step(5);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->y, y);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->rotation, rotation);
    state.clearTrack(7);  // a track never used: nothing happens
}

TEST_F(Tracks, UnknownNamesChangeNothing) {
    state.setAnimation(0, "jump", false);
    EXPECT_EQ(state.setAnimation(0, "Jump", false), nullptr);
    EXPECT_EQ(state.addAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(playing(), "jump");
    EXPECT_EQ(state.getCurrent(0)->getNext(), nullptr);
    EXPECT_EQ(state.setAnimation(-1, "jump", false), nullptr);
    EXPECT_EQ(state.getCurrent(3), nullptr);
}

TEST_F(Tracks, TrackOneAppliesOverTrackZero) {
    state.setAnimation(0, "idle", true);
    state.setAnimation(1, "jump", true);
    stepSeconds(0.5f);
    // Different bones' keys combine; the same key on both tracks follows track 1.
    EXPECT_NEAR(skeleton.findBone("body")->rotation, 5.0f, 0.1f);
    EXPECT_NEAR(skeleton.findBone("body")->y, 40.0f, 0.5f);  // jump is back on the ground at 0.5 s

    // Track 1 restarts idle: its key wins over track 0's, and the replaced jump's keys go back to
    // the setup pose rather than freezing wherever jump left them.
    stepSeconds(0.1f);
    ASSERT_GT(skeleton.findBone("body")->y, 45.0f);
    state.setAnimation(1, "idle", true);
    step();
    EXPECT_NEAR(skeleton.findBone("body")->rotation, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->y, 40.0f);
}

}  // namespace
}  // namespace skeleton
