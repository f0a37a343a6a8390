/*
 * Reads skeleton JSON with SkeletonJson::read and checks the bones, slots, attachments, timelines
 * and constraints it builds, or the error text it gives. The input is a fixture file, a fixture
 * with one piece of text replaced, or JSON written inline. Refusals are checked through tables:
 * replacedIn makes the edit and expectReadResults looks for the expected words in the error. The
 * edits match the fixtures character by character, spaces included, so reformatting a fixture
 * breaks them. The last tests turn to extreme nesting and random damage, where a read must end in
 * either data or an error.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "Fixture.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

// Collects names in list order, so one comparison checks both the content and the order of a list.
std::vector<std::string> namesOf(const auto& list) {
    std::vector<std::string> names;
    for (const auto& item : list) {
        // The check is made at compile time and the other branch is discarded, so an item type
        // needs only one of the two: an accessible `name` or a getName().
        if constexpr (requires { item.name; }) {
            names.push_back(item.name);
        } else {
            names.push_back(item.getName());
        }
    }
    return names;
}

// The text with its first `from` replaced by `to`.
std::string replacedIn(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so `from` has to carry enough context to hit the intended
    // place in the file.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Calling replace with npos would throw; returning the text unchanged lets the test go on
    // after the failed expectation.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// A text to read and the error it must give; an empty error means it must read.
struct ReadCase {
    std::string json;
    std::string error;
};

// Uses EXPECT throughout, so one bad case does not hide the ones after it. All cases share one
// atlas, and a case that fails to read is told apart by the error it wanted.
void expectReadResults(const std::vector<ReadCase>& cases, const std::shared_ptr<const Atlas>& atlas) {
    for (const ReadCase& c : cases) {
        const auto result = SkeletonJson::read(c.json, atlas);
        if (c.error.empty()) {
            EXPECT_TRUE(result) << result.error;
            continue;
        }
        EXPECT_FALSE(result) << c.error;
        // Matches a fragment, which leaves the reader free to add context such as the bone or slot
        // around it.
        EXPECT_NE(result.error.find(c.error), std::string::npos)
            << "wanted: " << c.error << "\ngot: " << result.error;
    }
}

TEST(SkeletonJson, ReadsTheFixtureInFileOrder) {
    const auto result = SkeletonJson::read(test::readFixture("fixture.json"), test::fixtureAtlas());
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.value;
    EXPECT_EQ(data.version(), "4.1.24");
    EXPECT_EQ(namesOf(data.bones()), (std::vector<std::string>{"root", "body", "arm", "Face/Ohh_Lip"}));
    EXPECT_EQ(namesOf(data.slots()), (std::vector<std::string>{"body", "arm", "head", "School_Bag"}));
    // File order, not alphabetical order.
    EXPECT_EQ(namesOf(data.animations()),
              (std::vector<std::string>{"wave", "idle", "carry", "drop", "jump"}));

    const BoneData* arm = data.findBone("arm");
    ASSERT_NE(arm, nullptr);
    // Parents are stored as indices into the bone list, with -1 for a bone that has none.
    EXPECT_EQ(arm->parent, data.findBoneIndex("body"));
    EXPECT_FLOAT_EQ(arm->rotation, -90.0f);
    EXPECT_FLOAT_EQ(arm->x, 10.0f);
    EXPECT_EQ(data.findBone("root")->parent, -1);

    const SlotData* armSlot = data.findSlot("arm");
    ASSERT_NE(armSlot, nullptr);
    EXPECT_EQ(armSlot->blend, BlendMode::Additive);
    // Colour bytes are divided by 255, so an alpha of 192 (hex c0) becomes about 0.753.
    EXPECT_NEAR(armSlot->color.a, 192 / 255.0f, 1e-6);
    EXPECT_EQ(data.findSlot("School_Bag")->attachmentName, "");

    EXPECT_FLOAT_EQ(data.findAnimation("wave")->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(data.findAnimation("idle")->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(data.findAnimation("jump")->getDuration(), 0.5f);
    EXPECT_EQ(data.findAnimation("Idle"), nullptr);
}

TEST(SkeletonJson, ReadsRegionsAndWeightedMeshes) {
    const auto data = test::fixtureData();
    ASSERT_NE(data, nullptr);
    const Skin* skin = data->defaultSkin();
    ASSERT_NE(skin, nullptr);

    const Attachment* body = skin->find(data->findSlotIndex("body"), "body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type, AttachmentType::Region);
    // The corners of a 40x80 picture centred on the origin, as x, y pairs with y pointing up:
    // bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(body->vertices, (std::vector<float>{-20, -40, -20, 40, 20, 40, 20, -40}));
    EXPECT_EQ(body->triangles.size(), 6u);

    // The head's region had its margins stripped: the quad covers only the packed part.
    const Attachment* head = skin->find(data->findSlotIndex("head"), "head");
    ASSERT_NE(head, nullptr);
    // The original picture is 36x34, so uncut it would span -18..18 and -17..17. The offsets 2 and
    // 3 move the left edge to -16 and the bottom edge to -14. The right edge at 14 and the top at
    // 16 leave a packed part of 30x30, which is off-centre because the stripped margins were
    // uneven.
    EXPECT_EQ(head->vertices, (std::vector<float>{-16, -14, -16, 16, 14, 16, 14, -14}));

    const Attachment* arm = skin->find(data->findSlotIndex("arm"), "arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->type, AttachmentType::Mesh);
    EXPECT_TRUE(arm->isWeighted());
    EXPECT_EQ(arm->vertexCount, 4);
    // Each vertex gives its number of bones and then their indices. Read that way, the list is {2:
    // bones 2 and 1}, {1: bone 2}, {1: bone 2}, {1: bone 1}, which makes four vertices with five
    // bone influences.
    EXPECT_EQ(arm->bones, (std::vector<int>{2, 2, 1, 1, 2, 1, 2, 1, 1}));
    // Three numbers per influence, x, y and weight, so five influences need 15. The position is
    // stored once for each bone, not once per vertex.
    EXPECT_EQ(arm->weights.size(), 15u);
    EXPECT_EQ(arm->uvs.size(), 8u);
    EXPECT_EQ(arm->triangles, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));

    const Attachment* bag = skin->find(data->findSlotIndex("School_Bag"), "bag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->region, data->atlas()->findRegion("body"));  // "path" picks the region
}

TEST(SkeletonJson, ReadsEveryTimelineKindOfTheFormatOnEveryAttachmentItMayKey) {
    const std::string json = test::readFixture("every-timeline.json");
    const auto atlas = test::fixtureAtlas("every-timeline.atlas");
    const auto result = SkeletonJson::read(json, atlas);
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.value;
    const Animation& all = *data.findAnimation("all");
    EXPECT_FLOAT_EQ(all.getDuration(), 1.5f);  // the event's time

    std::set<TimelineKind> kinds;
    std::map<AttachmentType, std::set<TimelineKind>> keyed;
    // Gathers the kinds seen overall, and the kinds seen for each attachment type, from the
    // timelines that point at an attachment.
    for (const Timeline& tl : all.timelines()) {
        kinds.insert(tl.kind);
        if (tl.attachment != nullptr) {
            keyed[tl.attachment->type].insert(tl.kind);
        }
    }
    std::set<TimelineKind> every;
    // Relies on the enumerators running without gaps from 0 to Event. A kind added after Event
    // would escape this loop, so the bound has to move with it.
    for (int k = 0; k <= static_cast<int>(TimelineKind::Event); ++k) {
        every.insert(static_cast<TimelineKind>(k));
    }
    // Equality checks that the fixture has a timeline of each kind. The switch below needs this
    // too, since a case is only reached when its kind is present.
    EXPECT_EQ(kinds, every);
    // Deform keys on every attachment with vertices, sequence keys on a region.
    const std::set<TimelineKind> deform{TimelineKind::Deform};
    const std::map<AttachmentType, std::set<TimelineKind>> expectedKeyed{
        {AttachmentType::Region, {TimelineKind::Sequence}},
        {AttachmentType::Mesh, deform},
        {AttachmentType::BoundingBox, deform},
        {AttachmentType::Path, deform},
        {AttachmentType::Clipping, deform}};
    EXPECT_EQ(keyed, expectedKeyed);

    // Keys keep what the format gives them, left-out values taking its defaults.
    for (const Timeline& tl : all.timelines()) {
        switch (tl.kind) {
            case TimelineKind::Ik:
                EXPECT_EQ(tl.values, (std::vector<float>{0.5f, 2.0f}));
                // The bend direction, compress and stretch switches of a key are packed as bits
                // into a single byte, apart from its numeric values.
                EXPECT_EQ(tl.modes, (std::vector<std::uint8_t>{IkBendPositive | IkCompress | IkStretch}));
                break;
            case TimelineKind::Transform:
                EXPECT_EQ(tl.values, (std::vector<float>{0.5f, 0.25f, 0.25f, 1, 1, 1}));
                break;
            case TimelineKind::Rgba2:
                EXPECT_EQ(tl.channels, 7);
                // Values are stored key after key with seven channels each. The second key starts
                // at index 7, and its first four channels are the light colour with alpha, so dark
                // red is at 7 + 4 = 11.
                EXPECT_FLOAT_EQ(tl.values[7 + 4], 1.0f);  // the second key's dark red
                break;
            case TimelineKind::Sequence:
                EXPECT_EQ(tl.modes,
                          (std::vector<std::uint8_t>{static_cast<std::uint8_t>(SequenceMode::Loop),
                                                     static_cast<std::uint8_t>(SequenceMode::Hold)}));
                // Two values per key: 0 and 0.1 for the first, 1 and 0 for the second. The mode of
                // each key is kept separately in `modes`.
                EXPECT_EQ(tl.values, (std::vector<float>{0, 0.1f, 1, 0}));
                break;
            case TimelineKind::Event:
                // The lines below index events[0], so a wrong count has to stop the test here.
                ASSERT_EQ(tl.events.size(), 1u);
                EXPECT_EQ(tl.events[0].intValue, 3);
                EXPECT_EQ(tl.events[0].stringValue, "left");  // from the event's own defaults
                break;
            case TimelineKind::PhysicsReset:
                EXPECT_EQ(tl.times, (std::vector<float>{0.75f}));
                break;
            default:
                break;
        }
    }

    // Constraints of every kind, in one order, and a skin that brings a bone and a constraint along.
    EXPECT_EQ(data.ikConstraints()[0].bendDirection, -1);
    EXPECT_FLOAT_EQ(data.ikConstraints()[0].softness, 5.0f);
    EXPECT_FLOAT_EQ(data.transformConstraints()[0].mixScaleY, 0.5f);  // defaults to mixScaleX
    EXPECT_EQ(data.pathConstraints()[0].rotateMode, RotateMode::Chain);
    // The order is one list across all constraint types. Each entry holds a type and an index into
    // that type's own list, which is why the index is 0 four times.
    EXPECT_EQ(data.constraintOrder(), (std::vector<ConstraintRef>{{ConstraintType::Ik, 0},
                                                                  {ConstraintType::Path, 0},
                                                                  {ConstraintType::Transform, 0},
                                                                  {ConstraintType::Physics, 0}}));
    const Skin& tailed = *data.findSkin("tailed");
    EXPECT_EQ(tailed.bones(), (std::vector<int>{data.findBoneIndex("tail")}));
    EXPECT_EQ(tailed.constraints(), (std::vector<ConstraintRef>{{ConstraintType::Physics, 0}}));
    EXPECT_TRUE(data.findBone("tail")->skinRequired);
    const int cloth = data.findSlotIndex("cloth");
    // Compares pointers: the attachment in the "tailed" skin answers to timelines keyed on the
    // default skin's attachment, so it has to refer to that very object and not to an equal copy.
    EXPECT_EQ(tailed.find(cloth, "cloth")->timelineAttachment(), data.defaultSkin()->find(cloth, "cloth"));
    const Attachment& mask = *data.defaultSkin()->find(data.findSlotIndex("mask"), "mask");
    EXPECT_EQ(mask.endSlot, data.findSlotIndex("hitbox"));
    const Attachment& rope = *data.defaultSkin()->find(data.findSlotIndex("rope"), "rope");
    // One length means the rope has one curve, which is why adding a second length is refused in
    // the table below.
    EXPECT_EQ(rope.lengths, (std::vector<float>{100}));
    EXPECT_TRUE(rope.constantSpeed);
    EXPECT_FALSE(rope.closed);
    EXPECT_NEAR(data.findSlot("cloth")->dark.b, 0x30 / 255.0f, 1e-6);

    // What the format does not allow is still refused.
    auto replaced = [&](const std::string& from, const std::string& to) {
        return replacedIn(json, from, to);
    };
    // Each row starts from the JSON that was just read successfully, so the one replaced piece is
    // what causes the error. The first two rows swap the timeline kinds: deform keys on a region,
    // then sequence keys on a path. The next four name an event, constraint or slot that does not
    // exist or give one length too many.
    expectReadResults(
        {
            {replaced("\"eye\": { \"eye\": { \"sequence\"", "\"eye\": { \"eye\": { \"deform\""),
             "deform keys need an attachment with vertices"},
            {replaced("\"rope\": { \"rope\": { \"deform\"", "\"rope\": { \"rope\": { \"sequence\""),
             "sequence keys need a region or a mesh"},
            {replaced("\"name\": \"step\"", "\"name\": \"jump\""), "fires unknown event \"jump\""},
            {replaced("\"ik\": { \"leg\"", "\"ik\": { \"arm\""), "keys unknown ik constraint \"arm\""},
            {replaced("\"end\": \"hitbox\"", "\"end\": \"nowhere\""), "ends at unknown slot \"nowhere\""},
            {replaced("\"lengths\": [ 100 ]", "\"lengths\": [ 100, 5 ]"), "one length per curve"},
        },
        atlas);
}

TEST(SkeletonJson, PictureSequenceShowsItsSetupFrame) {
    const auto atlas =
        Atlas::parse("p.png\nsize: 64, 64\neye01\nbounds: 0, 0, 8, 8\neye02\nbounds: 8, 0, 8, 8\n").value;
    const char* json = R"({
        "bones": [ { "name": "root" } ],
        "slots": [ { "name": "s", "bone": "root", "attachment": "eye" } ],
        "skins": [ { "name": "default", "attachments": { "s": { "eye": {
            "width": 8, "height": 8, "sequence": { "count": 2, "start": 1, "digits": 2, "setup": 1 } } } } } ]
    })";
    const auto result = SkeletonJson::read(json, atlas);
    ASSERT_TRUE(result) << result.error;
    // `setup` counts frames from 0 and `start` is the number of the first one, so the setup frame
    // is 1 + 1 = 2. Padded to two digits and added to "eye", that gives "eye02".
    EXPECT_EQ(result.value->defaultSkin()->find(0, "eye")->region, atlas->findRegion("eye02"));
}

TEST(SkeletonJson, ScalesPositionsAndSizes) {
    // Lengths are multiplied by 0.5 while angles stay as they are: body's y goes from 40 to 20 and
    // its corners are halved, but the arm keeps its -90 degrees.
    const auto result = SkeletonJson::read(test::readFixture("fixture.json"), test::fixtureAtlas(), 0.5f);
    ASSERT_TRUE(result) << result.error;
    EXPECT_FLOAT_EQ(result.value->findBone("body")->y, 20.0f);
    EXPECT_FLOAT_EQ(result.value->findBone("arm")->rotation, -90.0f);
    const Attachment* body = result.value->defaultSkin()->find(0, "body");
    EXPECT_EQ(body->vertices, (std::vector<float>{-10, -20, -10, 20, 10, 20, 10, -20}));
}

TEST(SkeletonJson, ReadsOlderExportsKeyedTheOldWay) {
    // Skins keyed by name, rotation keys with "angle", normalised curves, "color" slot keys.
    const char* json = R"({
        "skeleton": { "spine": "3.8.99" },
        "bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
        "slots": [ { "name": "s", "bone": "b", "attachment": "body" } ],
        "skins": { "default": { "s": { "body": { "width": 40, "height": 80 } } } },
        "animations": { "turn": {
            "bones": { "b": { "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170, "curve": "stepped" }, { "time": 2, "angle": 0 } ] } },
            "slots": { "s": { "color": [ { "time": 0, "color": "ff0000ff", "curve": [ 0.5, 0, 0.5, 1 ] }, { "time": 1, "color": "00ff00ff" } ] } }
        } }
    })";
    const auto result = SkeletonJson::read(json, test::fixtureAtlas());
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.value;
    ASSERT_NE(data.defaultSkin()->find(0, "body"), nullptr);
    const Animation* turn = data.findAnimation("turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getDuration(), 2.0f);
    // The bone's timeline comes before the slot's, and the indices 0 and 1 used here depend on
    // that order.
    const Timeline& rotate = turn->timelines()[0];
    // 170 to -170 turns the short way, through 180.
    EXPECT_NEAR(rotate.valueAt(0, 0, 0.5f), 180.0f, 1e-3);
    const Timeline& color = turn->timelines()[1];
    // The older "color" keys become the same kind of timeline as the newer rgba ones.
    EXPECT_EQ(color.kind, TimelineKind::Rgba);
    // Red falls from 1 to 0 between the two keys. The curve's control points are given as
    // fractions of the key interval, and they mirror each other around its middle.
    EXPECT_NEAR(color.valueAt(0, 0, 0.5f), 0.5f, 1e-3);  // a symmetric ease is half-way at half time
}

TEST(SkeletonJson, BadInputGivesAClearErrorAndNoData) {
    // Edited copies of this text supply the later rows, so it must itself read without error; the
    // last check of this test also relies on that.
    const std::string good = test::readFixture("fixture.json");
    auto replaced = [&](const std::string& from, const std::string& to) {
        return replacedIn(good, from, to);
    };
    // The inline rows fail on the first thing they get wrong, while the edited ones reach deeper
    // parts of the reader. Index 9 is past the four vertices of the mesh, and bone 7 is past the
    // four bones. Dropping the final weight leaves the last vertex one number short, hence
    // "malformed". Renaming the bone "Face/Ohh_Lip" fails where something else still refers to it
    // by the old name. A key at 0.05 after one at 0.1 breaks the rule that key times may not go
    // backwards.
    expectReadResults(
        {
            {"{ not json", "not valid JSON"},
            {"[]", "must be an object"},
            {"{}", "has no bones"},
            {R"({"bones": [ { "x": 1 } ]})", "bone 0 has no \"name\""},
            {R"({"bones": [ { "name": "a", "x": "1" } ]})", "\"x\" must be a number"},
            {R"({"bones": [ { "name": "a" }, { "name": "b", "parent": "c" } ]})", "unknown parent \"c\""},
            {R"({"bones": [ { "name": "a" }, { "name": "a", "parent": "a" } ]})", "appears twice"},
            {R"({"bones": [ { "name": "a", "transform": "sideways" } ]})", "unknown transform mode"},
            {R"({"bones": [ { "name": "a" } ], "slots": [ { "name": "s" } ]})", "slot \"s\" has no \"bone\""},
            {R"({"bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "z" } ]})",
             "unknown bone \"z\""},
            {R"({"bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "a", "color": "red" } ]})",
             "not rrggbbaa"},
            {R"({"bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "a", "blend": "glow" } ]})",
             "unknown blend mode"},
            {replaced("\"path\": \"body\"", "\"path\": \"nowhere\""),
             "region \"nowhere\" is not in the atlas"},
            {replaced("\"School_Bag\": { \"bag\"", "\"Missing\": { \"bag\""), "unknown slot \"Missing\""},
            {replaced("\"type\": \"mesh\"", "\"type\": \"blob\""), "unknown type \"blob\""},
            {replaced("0, 1, 2, 2, 3, 0", "0, 1, 2, 2, 3, 9"), "index that is not a vertex"},
            {replaced("1, 1, 20, 30, 1 ]", "1, 7, 20, 30, 1 ]"), "bone that does not exist"},
            {replaced("1, 1, 20, 30, 1 ]", "1, 1, 20, 30 ]"), "malformed"},
            {replaced("\"Face/Ohh_Lip\", \"parent\"", "\"Face\", \"parent\""),
             "unknown bone \"Face/Ohh_Lip\""},
            {replaced("\"translatey\"", "\"translate\""), ""},  // a valid variant: keys with no "x", "y"
            {replaced("\"body\": { \"translatey\"", "\"ghost\": { \"translatey\""),
             "keys unknown bone \"ghost\""},
            {replaced("\"School_Bag\": { \"attachment\"", "\"Bag2\": { \"attachment\""),
             "keys unknown slot \"Bag2\""},
            {replaced("{ \"time\": 1, \"value\": 10 }",
                      "{ \"time\": 0.1, \"value\": 10 }, { \"time\": 0.05 }"),
             "earlier than the key before it"},
            {replaced("[ 0.25, 0, 0.75, 10 ]", "[ 0.25, 0 ]"), "\"curve\" has 2 values, not 4"},
            {replaced("\"curve\": \"stepped\"", "\"curve\": \"wobbly\""), "unknown curve"},
            {replaced("\"color\": \"ff000080\"", "\"color\": \"ff00zz80\""), "not hexadecimal"},
            {replaced("\"offset\": 2", "\"offset\": -1"), "out of range"},
            {replaced("\"offset\": 2", "\"offset\": 2.5"), "not a whole number"},
            {replaced("\"uvs\": [ 0, 1, 1, 1, 1, 0, 0, 0 ]", "\"uvs\": 4"), "\"uvs\" must be an array"},
            {replaced("\"arm\": { \"arm\": { \"deform\"", "\"arm\": { \"hand\": { \"deform\""),
             "is not an attachment of that slot"},
            {replaced("\"offset\": 8", "\"offset\": 9"), "do not fit the attachment"},
        },
        test::fixtureAtlas());
    // Without an atlas even good JSON is refused.
    EXPECT_FALSE(SkeletonJson::read(good, nullptr));
}

TEST(SkeletonJson, DeepNestingIsRefusedNotRecursedInto) {
    // Kinds of key the reader does not know are searched for key times; a hostile file must not exhaust the
    // stack.
    auto withKeys = [](std::size_t depth) {
        // Puts `depth` nested arrays under a timeline name the reader does not know. The five
        // objects around them add to the depth, so withKeys(20) is 25 levels deep.
        return R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"wiggle": )" +
               std::string(depth, '[') + std::string(depth, ']') + "}}}}}";
    };
    const auto result = SkeletonJson::read(withKeys(200000), test::fixtureAtlas());
    EXPECT_FALSE(result);
    // Checks the reason as well, since a malformed text would also be refused and would prove
    // nothing about depth.
    EXPECT_NE(result.error.find("nested too deeply"), std::string::npos) << result.error;
    // Ordinary depth still reads.
    const auto shallow = SkeletonJson::read(withKeys(20), test::fixtureAtlas());
    EXPECT_TRUE(shallow) << shallow.error;
}

TEST(SkeletonJson, DamagedFilesNeverCrashTheReaders) {
    // Seeded byte damage to both fixtures: every result is either data or an error text.
    const std::string json = test::readFixture("fixture.json");
    const std::string atlasText = test::readFixture("fixture.atlas");
    const auto atlas = test::fixtureAtlas();
    // A fixed seed with plain remainders gives the same damage on every run and with every
    // standard library, so a failing round can be reproduced.
    std::mt19937 random(7);
    const char bytes[] = "{}[],:\"0123456789.-eE nul";
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        std::string damaged = json;
        std::string damagedAtlas = atlasText;
        // One to four bytes are overwritten in each text, cycling with the round number.
        for (int k = 0; k < 1 + round % 4; ++k) {
            // The `- 1` keeps the terminating zero of the array out of the choice. The
            // replacements are characters that matter to JSON and atlas text, so the damage tends
            // to reach the parsers' structure and number handling.
            damaged[random() % damaged.size()] = bytes[random() % (sizeof(bytes) - 1)];
            damagedAtlas[random() % damagedAtlas.size()] = bytes[random() % (sizeof(bytes) - 1)];
        }
        // Every fifth round also cuts the JSON short at a random length, possibly down to nothing.
        if (round % 5 == 0) {
            damaged.resize(random() % damaged.size());
        }
        // Uses the undamaged atlas, so a failure here comes from the JSON alone. The damaged atlas
        // text is parsed separately below.
        const auto result = SkeletonJson::read(damaged, atlas);
        // Exactly one of the two must be set: no data without a reason, and no error alongside
        // data.
        EXPECT_EQ(result.value == nullptr, !result.error.empty());
        failures += result ? 0 : 1;
        if (result) {
            // What still reads must also pose and measure safely.
            Skeleton skeleton(result.value);
            for (const Animation& animation : result.value->animations()) {
                // The times cover one before the start, two within a typical animation and one
                // well past the durations of the fixture's animations checked above. One skeleton
                // is used for all of them without a reset, so each pose builds on the one before.
                for (const float time : {-1.0f, 0.3f, 0.75f, 9.0f}) {
                    animation.apply(skeleton, time);
                    // Has to come between apply and getBounds, so that the bounds are measured on
                    // the pose just applied. The numbers themselves are not checked, as damaged
                    // data can give any size.
                    skeleton.updateWorldTransform();
                    float minX, minY, maxX, maxY;
                    skeleton.getBounds(minX, minY, maxX, maxY);
                }
            }
        }
        const auto parsedAtlas = Atlas::parse(damagedAtlas);
        EXPECT_EQ(parsedAtlas.value == nullptr, !parsedAtlas.error.empty());
    }
    // Guards the test itself: if nearly all damaged files still read, the error paths would hardly
    // be exercised.
    EXPECT_GT(failures, 100);  // the damage really does break files
}

}  // namespace
}  // namespace skeleton
