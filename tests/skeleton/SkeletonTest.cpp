#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

struct Point {
    float x, y;
};

Point worldOf(const Bone& bone) {
    return {bone.worldX, bone.worldY};
}

Point vertex(const Skeleton& skeleton, const char* slot, int i) {
    std::vector<float> v;
    const Slot& s = skeleton.slots()[static_cast<std::size_t>(skeleton.data().findSlotIndex(slot))];
    EXPECT_GT(skeleton.computeWorldVertices(s, v), i);
    return {v[2 * static_cast<std::size_t>(i)], v[2 * static_cast<std::size_t>(i) + 1]};
}

// Independent reference for a bezier ease: solve x(s) = t by bisection.
float bezierReference(float t, float cx1, float cy1, float cx2, float cy2, float v0, float v1) {
    auto at = [](float s, float p0, float p1, float p2, float p3) {
        const float r = 1 - s;
        return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
    };
    float lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (at(mid, 0, cx1, cx2, 1) < t ? lo : hi) = mid;
    }
    return at(lo, v0, cy1, cy2, v1);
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
        // bezier ease-in-out
        {"idle", 0.5f, "body", &Bone::rotation, 5},
        {"idle", 0.25f, "body", &Bone::rotation, bezierReference(0.25f, 0.25f, 0, 0.75f, 10, 0, 10)},
        {"idle", 0.9f, "body", &Bone::rotation, bezierReference(0.9f, 0.25f, 0, 0.75f, 10, 0, 10)},
        {"idle", 1.5f, "body", &Bone::rotation, 5},
    };
    for (const Case& c : cases) {
        pose(c.animation, c.time);
        EXPECT_NEAR(skeleton.findBone(c.bone)->*c.field, c.expected, 0.05f)
            << c.animation << " at " << c.time;
    }
    EXPECT_LT(bezierReference(0.25f, 0.25f, 0, 0.75f, 10, 0, 10), 2.0f);  // the ease really is slow early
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

}  // namespace
}  // namespace skeleton
