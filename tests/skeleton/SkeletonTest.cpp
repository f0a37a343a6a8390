#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Fixture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoneMath.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

struct Point {
    float x, y;
};

float cosDegrees(float deg) {
    return std::cos(deg * 3.14159265358979323846f / 180.0f);
}
float sinDegrees(float deg) {
    return std::sin(deg * 3.14159265358979323846f / 180.0f);
}

Point worldOf(const Bone& bone) {
    return {bone.worldX, bone.worldY};
}

Point vertex(const Skeleton& skeleton, const char* slot, int i) {
    std::vector<float> v;
    const Slot& s = skeleton.slots()[static_cast<std::size_t>(skeleton.data().findSlotIndex(slot))];
    EXPECT_GT(skeleton.computeWorldVertices(s, v), i);
    return {v[2 * static_cast<std::size_t>(i)], v[2 * static_cast<std::size_t>(i) + 1]};
}

class SkeletonPose : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> data = test::fixtureData();
    Skeleton skeleton{data};

    void pose(const char* animation, float time) {
        skeleton.setToSetupPose();
        data->findAnimation(animation)->apply(skeleton, time);
        skeleton.updateWorldTransform();
    }
};

TEST_F(SkeletonPose, SetupPoseGivesWorldPositionsThroughParents) {
    const Point lip = worldOf(*skeleton.findBone("Face/Ohh_Lip"));
    EXPECT_NEAR(lip.x, 0.0f, 1e-4);
    EXPECT_NEAR(lip.y, 110.0f, 1e-4);
    const Point arm = worldOf(*skeleton.findBone("arm"));
    EXPECT_NEAR(arm.x, 10.0f, 1e-4);
    EXPECT_NEAR(arm.y, 70.0f, 1e-4);
    EXPECT_EQ(skeleton.findBone("face/ohh_lip"), nullptr);
    // The setup pose shows the setup attachments; the bag slot starts empty.
    EXPECT_NE(skeleton.findSlot("body")->attachment, nullptr);
    EXPECT_EQ(skeleton.findSlot("School_Bag")->attachment, nullptr);
}

TEST_F(SkeletonPose, WeightedMeshFollowsItsBones) {
    // Arm bone points down: arm space (x, y) is world (10 + y, 70 - x).
    const Point cases[] = {{0, 70}, {0, 10}, {20, 10}, {20, 70}};
    for (int i = 0; i < 4; ++i) {
        const Point p = vertex(skeleton, "arm", i);
        EXPECT_NEAR(p.x, cases[i].x, 1e-4) << i;
        EXPECT_NEAR(p.y, cases[i].y, 1e-4) << i;
    }
    // Lifting the body by 50 moves every vertex by 50; turning only the arm moves the half-weighted
    // vertex half as far as the fully weighted one beside it.
    pose("jump", 0.25f);
    EXPECT_NEAR(vertex(skeleton, "arm", 1).y, 60.0f, 1e-4);
    EXPECT_NEAR(vertex(skeleton, "arm", 3).y, 120.0f, 1e-4);
    skeleton.setToSetupPose();
    skeleton.findBone("arm")->x += 4;  // move the arm bone alone
    skeleton.updateWorldTransform();
    EXPECT_NEAR(vertex(skeleton, "arm", 0).x, 2.0f, 1e-4);
    EXPECT_NEAR(vertex(skeleton, "arm", 1).x, 4.0f, 1e-4);
    EXPECT_NEAR(vertex(skeleton, "arm", 3).x, 20.0f, 1e-4);
}

TEST_F(SkeletonPose, CurvesShapeTheWayBetweenKeys) {
    struct Case {
        const char* animation;
        float time;
        const char* bone;
        float Bone::*field;
        float expected;
    };
    const Case cases[] = {
        // linear
        {"jump", 0.125f, "body", &Bone::y, 40 + 25},
        {"jump", 0.375f, "body", &Bone::y, 40 + 25},
        {"jump", 1.0f, "body", &Bone::y, 40},  // past the end: the last key
        {"wave", 0.5f, "arm", &Bone::x, 10 + 5},
        {"wave", 0.5f, "arm", &Bone::scaleX, 1.5f},
        {"wave", 0.5f, "arm", &Bone::scaleY, 0.75f},
        {"wave", 0.5f, "arm", &Bone::shearX, 10},
        // stepped holds until the next key
        {"wave", 0.49f, "arm", &Bone::rotation, -90},
        {"wave", 0.5f, "arm", &Bone::rotation, 0},
        {"wave", 0.75f, "arm", &Bone::rotation, -45},
        // bezier ease-in-out: half-way at half time, on either segment
        {"idle", 0.5f, "body", &Bone::rotation, 5},
        {"idle", 1.5f, "body", &Bone::rotation, 5},
    };
    for (const Case& c : cases) {
        pose(c.animation, c.time);
        EXPECT_NEAR(skeleton.findBone(c.bone)->*c.field, c.expected, 0.05f)
            << c.animation << " at " << c.time;
    }
}

TEST(SkeletonCurves, BeziersAreTenStraightSegmentsThroughNineEvenlySpacedCurvePoints) {
    // Between two keys the curve's points at s = 0.1 .. 0.9 of its parameter, with the keys, make ten
    // straight segments; a time falls in the first segment whose end is not before it. Handles may lie
    // outside the keys' interval.
    const auto data = SkeletonJson::read(R"({"bones": [{"name": "root"}], "animations": {
        "wide": {"bones": {"root": {"rotate": [
            {"value": 0, "curve": [-0.5, 0, 1.5, 10]}, {"time": 1, "value": 10}]}}},
        "steep": {"bones": {"root": {"rotate": [
            {"value": 0, "curve": [0, 0, 0, 100]}, {"time": 1, "value": 100}]}}}}})",
                                         test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    // "wide": x(s) = -1.5 (1-s)^2 s + 4.5 (1-s) s^2 + s^3, y(s) = 30 (1-s) s^2 + 10 s^3.
    //   s = 0.1: (-0.08, 0.28); s = 0.2: (-0.04, 1.04); s = 0.3: (0.09, 2.16); s = 0.5: (0.5, 5);
    //   s = 0.7: (0.91, 7.84); s = 0.8: (1.04, 8.96). Handles outside the interval put points outside it.
    // "steep": x(s) = s^3, y(s) = 100 s^2 (3 - 2s).
    //   s = 0.1: (0.001, 2.8); s = 0.7: (0.343, 78.4); s = 0.8: (0.512, 89.6); s = 0.9: (0.729, 97.2).
    struct Case {
        const char* animation;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"wide", 0.0f, 1.04f + (0.0f + 0.04f) / 0.13f * 1.12f},  // at the key, between s = 0.2 and 0.3
        {"wide", 0.05f, 1.04f + (0.05f + 0.04f) / 0.13f * 1.12f},
        {"wide", 0.5f, 5.0f},
        {"wide", 0.95f, 7.84f + (0.95f - 0.91f) / 0.13f * 1.12f},
        {"steep", 0.0005f, 1.4f},  // half-way along the first segment
        {"steep", 0.5f, 78.4f + (0.5f - 0.343f) / 0.169f * 11.2f},
        {"steep", 0.9f, 97.2f + (0.9f - 0.729f) / 0.271f * 2.8f},  // past the last point: towards the key
    };
    for (const Case& c : cases) {
        Skeleton skeleton(data.value);
        data.value->findAnimation(c.animation)->apply(skeleton, c.time);
        EXPECT_NEAR(skeleton.findBone("root")->rotation, c.expected, 1e-3f)
            << c.animation << " at " << c.time;
    }
}

TEST_F(SkeletonPose, SlotKeysSetColourAttachmentAndDrawOrder) {
    pose("wave", 0.25f);
    const Slot& arm = *skeleton.findSlot("arm");
    EXPECT_NEAR(arm.color.g, 0.75f, 1e-3);
    EXPECT_NEAR(arm.color.a, 1.0f - 0.25f * (1.0f - 128 / 255.0f), 1e-3);
    EXPECT_EQ(skeleton.findSlot("School_Bag")->attachment, nullptr);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));

    pose("wave", 0.5f);
    EXPECT_NE(skeleton.findSlot("School_Bag")->attachment, nullptr);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{1, 2, 0, 3}));
}

TEST_F(SkeletonPose, DeformKeysOffsetMeshVertices) {
    // The last bind position (vertex 3, on the body) moves by (6, -2) over the second.
    struct Case {
        float time, x, y;
    };
    for (const Case c : {Case{0.0f, 20, 70}, Case{0.5f, 23, 69}, Case{1.0f, 26, 68}}) {
        pose("wave", c.time);
        const Point p = vertex(skeleton, "arm", 3);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.time;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.time;
    }
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    EXPECT_NEAR(vertex(skeleton, "arm", 3).x, 20.0f, 1e-4);
}

TEST_F(SkeletonPose, BoundsCoverEveryAttachment) {
    float minX, minY, maxX, maxY;
    ASSERT_TRUE(skeleton.getBounds(minX, minY, maxX, maxY));
    EXPECT_NEAR(minX, -20, 1e-4);
    EXPECT_NEAR(maxX, 20, 1e-4);
    EXPECT_NEAR(minY, 0, 1e-4);
    EXPECT_NEAR(maxY, 126, 1e-4);
    pose("jump", 0.25f);
    ASSERT_TRUE(skeleton.getBounds(minX, minY, maxX, maxY));
    EXPECT_NEAR(minY, 50, 1e-4);
    EXPECT_NEAR(maxY, 176, 1e-4);
}

TEST(SkeletonIk, ChainsReachTheirTargetAndBendTheWayTheySay) {
    const std::string json = R"({
        "bones": [
            { "name": "root" },
            { "name": "upper", "parent": "root", "length": 50 },
            { "name": "lower", "parent": "upper", "x": 50, "length": 50 },
            { "name": "pointer", "parent": "root", "x": -10, "length": 30 },
            { "name": "target", "parent": "root", "x": 60, "y": 40 },
            { "name": "aim", "parent": "root", "x": -10, "y": 50 }
        ],
        "ik": [
            { "name": "leg", "bones": [ "upper", "lower" ], "target": "target", "bendPositive": BEND },
            { "name": "look", "order": 1, "bones": [ "pointer" ], "target": "aim" }
        ]
    })";
    for (const bool bendPositive : {true, false}) {
        std::string text = json;
        text.replace(text.find("BEND"), 4, bendPositive ? "true" : "false");
        const auto data = SkeletonJson::read(text, test::fixtureAtlas());
        ASSERT_TRUE(data) << data.error;
        Skeleton skeleton(data.value);
        const Bone& lower = *skeleton.findBone("lower");
        const Bone& upper = *skeleton.findBone("upper");
        // The end of the lower bone sits on the target.
        EXPECT_NEAR(lower.worldX + lower.a * 50, 60.0f, 1e-2) << bendPositive;
        EXPECT_NEAR(lower.worldY + lower.c * 50, 40.0f, 1e-2) << bendPositive;
        // The joint lies clockwise of the line to the target for a positive bend, anticlockwise otherwise.
        const float side = 60.0f * (lower.worldY - upper.worldY) - 40.0f * (lower.worldX - upper.worldX);
        EXPECT_EQ(side < 0.0f, bendPositive);
        // Animations keep their own values: IK turns only what is drawn.
        EXPECT_FLOAT_EQ(upper.rotation, 0.0f);
        const Bone& pointer = *skeleton.findBone("pointer");
        EXPECT_NEAR(pointer.a, 0.0f, 1e-4);  // points straight up at its target
        EXPECT_NEAR(pointer.c, 1.0f, 1e-4);
    }
    const std::string broken = R"({"bones": [ { "name": "root" }, { "name": "a", "parent": "root" } ],
        "ik": [ { "name": "x", "bones": [ "root", "a" ], "target": "nowhere" } ]})";
    const auto result = SkeletonJson::read(broken, test::fixtureAtlas());
    EXPECT_NE(result.error.find("names unknown bone \"nowhere\""), std::string::npos) << result.error;
}

// The tip of a bone: its end, `length` along its world x axis.
Point tipOf(const Bone& bone) {
    return {bone.worldX + bone.a * bone.data->length, bone.worldY + bone.c * bone.data->length};
}

TEST(SkeletonIk, TwoBonesBendInTheParentsSpaceHonouringItsScale) {
    // A thigh at the origin and a shin at its x = 50, both 50 long. Scale (sx, sy) maps the parent's own
    // space into its parent's, where the target lies; the child's tip must reach it with the child turned
    // a (bend positive: anticlockwise) from the parent's line, in the parent's own space.
    struct Case {
        const char* what;
        float hipScaleX;  // the chain's parent
        float thighScaleX, thighScaleY, shinScaleX, shinScaleY;
        float targetX, targetY;
        bool bendPositive;
        float thighRotation, shinRotation;
    };
    // Plain: the joint at (50, 0) or (0, 50). Mirrored by the hip or by the thigh itself: in the mirrored
    // space the target is at (50, 50), so the chain bends as it was set up there. Thigh scaled (2, 1): the
    // shin turned 90 reaches (2 * 50, 50), or that turned by 30 degrees with the thigh. Shin scaled 1.5:
    // 75 long.
    const Case cases[] = {
        {"plain", 1, 1, 1, 1, 1, 50, 50, true, 0, 90},
        {"plain, bending the other way", 1, 1, 1, 1, 1, 50, 50, false, 90, -90},
        {"mirrored by its parent", -1, 1, 1, 1, 1, -50, 50, true, 0, 90},
        {"mirrored itself", 1, -1, 1, 1, 1, -50, 50, true, 0, 90},
        {"non-uniform parent", 1, 2, 1, 1, 1, 100, 50, true, 0, 90},
        {"non-uniform parent, turned", 1, 2, 1, 1, 1, 100 * cosDegrees(30) - 50 * sinDegrees(30),
         100 * sinDegrees(30) + 50 * cosDegrees(30), true, 30, 90},
        {"non-uniform child", 1, 1, 1, 1.5f, 0.5f, 50, 75, true, 0, 90},
    };
    for (const Case& c : cases) {
        char json[1024];
        std::snprintf(json, sizeof json, R"({"bones": [{"name": "root"},
            {"name": "hip", "parent": "root", "scaleX": %g},
            {"name": "thigh", "parent": "hip", "length": 50, "scaleX": %g, "scaleY": %g},
            {"name": "shin", "parent": "thigh", "x": 50, "length": 50, "scaleX": %g, "scaleY": %g},
            {"name": "goal", "parent": "root", "x": %g, "y": %g}],
            "ik": [{"name": "leg", "bones": ["thigh", "shin"], "target": "goal", "bendPositive": %s}]})",
                      c.hipScaleX, c.thighScaleX, c.thighScaleY, c.shinScaleX, c.shinScaleY, c.targetX,
                      c.targetY, c.bendPositive ? "true" : "false");
        const auto data = SkeletonJson::read(json, test::fixtureAtlas());
        ASSERT_TRUE(data) << data.error;
        Skeleton skeleton(data.value);
        const Bone& thigh = *skeleton.findBone("thigh");
        const Bone& shin = *skeleton.findBone("shin");
        EXPECT_NEAR(wrapDegrees(thigh.arotation - c.thighRotation), 0.0f, 1e-2) << c.what;
        EXPECT_NEAR(wrapDegrees(shin.arotation - c.shinRotation), 0.0f, 1e-2) << c.what;
        const Point tip = tipOf(shin);
        EXPECT_NEAR(tip.x, c.targetX, 1e-2) << c.what;
        EXPECT_NEAR(tip.y, c.targetY, 1e-2) << c.what;
        EXPECT_FLOAT_EQ(thigh.rotation, 0.0f) << c.what;  // the keyed pose stays as it was
    }
}

TEST(SkeletonIk, KeysSetMixBendSoftnessCompressAndStretch) {
    // The leg: thigh and shin 50 long from the origin, target at (50, 50); IK alone bends it to a joint at
    // (50, 0) (bending positively) or (0, 50). The arm: 50 long from (0, -100), its target 50 away at
    // (30, -60), along 53.13 degrees.
    const auto data = SkeletonJson::read(test::readFixture("ik.json"), test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    Skeleton skeleton(data.value);
    AnimationState state(data.value);
    const Bone& thigh = *skeleton.findBone("thigh");
    const Bone& shin = *skeleton.findBone("shin");
    const Bone& arm = *skeleton.findBone("arm");
    auto playAt = [&](const char* animation, float seconds) {
        state.setAnimation(0, animation, false);
        state.update(seconds);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    };
    EXPECT_NEAR(thigh.arotation, 0.0f, 1e-3);
    EXPECT_NEAR(shin.arotation, 90.0f, 1e-3);
    EXPECT_NEAR(arm.arotation, 53.1301f, 1e-3);

    // Mix falls from 1 to 0 over a second, bending the other way: half-way between the straight keyed
    // pose (0, 0) and the IK one (90, -90).
    playAt("release", 0.5f);
    EXPECT_NEAR(thigh.arotation, 45.0f, 1e-2);
    EXPECT_NEAR(shin.arotation, -45.0f, 1e-2);
    playAt("release", 1.0f);
    EXPECT_NEAR(thigh.arotation, 0.0f, 1e-3);  // released: the keyed pose
    EXPECT_NEAR(shin.arotation, 0.0f, 1e-3);

    // Softness 20, target 90 away on the x axis: reach 100, so from 80 the chain slows; 10 past that it
    // stands at 80 + 10 - 10^2 / (4 * 20) = 88.75.
    playAt("soft", 0.0f);
    EXPECT_NEAR(skeleton.ikConstraints()[0].mix, 1.0f, 1e-6);  // the replaced release's mix is back to setup
    Point tip = tipOf(shin);
    EXPECT_NEAR(tip.x, 88.75f, 1e-2);
    EXPECT_NEAR(tip.y, 0.0f, 1e-2);

    // Stretch: the target 120 away makes the thigh 1.2 times as long and the chain reaches it straight.
    // Compress: the arm's target 15 away shrinks it to 0.3, uniformly as the constraint says.
    playAt("reach", 0.0f);
    EXPECT_NEAR(thigh.ascaleX, 1.2f, 1e-4);
    EXPECT_NEAR(thigh.ascaleY, 1.0f, 1e-6);
    tip = tipOf(shin);
    EXPECT_NEAR(tip.x, 120.0f, 1e-2);
    EXPECT_NEAR(tip.y, 0.0f, 1e-2);
    EXPECT_NEAR(arm.ascaleX, 0.3f, 1e-4);
    EXPECT_NEAR(arm.ascaleY, 0.3f, 1e-4);
    EXPECT_NEAR(arm.arotation, 53.1301f, 1e-3);
    EXPECT_FLOAT_EQ(arm.scaleX, 1.0f);
}

TEST(SkeletonTransformConstraint, MovesBonesTowardsOrByTheTargetInWorldOrLocalValues) {
    // The leader: at (100, 50), turned 30, twice as wide. The follower: under a base turned 90, at its
    // (1, 2), turned 5: in the world at (-2, 1), turned 95. Its hand sits 10 along it.
    struct Case {
        const char* what;
        const char* settings;
        float x, y, rotation, scaleX, shear;
    };
    const Case cases[] = {
        // To the leader's world transform.
        {"world", R"("mixShearY": 0)", 100, 50, 30, 2, 0},
        // Offsets in the leader's space: 10 along its x axis is 2 * 10 along 30 degrees.
        {"world with offsets", R"("rotation": 10, "x": 10, "shearY": 15)", 100 + 20 * cosDegrees(30),
         50 + 20 * sinDegrees(30), 40, 2, 15},
        // Half-way: position and scale half-way, rotation half the short way from 95 to 30.
        {"world, half mixed", R"("mixRotate": 0.5, "mixX": 0.5, "mixScaleX": 0.5, "mixScaleY": 0.5)", 49,
         25.5f, 62.5f, 1.5f, 0},
        // The leader's rotation, position and scale added to the follower's world ones.
        {"world, relative", R"("relative": true)", 98, 51, 125, 2, 0},
        // The leader's local values given to the follower's: the base then turns them by 90.
        {"local", R"("local": true)", -50, 100, 120, 2, 0},
        // The leader's local values added to the follower's: (101, 52) turned 35, scaled 2, under the base.
        {"local, relative", R"("local": true, "relative": true)", -52, 101, 125, 2, 0},
    };
    for (const Case& c : cases) {
        char json[1024];
        std::snprintf(json, sizeof json, R"({"bones": [{"name": "root"},
            {"name": "base", "parent": "root", "rotation": 90},
            {"name": "leader", "parent": "root", "x": 100, "y": 50, "rotation": 30, "scaleX": 2},
            {"name": "follower", "parent": "base", "x": 1, "y": 2, "rotation": 5},
            {"name": "hand", "parent": "follower", "x": 10}],
            "transform": [{"name": "follow", "bones": ["follower"], "target": "leader", %s}]})",
                      c.settings);
        const auto data = SkeletonJson::read(json, test::fixtureAtlas());
        ASSERT_TRUE(data) << data.error;
        Skeleton skeleton(data.value);
        const Bone& follower = *skeleton.findBone("follower");
        EXPECT_NEAR(follower.worldX, c.x, 1e-3) << c.what;
        EXPECT_NEAR(follower.worldY, c.y, 1e-3) << c.what;
        EXPECT_NEAR(wrapDegrees(atan2Deg(follower.c, follower.a) - c.rotation), 0.0f, 1e-3) << c.what;
        EXPECT_NEAR(std::hypot(follower.a, follower.c), c.scaleX, 1e-4) << c.what;
        EXPECT_NEAR(wrapDegrees(atan2Deg(follower.d, follower.b) - atan2Deg(follower.c, follower.a) - 90),
                    c.shear, 1e-3)
            << c.what;
        // What hangs below follows.
        const Bone& hand = *skeleton.findBone("hand");
        EXPECT_NEAR(hand.worldX, follower.worldX + 10 * follower.a, 1e-3) << c.what;
        EXPECT_NEAR(hand.worldY, follower.worldY + 10 * follower.c, 1e-3) << c.what;
    }
}

TEST(SkeletonTransformConstraint, KeysSetItsMixes) {
    // The mixes fall from 1 to 0 over a second: at half a second the follower is half-way to the leader.
    const auto data = SkeletonJson::read(R"({"bones": [{"name": "root"},
        {"name": "leader", "parent": "root", "x": 100, "y": 50},
        {"name": "follower", "parent": "root"}],
        "transform": [{"name": "follow", "bones": ["follower"], "target": "leader"}],
        "animations": {"let-go": {"transform": {"follow": [{}, {"time": 1, "mixX": 0, "mixY": 0}]}}}})",
                                         test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    Skeleton skeleton(data.value);
    const Bone& follower = *skeleton.findBone("follower");
    EXPECT_NEAR(follower.worldX, 100.0f, 1e-4);
    data.value->findAnimation("let-go")->apply(skeleton, 0.5f);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(follower.worldX, 50.0f, 1e-4);
    EXPECT_NEAR(follower.worldY, 25.0f, 1e-4);
    EXPECT_FLOAT_EQ(follower.x, 0.0f);  // the keyed pose stays as it was
}

// Paths for the path constraint tests: knots with their handles at thirds of straight stretches, so the
// curve's parameter runs at an even pace along them.
constexpr const char* straightPath =  // (0, 0) to (100, 0)
    R"("vertexCount": 6, "lengths": [100], "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0,
    133.333333, 0])";
constexpr const char* loopPath =  // (0, 0) to (100, 0) and back
    R"("closed": true, "vertexCount": 6, "lengths": [100, 200], "vertices": [33.333333, 0, 0, 0, 33.333333, 0,
    66.666667, 0, 100, 0, 66.666667, 0])";
constexpr const char* cornerPath =  // (0, 0) to (100, 0), then up to (100, 100)
    R"("vertexCount": 9, "lengths": [100, 200], "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0,
    100, 0, 100, 33.333333, 100, 66.666667, 100, 100, 100, 133.333333])";
// (0, 0) to (100, 100) through handles (50, 0) and (100, 50), symmetric about x + y = 100.
constexpr const char* curvedPath =
    R"("vertexCount": 6, "lengths": [200], "vertices": [-50, 0, 0, 0, 50, 0, 100, 50, 100, 100, 100, 150])";

TEST(SkeletonPathConstraint, PlacesBonesAlongThePathAsItsModesSay) {
    // Three bones, 10 long unless said, start at (0, 50) turned 90.
    struct Placed {
        float x, y, rotation, scale;
    };
    struct Case {
        const char* what;
        const char* path;
        const char* settings;
        float lengths[3];
        Placed bones[3];
    };
    const Case cases[] = {
        // Each bone its length plus the spacing after the one before.
        {"percent position, length spacing",
         straightPath,
         R"("position": 0.25, "spacing": 5)",
         {10, 10, 10},
         {{25, 0, 0, 1}, {40, 0, 0, 1}, {55, 0, 0, 1}}},
        {"fixed position and spacing",
         straightPath,
         R"("positionMode": "fixed", "position": 30, "spacingMode": "fixed", "spacing": 20)",
         {10, 10, 10},
         {{30, 0, 0, 1}, {50, 0, 0, 1}, {70, 0, 0, 1}}},
        {"percent spacing",
         straightPath,
         R"("position": 0.25, "spacingMode": "percent", "spacing": 0.1)",
         {10, 10, 10},
         {{25, 0, 0, 1}, {35, 0, 0, 1}, {45, 0, 0, 1}}},
        // 10% of the path for a bone of the bones' average length: 5, 10 and 15 for 10, 20 and 30.
        {"proportional spacing",
         straightPath,
         R"("position": 0.25, "spacingMode": "proportional", "spacing": 0.1)",
         {10, 20, 30},
         {{25, 0, 0, 1}, {30, 0, 0, 1}, {40, 0, 0, 1}}},
        // An open path goes on straight past its ends.
        {"past the end",
         straightPath,
         R"("positionMode": "fixed", "position": 90, "spacingMode": "fixed", "spacing": 10)",
         {10, 10, 10},
         {{90, 0, 0, 1}, {100, 0, 0, 1}, {110, 0, 0, 1}}},
        {"before the start",
         straightPath,
         R"("positionMode": "fixed", "position": -20, "spacingMode": "fixed", "spacing": 10)",
         {10, 10, 10},
         {{-20, 0, 0, 1}, {-10, 0, 0, 1}, {0, 0, 0, 1}}},
        // A closed one comes round again: 250, 350 and 450 along a loop of 200.
        {"closed",
         loopPath,
         R"("positionMode": "fixed", "position": 250, "spacingMode": "fixed", "spacing": 100)",
         {10, 10, 10},
         {{50, 0, 0, 1}, {50, 0, 180, 1}, {50, 0, 0, 1}}},
        // Each bone turned towards the next one's place: from (95, 0) to (100, 5), then up.
        {"chain",
         cornerPath,
         R"("positionMode": "fixed", "position": 95, "spacingMode": "fixed", "spacing": 10, "rotateMode": "chain")",
         {10, 10, 10},
         {{95, 0, 45, 1}, {100, 5, 90, 1}, {100, 15, 90, 1}}},
        // ... and scaled to reach it: sqrt(50) for a bone 10 long.
        {"chain scale",
         cornerPath,
         R"("positionMode": "fixed", "position": 95, "spacingMode": "fixed", "spacing": 10,
            "rotateMode": "chainScale")",
         {10, 10, 10},
         {{95, 0, 45, 0.707107f}, {100, 5, 90, 1}, {100, 15, 90, 1}}},
        // Along the tangent of a curve, by arc length: half-way is the curve's middle, t = 0.5.
        {"tangent, constant speed",
         curvedPath,
         R"("position": 0.5, "spacingMode": "fixed")",
         {10, 10, 10},
         {{68.75f, 31.25f, 45, 1}, {68.75f, 31.25f, 45, 1}, {68.75f, 31.25f, 45, 1}}},
        // By the curve's parameter over its setup length: a quarter of the way is t = 0.25, where the
        // curve is at (36.71875, 8.59375) heading along (46.875, 21.875).
        {"tangent, by parameter",
         curvedPath,
         R"("position": 0.25, "spacingMode": "fixed")",
         {10, 10, 10},
         {{36.71875f, 8.59375f, 25.0169f, 1},
          {36.71875f, 8.59375f, 25.0169f, 1},
          {36.71875f, 8.59375f, 25.0169f, 1}}},
        {"mixed half-way",
         straightPath,
         R"("position": 0.25, "mixRotate": 0.5, "mixX": 0.5)",
         {10, 10, 10},
         {{12.5f, 25, 45, 1}, {17.5f, 25, 45, 1}, {22.5f, 25, 45, 1}}},
        {"rotation offset",
         straightPath,
         R"("position": 0.25, "rotation": 10)",
         {10, 10, 10},
         {{25, 0, 10, 1}, {35, 0, 10, 1}, {45, 0, 10, 1}}},
    };
    for (const Case& c : cases) {
        const bool byParameter = std::string(c.what).find("by parameter") != std::string::npos;
        char json[2048];
        std::snprintf(json, sizeof json, R"({"bones": [{"name": "root"},
            {"name": "b0", "parent": "root", "y": 50, "rotation": 90, "length": %g},
            {"name": "b1", "parent": "root", "y": 50, "rotation": 90, "length": %g},
            {"name": "b2", "parent": "root", "y": 50, "rotation": 90, "length": %g}],
            "slots": [{"name": "rope", "bone": "root", "attachment": "rope"}],
            "skins": [{"name": "default", "attachments": {"rope": {"rope": {"type": "path", %s %s}}}}],
            "path": [{"name": "follow", "bones": ["b0", "b1", "b2"], "target": "rope", %s}]})",
                      c.lengths[0], c.lengths[1], c.lengths[2], c.path,
                      byParameter ? R"(, "constantSpeed": false)" : "", c.settings);
        const auto data = SkeletonJson::read(json, test::fixtureAtlas());
        ASSERT_TRUE(data) << c.what << ": " << data.error;
        Skeleton skeleton(data.value);
        for (int i = 0; i < 3; ++i) {
            const Bone& bone = *skeleton.findBone("b" + std::to_string(i));
            const Placed& want = c.bones[i];
            EXPECT_NEAR(bone.worldX, want.x, 2e-3) << c.what << ", bone " << i;
            EXPECT_NEAR(bone.worldY, want.y, 2e-3) << c.what << ", bone " << i;
            EXPECT_NEAR(wrapDegrees(atan2Deg(bone.c, bone.a) - want.rotation), 0.0f, 2e-3)
                << c.what << ", bone " << i;
            EXPECT_NEAR(std::hypot(bone.a, bone.c), want.scale, 1e-4) << c.what << ", bone " << i;
        }
    }
}

TEST(SkeletonPathConstraint, KeysMoveTheBonesAlong) {
    // Position keyed from 0 to 50% over a second, the rotation mix from 1 to 0.
    const auto data = SkeletonJson::read(std::string(R"({"bones": [{"name": "root"},
        {"name": "bead", "parent": "root", "y": 50, "rotation": 90}],
        "slots": [{"name": "rope", "bone": "root", "attachment": "rope"}],
        "skins": [{"name": "default", "attachments": {"rope": {"rope": {"type": "path", )") +
                                             straightPath + R"(}}}}],
        "path": [{"name": "slide", "bones": ["bead"], "target": "rope"}],
        "animations": {"along": {"path": {"slide": {
            "position": [{"value": 0}, {"time": 1, "value": 0.5}],
            "mix": [{}, {"time": 1, "mixRotate": 0}]}}}}})",
                                         test::fixtureAtlas());
    ASSERT_TRUE(data) << data.error;
    Skeleton skeleton(data.value);
    const Bone& bead = *skeleton.findBone("bead");
    data.value->findAnimation("along")->apply(skeleton, 0.5f);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(bead.worldX, 25.0f, 1e-3);
    EXPECT_NEAR(bead.worldY, 0.0f, 1e-3);
    EXPECT_NEAR(atan2Deg(bead.c, bead.a), 45.0f, 1e-3);  // half-way from its own 90 to the path's 0
}

TEST(SkeletonSequence, KeysPlayThePicturesAsTheirModeSays) {
    // Three pictures, eye1 to eye3, shown one second each from the key on.
    const auto atlas =
        Atlas::parse(
            "p.png\nsize: 64, 64\neye1\nbounds: 0, 0, 8, 8\neye2\nbounds: 8, 0, 8, 8\neye3\nbounds: 16, 0, "
            "8, 6\noffsets: 0, 0, 8, 8\n")
            .value;
    const char* modes[] = {"once", "loop", "pingpong", "onceReverse", "loopReverse", "pingpongReverse"};
    std::string animations;
    for (const char* mode : modes) {
        animations += std::string(animations.empty() ? "" : ",") + "\"" + mode +
                      R"(": {"attachments": {"default": {"s": {"eye": {"sequence": [{"mode": ")" + mode +
                      R"(", "delay": 1}]}}}}})";
    }
    animations += R"(, "hold": {"attachments": {"default": {"s": {"eye": {"sequence": [{"index": 1}]}}}}})";
    const std::string json =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "eye"}],
        "skins": [{"name": "default", "attachments": {"s": {"eye": {"width": 8, "height": 8,
            "sequence": {"count": 3}}}}}], "animations": {)" +
        animations + "}}";
    const auto data = SkeletonJson::read(json, atlas);
    ASSERT_TRUE(data) << data.error;
    struct Case {
        const char* mode;
        int frames[6];  // the picture shown in seconds 0 to 5
    };
    const Case cases[] = {
        {"once", {0, 1, 2, 2, 2, 2}},        {"loop", {0, 1, 2, 0, 1, 2}},
        {"pingpong", {0, 1, 2, 1, 0, 1}},    {"onceReverse", {2, 1, 0, 0, 0, 0}},
        {"loopReverse", {2, 1, 0, 2, 1, 0}}, {"pingpongReverse", {2, 1, 0, 1, 2, 1}},
        {"hold", {1, 1, 1, 1, 1, 1}},
    };
    Skeleton skeleton(data.value);
    const Slot& slot = *skeleton.findSlot("s");
    for (const Case& c : cases) {
        for (int second = 0; second < 6; ++second) {
            data.value->findAnimation(c.mode)->apply(skeleton, static_cast<float>(second) + 0.5f);
            EXPECT_EQ(slot.sequenceIndex, c.frames[second]) << c.mode << " at " << second;
        }
    }
    // The picture shown is the frame's region, with its own quad: eye3 had its top 2 rows stripped.
    data.value->findAnimation("once")->apply(skeleton, 2.5f);
    EXPECT_EQ(slot.attachment->frameAt(slot.sequenceIndex)->region, atlas->findRegion("eye3"));
    std::vector<float> corners;
    ASSERT_EQ(skeleton.computeWorldVertices(slot, corners), 4);
    EXPECT_NEAR(corners[1], -4.0f, 1e-4);
    EXPECT_NEAR(corners[3], 2.0f, 1e-4);
    skeleton.setToSetupPose();
    EXPECT_EQ(slot.attachment->frameAt(slot.sequenceIndex)->region, atlas->findRegion("eye1"));
}

}  // namespace
}  // namespace skeleton
