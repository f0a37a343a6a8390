// Generated skeletons have every animation, slot and bone the scenes name, lengths that make sense as
// delays, and they load in the skeleton runtime.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#ifdef PEBBLE_HAVE_SKELETON
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#endif

using assettest::assetDir;
using assettest::readSkeleton;
using assettest::readText;
using Json = nlohmann::json;

namespace {

// The length is the latest key time found in the bone and slot timelines; other groups in the
// animation are not looked at. Keys at 0, 0.5 and 1.2 give 1.2, and an animation with no keys
// gives 0.
double lengthOf(const Json& animation) {
    double end = 0;
    for (const char* group : {"bones", "slots"}) {
        // value() returns a copy, and the copy needs a name: items() only refers to its object, so
        // calling it on a temporary in the loop header would leave the loop reading a destroyed
        // value.
        const Json timelinesByTarget = animation.value(group, Json::object());
        for (const auto& [target, timelines] : timelinesByTarget.items()) {
            for (const auto& [kind, keys] : timelines.items()) {
                // A key without "time" counts as being at 0, so it cannot lengthen the animation.
                for (const auto& key : keys) end = std::max(end, key.value("time", 0.0));
            }
        }
    }
    return end;
}

// Collects names for exact lookups. Duplicates collapse into one entry, and at() throws when an
// item has no "name".
std::set<std::string> namesIn(const Json& list) {
    std::set<std::string> out;
    for (const auto& item : list) out.insert(item.at("name").get<std::string>());
    return out;
}

// One row of demands: each listed skeleton must have each listed animation, slot and bone. An
// empty list demands nothing.
struct Needs {
    std::vector<std::string> skeletons;
    std::vector<std::string> animations;
    std::vector<std::string> slots;
    std::vector<std::string> bones;
};

// What the scenes set, queue, hide, show and look up, by skeleton family.
const std::vector<Needs>& needs() {
    // A skeleton may stand in several rows and must meet them all: Front_Girl_1 answers to the row
    // shared by the four front views and to the row for the two front girls. Names are compared
    // exactly, so Idle_Eb and Idle_EB are different animations, and Boy_4 has to have both. The
    // table is built on the first call and lives until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Needs> table = {
        {{"Front_Boy_1", "Front_Boy_2", "Front_Girl_1", "Front_Girl_2"},
         {"Idle",
          "Idle_Eb",
          "Happy",
          "Left",
          "Right",
          "lookarround_Happy",
          "lookarround_Idle",
          "Nd_Walk_Eb",
          "hand_wash_position_step_2",
          "Hand_Wash",
          "Brush",
          "Gargle_Step_1",
          "Gargle_Step_2",
          "Gargle_Step_3",
          "Bath_Idle",
          "Bath_Idle_Eb",
          "Bath_Happy",
          "Bath_Happy_Eb",
          "Bath_Shower",
          "Bath_Shower2",
          "Bath_Very_Happy",
          "Eating",
          "Laugh",
          "Pg_Jump_Step_1",
          "Pg_Jump_Step_2",
          "Pg_Jump_Step_3",
          "Slide",
          "Walk_Eb"},
         {"N_L_Sliv", "N_R_Sliv", "N_Pent", "N_Shirt", "Character/L_Leg_WO_Shoes", "Character/R_Leg_WO_Shoes",
          "Character/L_Leg", "Character/R_Lef", "face-bubble", "face-dirt", "Teeth_foam", "foam", "foam2",
          "foam3", "foam4", "wash-basin-1"},
         {"Face/Ohh_Lip"}},
        {{"Front_Boy_1", "Front_Boy_2"}, {}, {"T_Shirt", "Short", "L_Slivs", "R_Sliv", "Tie"}, {}},
        {{"Front_Girl_1", "Front_Girl_2"},
         {},
         {"Character/T_Shirt_2", "Character/R_Slivs", "Character/L_Slivs"},
         {}},
        {{"Side_Boy_1", "Side_Boy_2", "Side_Girl_1", "Side_Girl_2"},
         {"Idle",
          "Idle_Eb",
          "Happy",
          "Happy_Eb",
          "Idle_N",
          "Idle_N_Eb",
          "Walk_Step_1",
          "Walk_Step_2",
          "Walk_Step_3",
          "Walk_Step_1_S",
          "Walk_Step_2_S",
          "Walk_Step_3_S",
          "Walk_Step_1_Dish",
          "Walk_Step_2_Dish",
          "Walk_Step_3_Dish",
          "Toilet_Idle",
          "Toilet_Idle_Eb",
          "Toilet_Happy",
          "Toilet_Happy_Eb",
          "Toilet_presure_2",
          "lookarround_Happy",
          "Ride_Idle",
          "Ride_Idle_Eb",
          "Ride_Fast_Happy",
          "Ride_Happy",
          "Ride_idle_to_slow",
          "Ride_mid_to_fast",
          "Ride_Happy_Slow",
          "Ride_Happy_Slow_Eb",
          "Ride_Happy_Mid",
          "Ride_Happy_Mid_2",
          "Ride_Fast"},
         {"bag", "patta", "1", "2", "3", "4", "5"},
         {}},
        {{"Side_Girl_1", "Side_Girl_2"},
         {},
         {"Girl_Dress", "CHADDI_F", "SHOE_f", "sit_leg", "N_Shirt", "Up_Slivs", "N_Up_Leg", "N_Back_Leg",
          "Down_Slivs", "N_Shirt_Corle", "N_Shoes_2", "N_Shoes"},
         {}},
        {{"Back_Charcter", "Back_Charcter_2"}, {"Idle", "Walk"}, {"Girl_Hair", "Girl_Dress", "Bag"}, {}},
        {{"Sleep_Boy_1", "Sleeping_Boy_2", "Ninka_Front", "Sleeping_Girl_2"},
         {"Sleep", "Yawn", "Sleep_To_Sit"},
         {"DW_Leg", "UP_Leg"},
         {}},
        {{"clock"}, {"Idle", "Alarm"}, {}, {}},
        {{"Girl_Swing_1", "Girl_Swing_2"},
         {"PG_Idle", "PG_Idle_To_Slow", "PG_Slow", "PG_Slow_To_Mid", "PG_Mid", "PG_Mid_To_Fast", "PG_Fast",
          "PG_Fast2", "PG_Fast_To_Mid", "PG_Mid_To_Slow", "PG_Slow_To_Idle"},
         {"swing", "Character/L_Slivs", "Character/R_Slivs", "Character/L_Leg", "Character/R_Lef",
          "Character/T_Shirt_2", "Character/T_Shirt"},
         {}},
        {{"Girl_Swing_1"}, {}, {"Face/Back_Hair", "Face/Up_Hair"}, {}},
        {{"Girl_Swing_2"}, {}, {"Hair_Front", "Back_Hair"}, {}},
        {{"Post_Boy_1"}, {"Idle", "Idle_EB", "Laugh", "Play"}, {}, {}},
        {{"Boy_4"}, {"Idle", "Idle_Eb", "Idle_EB", "Laugh", "Play"}, {}, {}},
        {{"giirl2"}, {"Idle", "Idle_EB", "Idle_Down", "Idle_Left", "Idle_Right", "Tap"}, {}, {}},
        {{"Postman", "Postman2"}, {"Drive", "Spped_Down", "Idle"}, {}, {}},
        {{"Girl"},
         {"Idle", "Idle_EB", "Happy_EB", "Happy", "Left", "Lookaround", "Right", "Down", "Lipsing_EB",
          "Lipsing_Side"},
         {},
         {}},
        {{"L_Side_Girl_1"}, {"Sit_Happy_Eb", "Sit_Idle_Eb", "Sit_Idle"}, {}, {}},
        {{"character"},
         {"Idle", "Happy", "Happy_Right", "Left", "Right", "Happy_Down", "Down", "Idle_EB", "Give_Plate"},
         {"corner", "dish", "2_2", "3", "4", "5"},
         {}},
        {{"Canteen_Boy_&_Girl"},
         {"Sit_Idle", "Sit_Idle_Eb", "Sit_Lipsing", "Sit_Happy", "Sit_Happy_Eb", "Eating_Step_1",
          "Eating_Step_2"},
         {},
         {}},
        {{"PG_Horse_Boy_1", "PG_Horse_Boy_12", "PG_Horse_Girl_1", "PG_Horse_Girl_2"},
         {"Idle", "Idle_Eb", "Idle_to_Slow", "Playground_Horse_Happy_Slow", "Slow_to_Mid",
          "Playground_Horse_Happy_Mid", "Mid_to_Fast", "Playground_Horse_Happy_Fast",
          "Playground_Horse_Happy_Eb_Fast", "Playground_Horse_Happy_Fast2", "Playground_Horse_Happy_Fast3",
          "Fast_to_mid", "Mid_to_Slow", "Slow_to_Idle"},
         {},
         {}},
    };
    return table;
}

// The names come from the manifest and double as file stems: the tests add ".json" or ".atlas" to
// them.
std::vector<std::string> skeletonNames() {
    std::vector<std::string> out;
    for (const auto& asset : assettest::manifest().skeletons) out.push_back(asset.name);
    return out;
}

}  // namespace

// Compares the two lists in one direction only: a name in needs() must be in the manifest, but the
// manifest may hold skeletons that no row mentions.
TEST(SkeletonAssets, EverySkeletonTheScenesLoadIsMade) {
    const auto made = skeletonNames();
    for (const Needs& n : needs()) {
        for (const auto& name : n.skeletons) {
            // A name that stands in several rows is reported once for each row when it is missing.
            EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << name;
        }
    }
}

TEST(SkeletonAssets, HaveEveryAnimationSlotAndBoneTheScenesName) {
    for (const Needs& n : needs()) {
        for (const auto& name : n.skeletons) {
            // The file is looked for before it is read, so a skeleton without one adds no failures
            // here and the loop goes on to the next name.
            if (!std::filesystem::exists(assetDir / (name + ".json")))
                continue;  // reported above
            // The object is const, so operator[] cannot add a key that is absent. "slots", "bones"
            // and "animations" must therefore exist in the file before they are indexed below.
            const Json skeleton = readSkeleton(name);
            // In this file slots and bones are lists of objects with a "name", so they are turned
            // into sets first. Animations are keyed by name and can be asked directly.
            const auto slots = namesIn(skeleton["slots"]);
            const auto bones = namesIn(skeleton["bones"]);
            for (const auto& a : n.animations)
                EXPECT_TRUE(skeleton["animations"].contains(a)) << name << " " << a;
            for (const auto& s : n.slots) EXPECT_TRUE(slots.count(s)) << name << " slot " << s;
            for (const auto& b : n.bones) EXPECT_TRUE(bones.count(b)) << name << " bone " << b;
        }
    }
}

TEST(SkeletonAssets, SubstringFamiliesMatchOnlyWhatTheyShouldHide) {
    // Front views hide the school bag by the substring "Bag"; the swings hide boy parts by "Boy".
    for (const auto& name : skeletonNames()) {
        // The slots are read from every skeleton in the manifest, and the name prefix then decides
        // which of the two rules applies.
        const Json skeleton = readSkeleton(name);
        for (const auto& slot : namesIn(skeleton["slots"])) {
            // rfind with position 0 tests for a prefix. The search for "Bag" respects case, so a
            // slot called "bag" is ignored, while "Bag_2" would be caught by the substring and
            // fail the comparison with "Bag".
            if (name.rfind("Front_", 0) == 0 && slot.find("Bag") != std::string::npos) {
                EXPECT_EQ(slot, "Bag") << name;
            }
            // A slot with "Boy" in its name must not also have "Character/" in it.
            // "Character/L_Leg" has no "Boy" and is not examined; a slot named "Character/Boy_Leg"
            // would fail.
            if (name.rfind("Girl_Swing_", 0) == 0 && slot.find("Boy") != std::string::npos) {
                EXPECT_EQ(slot.find("Character/"), std::string::npos) << name << " " << slot;
            }
        }
    }
    // The rule above also holds when no slot contains "Boy" at all, so this asks for at least one
    // such slot. The set is kept in a variable because begin() and end() must come from the same
    // object.
    const auto swingSlots = namesIn(readSkeleton("Girl_Swing_1")["slots"]);
    EXPECT_TRUE(std::any_of(swingSlots.begin(), swingSlots.end(),
                            [](const std::string& s) { return s.find("Boy") != std::string::npos; }));
}

// The first animation sets the reference and the others are compared with it, which is enough to
// show that all are equal. Json keeps object keys sorted, so the reference is the first animation
// by name; if that one is the odd one out, the failures name the others.
TEST(SkeletonAssets, AnimationsLastLongEnoughAndKeyTheSameBones) {
    for (const auto& name : skeletonNames()) {
        const Json skeleton = readSkeleton(name);
        std::set<std::string> firstKeyed;
        bool first = true;
        for (const auto& [animation, body] : skeleton["animations"].items()) {
            // An animation whose keys all sit at time 0 has length 0 and fails here.
            EXPECT_GE(lengthOf(body), 0.3) << name << " " << animation;
            std::set<std::string> keyed;
            // The timeline kind is part of the entry: a bone "arm" with "rotate" and "translate"
            // timelines gives "arm.rotate" and "arm.translate". Two animations that move the same
            // bone in different ways therefore count as different.
            for (const auto& [bone, timelines] : body["bones"].items()) {
                for (const auto& [kind, keys] : timelines.items()) keyed.insert(bone + "." + kind);
            }
            // Both assignments belong to the if, joined by the comma. The first animation is then
            // compared with itself and passes.
            if (first)
                firstKeyed = keyed, first = false;
            EXPECT_EQ(keyed, firstKeyed) << name << " " << animation << " keys other bones than the rest";
            // The slot timelines are searched as text. The quotes are part of the search, so only
            // the whole string "rgba" matches and attachment timelines remain allowed. contains()
            // has to come first, since indexing a const object needs the key to exist.
            EXPECT_FALSE(body.contains("slots") && body["slots"].dump().find("\"rgba\"") != std::string::npos)
                << name << " " << animation << " must leave slot colours to the scenes";
        }
    }
}

TEST(SkeletonAssets, LengthsFitTheScenesThatWaitForThem) {
    // Both limits are in seconds and are themselves allowed.
    struct Case {
        const char* skeleton;
        const char* animation;
        double least, most;
    };
    // The limits follow from what the scene does meanwhile. For the postman, seven runs of 1.2 to
    // 1.5 s last 8.4 to 10.5 s, which brackets the scroll time.
    const Case cases[] = {
        {"Front_Boy_1", "Eating", 0.5, 1.8},  // input pauses 1.8 s around a bite
        {"Front_Boy_1", "Slide", 1.7, 2.6},   // the slide move takes 1.7 s
        {"giirl2", "Tap", 0.5, 2.0},          // locks the next tap for its length
        {"Side_Girl_1", "Toilet_presure_2", 0.5, 2.5},
        {"Postman", "Drive", 1.2, 1.5},  // seven runs end near the 9-10 s scroll
        {"Side_Boy_1", "Ride_Happy_Slow", 3.5, 4.5},
        {"Side_Boy_1", "Ride_Fast", 1.0, 1.4},
    };
    for (const Case& c : cases) {
        // Only the number is kept, so nothing refers to the parsed skeleton once this statement
        // ends.
        const double length = lengthOf(readSkeleton(c.skeleton)["animations"][c.animation]);
        EXPECT_GE(length, c.least) << c.skeleton << " " << c.animation;
        EXPECT_LE(length, c.most) << c.skeleton << " " << c.animation;
    }
    // One bounce of three steps takes about as long as the trampoline's.
    const Json front = readSkeleton("Front_Girl_2")["animations"];
    // The steps are judged by their sum, so one may grow if another shrinks: 0.5, 0.8 and 0.5 s
    // give 1.8.
    const double bounce = lengthOf(front["Pg_Jump_Step_1"]) + lengthOf(front["Pg_Jump_Step_2"]) +
                          lengthOf(front["Pg_Jump_Step_3"]);
    // Sums from about 1.5 to 2.1 s pass.
    EXPECT_NEAR(bounce, 1.8, 0.3);
}

TEST(SkeletonAssets, SlotsThatAnimationsFillStartEmpty) {
    // A slot that must be empty in the setup pose, and the animation that has to fill it.
    struct Case {
        const char* skeleton;
        const char* slot;
        const char* shownBy;
    };
    const Case cases[] = {{"Side_Boy_2", "1", "Walk_Step_1_Dish"},
                          {"Side_Girl_1", "5", "Walk_Step_3_Dish"},
                          {"character", "2_2", "Give_Plate"},
                          {"Front_Boy_1", "wash-basin-1", "Hand_Wash"}};
    for (const Case& c : cases) {
        const Json skeleton = readSkeleton(c.skeleton);
        for (const auto& slot : skeleton["slots"]) {
            // If no slot had this name, the loop would check nothing. The names used here also
            // stand in needs(), where a missing slot is reported.
            if (slot["name"] == c.slot) {
                // A slot without an "attachment" entry shows nothing in the setup pose, so the
                // thing stays hidden until an animation sets it.
                EXPECT_FALSE(slot.contains("attachment")) << c.skeleton << " " << c.slot;
            }
        }
        // This asks only that the animation has timelines for the slot, not which attachment they
        // choose or when.
        EXPECT_TRUE(skeleton["animations"][c.shownBy]["slots"].contains(c.slot))
            << c.skeleton << " " << c.shownBy;
    }
}

TEST(SkeletonAssets, AtlasPagesDecodeAtTheSizeTheirAtlasGives) {
    for (const auto& name : skeletonNames()) {
        // Only the head of the atlas is read: the page's file name on the first line and its size
        // on the second. The two reads must stay in that order.
        std::istringstream atlas(readText(assetDir / (name + ".atlas")));
        std::string page, sizeLine;
        std::getline(atlas, page);
        std::getline(atlas, sizeLine);
        const auto picture = assettest::decodePng(assetDir / page);
        // This has to stop the test, because the picture is dereferenced on the next line.
        // Skeletons later in the list are then not checked in that run.
        ASSERT_TRUE(picture) << name << ": " << page;
        // The line is compared as text, so spacing matters: a 512 by 256 picture needs exactly
        // "size: 512,256", with no space after the comma.
        EXPECT_EQ(sizeLine, "size: " + std::to_string(picture->width) + "," + std::to_string(picture->height))
            << name;
    }
}

#ifdef PEBBLE_HAVE_SKELETON
TEST(SkeletonAssets, EverySkeletonLoadsInTheRuntime) {
    for (const auto& name : skeletonNames()) {
        // The atlas must be parsed first, since reading the skeleton takes it as an input. Both
        // steps assert before their value is used, and report the runtime's own error text.
        const auto atlas = skeleton::Atlas::parse(readText(assetDir / (name + ".atlas")));
        ASSERT_TRUE(atlas) << name << ": " << atlas.error;
        const auto data =
            skeleton::SkeletonJson::read(readText(assetDir / (name + ".json")), atlas.value, 1.0f);
        ASSERT_TRUE(data) << name << ": " << data.error;
        const Json json = readSkeleton(name);
        // Equal counts show that the loader kept as many slots and animations as the file holds.
        EXPECT_EQ(data.value->slots().size(), json["slots"].size()) << name;
        EXPECT_EQ(data.value->animations().size(), json["animations"].size()) << name;
        for (const auto& [animation, body] : json["animations"].items()) {
            const auto* loaded = data.value->findAnimation(animation);
            ASSERT_NE(loaded, nullptr) << name << " " << animation;
            // The runtime's duration is compared with the length the other tests compute, so their
            // limits also hold for what is played. The tolerance leaves room for rounding.
            EXPECT_NEAR(loaded->getDuration(), lengthOf(body), 1e-3) << name << " " << animation;
        }
    }
}
#endif

#ifdef PEBBLE_HAVE_SKELETON
namespace {

using Quad = std::vector<float>;  // x, y of four corners in skeleton space

// How far apart two convex quads are along the axis that separates them most; negative when they overlap.
float separation(const Quad& a, const Quad& b) {
    // Starts far below any real result, and each edge direction can only raise it. Squares
    // spanning 0 to 1 and 3 to 4 in x, level in y, give 2; if the second starts at 0.75 instead,
    // they give -0.25.
    float best = -1e9f;
    // The edges of both shapes are needed, because the direction that separates two convex shapes
    // may belong to either one.
    for (const Quad* shape : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // The edge vector turned by a right angle. Corners must run round the quad in order,
            // or diagonals would be taken for edges.
            const float nx = (*shape)[2 * j + 1] - (*shape)[2 * i + 1],
                        ny = (*shape)[2 * i] - (*shape)[2 * j];
            const float length = std::hypot(nx, ny);
            // An edge of zero length has no direction, and dividing by its length would spoil the
            // projections. distanceTo relies on this skip.
            if (length == 0)
                continue;
            float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
            for (int k = 0; k < 4; ++k) {
                const float pa = (a[2 * k] * nx + a[2 * k + 1] * ny) / length;
                const float pb = (b[2 * k] * nx + b[2 * k + 1] * ny) / length;
                minA = std::min(minA, pa), maxA = std::max(maxA, pa), minB = std::min(minB, pb),
                maxB = std::max(maxB, pb);
            }
            // One of the two differences is the gap, depending on which shape comes first along
            // the axis. When the projections overlap both are negative, and the larger one is the
            // shallower overlap.
            best = std::max(best, std::max(minB - maxA, minA - maxB));
        }
    }
    return best;
}

// Distance from a point to a convex quad (0 inside).
float distanceTo(const Quad& q, float x, float y) {
    const Quad dot = {x, y, x, y, x, y, x, y};
    return std::max(0.0f, separation(q, dot));
}

// A visible slot in one pose: bone is an index into the skeleton's bones, and quad is valid only
// for the pose it was computed from.
struct Part {
    std::string slot;
    int bone;
    Quad quad;
};

std::vector<Part> visibleParts(const skeleton::Skeleton& pose) {
    std::vector<Part> parts;
    for (const skeleton::Slot& slot : pose.slots()) {
        Quad quad;
        // Fully transparent slots are left out, as are slots that do not yield four vertices,
        // because separation reads exactly four corners from each quad.
        if (slot.color.a <= 0 || pose.computeWorldVertices(slot, quad) != 4)
            continue;
        parts.push_back({slot.data->name, slot.data->bone, quad});
    }
    return parts;
}

// Slots drawn as pieces of their own, not part of the body: props carried or shown beside the child.
bool isProp(const std::string& bone) {
    // Matches the names of bones, not of slots. The joint checks use it to leave props out; the
    // count of separate pieces does not, so a visible prop must still overlap the figure.
    return bone == "tray" || bone == "basin" || bone == "root" || bone == "seat" || bone == "pivot";
}

}  // namespace

TEST(SkeletonAssets, ChildrensBodyPartsStayJoinedInEveryPoseOfEveryAnimation) {
    // Parts join when they overlap, and a limb turns about a joint that its own part covers and that lies
    // on (or right at the edge of) the rest of the body, so no turn opens a gap.
    constexpr float jointSlack = 12;
    for (const auto& asset : assettest::manifest().skeletons) {
        const std::string rig = asset.body.at("rig");
        // These two rigs are not children and have no body to hold together.
        if (rig == "bus" || rig == "clock")
            continue;
        const auto atlas = skeleton::Atlas::parse(readText(assetDir / (asset.name + ".atlas")));
        ASSERT_TRUE(atlas) << asset.name;
        const auto data =
            skeleton::SkeletonJson::read(readText(assetDir / (asset.name + ".json")), atlas.value, 1.0f);
        ASSERT_TRUE(data) << asset.name;
        const auto& bones = data.value->bones();
        // A pair is two children, so its parts may form two separate pieces.
        const size_t figures = rig == "pair" ? 2 : 1;
        // One pose object is reused for all the animations and times, which is why it is reset
        // before each sample.
        skeleton::Skeleton pose(data.value);
        for (const auto& animation : data.value->animations()) {
            // Nine samples with both ends included: an animation of 1.6 s is looked at every 0.2
            // s.
            for (int step = 0; step <= 8; ++step) {
                const float t = animation.getDuration() * float(step) / 8.0f;
                // The order matters. Without the reset, values from the previous sample could
                // remain where the animation has no key, and the world transforms must be updated
                // after the animation has changed the bones.
                pose.setToSetupPose();
                animation.apply(pose, t);
                pose.updateWorldTransform();
                const std::vector<Part> parts = visibleParts(pose);
                SCOPED_TRACE(asset.name + " " + animation.getName() + " at " + std::to_string(t) + " s");

                // Each part starts as a group of its own, and overlapping parts merge their
                // groups. Joining is transitive: a hand that overlaps an arm that overlaps the
                // torso belongs to one piece, though hand and torso never meet.
                std::vector<size_t> group(parts.size());
                for (size_t i = 0; i < parts.size(); ++i) group[i] = i;
                // A std::function gives the lambda a name by which to call itself. Each lookup
                // also points the entry straight at its root, which shortens later lookups.
                std::function<size_t(size_t)> find = [&](size_t i) {
                    return group[i] == i ? i : group[i] = find(group[i]);
                };
                for (size_t i = 0; i < parts.size(); ++i) {
                    for (size_t j = i + 1; j < parts.size(); ++j) {
                        // Parts must overlap by more than one unit to join, so a bare touch does
                        // not count.
                        if (separation(parts[i].quad, parts[j].quad) < -1)
                            group[find(i)] = find(j);
                    }
                }
                std::set<size_t> pieces;
                // Each piece has a single root, so the number of different roots is the number of
                // pieces.
                for (size_t i = 0; i < parts.size(); ++i) pieces.insert(find(i));
                EXPECT_LE(pieces.size(), figures) << "a part floats apart from the body";

                for (size_t b = 0; b < bones.size(); ++b) {
                    const int parent = bones[b].parent;
                    // The root has no joint to check, and a bone that is a prop or hangs directly
                    // from one is not a limb on a body.
                    if (parent < 0 || isProp(bones[b].name) || isProp(bones[size_t(parent)].name))
                        continue;
                    // The pose lists its bones in the same order as the skeleton data, so one
                    // index serves both. The bone's world position is the joint it turns about.
                    const auto& bone = pose.bones()[b];
                    float own = 1e9f, rest = 1e9f;
                    bool hasOwn = false;
                    for (const Part& part : parts) {
                        const float d = distanceTo(part.quad, bone.worldX, bone.worldY);
                        if (part.bone == int(b)) {
                            own = std::min(own, d), hasOwn = true;
                        } else if (!isProp(bones[size_t(part.bone)].name)) {
                            // The rest of the body is every other part that is not on a prop bone,
                            // those on child bones included. Leaving props out keeps a tray held
                            // near a joint from passing for the body.
                            rest = std::min(rest, d);
                        }
                    }
                    // A figure's first part with parts, such as a torso on a bare hip, turns about nothing.
                    bool carried = false;
                    // Looks up the whole chain of parents for one with a visible part. With a bare
                    // hip, the torso finds none and is skipped, while an arm on that torso is
                    // checked.
                    for (int up = parent; up >= 0 && !carried; up = bones[size_t(up)].parent) {
                        carried = std::any_of(parts.begin(), parts.end(),
                                              [&](const Part& p) { return p.bone == up; });
                    }
                    if (!hasOwn || !carried)
                        continue;
                    // Comparing with exactly 0 works because distanceTo clamps a point inside or
                    // on the edge of a quad to 0.
                    EXPECT_EQ(own, 0) << bones[b].name << "'s parts do not cover its joint";
                    EXPECT_LE(rest, jointSlack) << bones[b].name << "'s joint is off the body";
                }
            }
        }
    }
}
#endif
