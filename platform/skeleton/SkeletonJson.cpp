/*
 * Turns skeleton JSON text into a SkeletonData. The text is parsed into a tree, then a Reader
 * walks it in two passes: first the structure, written straight into the data's lists, then the
 * animations, whose names are resolved against those lists. Both passes share the scale, which is
 * multiplied into lengths and positions while reading, and the major version, which decides how
 * curves are understood. Wrong input is thrown from whatever depth it is found at and becomes an
 * error result in one place, so half-read data is not handed out.
 */
#include "skeleton/SkeletonJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "skeleton/JsonTree.h"

namespace skeleton {

namespace {

using Json = JsonValue;

// Not derived from std::exception, so the two catch clauses in SkeletonJson::read stay apart: this
// text is returned as it stands, while a library exception gets a prefix that says what was being
// done.
struct ReadError {
    std::string text;
};

// Since this never returns, callers can use a value right after its failed check without an else
// branch, and byName can end without a return statement.
[[noreturn]] void fail(std::string text) {
    throw ReadError{std::move(text)};
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

const char* typeName(const Json& j) {
    return j.typeName();
}

// A member already looked up under `key`.
float numberValue(const Json& v, std::string_view key, float def, const std::string& where) {
    if (v.isMissing()) {
        return def;
    }
    if (!v.isNumber()) {
        fail(where + ": " + inQuotes(key) + " must be a number, not " + typeName(v));
    }
    const double n = v.asNumber();
    // Tested as a double, before it is narrowed: 1e39 is a finite double but lies beyond the
    // largest float, about 3.4e38, so it has to be refused here rather than converted.
    if (!std::isfinite(n) || std::fabs(n) > 3.0e38) {
        fail(where + ": " + inQuotes(key) + " is out of range");
    }
    return static_cast<float>(n);
}

// `where` says which item is being read, such as `bone "arm"`, and starts the error text. It is
// passed down through these helpers so that a failure deep in the tree still names its place.
float number(const Json& obj, std::string_view key, float def, const std::string& where) {
    return numberValue(obj[key], key, def, where);
}

// Only a missing member gives `def`. A member that is present but empty stays empty, so callers
// that pass "" as the default and then test for empty treat both cases alike.
std::string text(const Json& obj, std::string_view key, const std::string& def, const std::string& where) {
    const Json v = obj[key];
    if (v.isMissing()) {
        return def;
    }
    if (!v.isString()) {
        fail(where + ": " + inQuotes(key) + " must be a string, not " + typeName(v));
    }
    return std::string(v.asString());
}

// Refuses a missing member, but lets an empty string that is present through; the lookup of that
// name then decides.
std::string requiredText(const Json& obj, std::string_view key, const std::string& where) {
    const Json v = obj[key];
    if (v.isMissing()) {
        fail(where + " has no " + inQuotes(key));
    }
    if (!v.isString()) {
        fail(where + ": " + inQuotes(key) + " must be a string, not " + typeName(v));
    }
    return std::string(v.asString());
}

// No value means just one thing, that the member is missing, so callers can read it as an absent
// section. A member of another type is an error and not an absence. The error text has words for
// two types, so `type` must be Array or Object.
std::optional<Json> member(const Json& obj, std::string_view key, Json::Type type, const std::string& where) {
    const Json v = obj[key];
    if (v.isMissing()) {
        return std::nullopt;
    }
    if (v.type() != type) {
        fail(where + ": " + inQuotes(key) + " must be " +
             (type == Json::Type::Array ? "an array" : "an object") + ", not " + typeName(v));
    }
    return v;
}

std::optional<Json> arrayMember(const Json& obj, std::string_view key, const std::string& where) {
    return member(obj, key, Json::Type::Array, where);
}

std::optional<Json> objectMember(const Json& obj, std::string_view key, const std::string& where) {
    return member(obj, key, Json::Type::Object, where);
}

void requireObject(const Json& j, const std::string& where) {
    if (!j.isObject()) {
        fail(where + " must be an object, not " + typeName(j));
    }
}

// "rrggbbaa" or "rrggbb"; the missing alpha is 1.
Color parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8 && hex.size() != 6) {
        fail(where + ": colour " + inQuotes(hex) + " is not rrggbbaa");
    }
    // All four channels start at 1 and the loop runs once per pair of digits, so six digits fill
    // red, green and blue and leave alpha alone.
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            fail(where + ": colour " + inQuotes(hex) + " is not hexadecimal");
        }
        // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, which becomes about 0.502, and
        // "ff" gives 255, which becomes exactly 1.
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// A whole number within [low, high], checked before it is converted.
int whole(float value, int low, int high, const std::string& where) {
    // Written as a negated range so that NaN is refused too: its comparisons are false, which
    // makes the negation true. The cast at the end relies on this, as converting a float outside
    // the range of int is undefined.
    if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high)) ||
        value != std::floor(value)) {
        fail(where + ": " + std::to_string(value) + " is not a whole number from " + std::to_string(low) +
             " to " + std::to_string(high));
    }
    return static_cast<int>(value);
}

// The value named in a table of names; `unknown` starts the error text for any other name.
template <class E, std::size_t N>
E byName(const std::pair<std::string_view, E> (&table)[N], std::string_view name,
         const std::string& unknown) {
    // Names must match to the letter, upper and lower case included, so "Normal" is not found in a
    // table that holds "normal".
    for (const auto& [key, value] : table) {
        if (key == name) {
            return value;
        }
    }
    fail(unknown + inQuotes(name));
}

// The bone or slot of that name among those read so far, or null.
template <class T>
const T* findByName(const std::vector<T>& list, std::string_view name) {
    // The pointer returned is into the list and goes stale when the list grows, so callers take
    // what they need from it at once and do not store it.
    for (const T& item : list) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

// The index of the bone or slot of that name among those read so far; fails with `unknown` and the
// name in quotes when there is none.
template <class T>
int indexOf(const std::vector<T>& list, std::string_view name, const std::string& unknown) {
    const T* item = findByName(list, name);
    if (item == nullptr) {
        fail(unknown + inQuotes(name));
    }
    // This is the item's own index field, which readNamed set to the item's place in its list.
    // Types without that field go through positionOf.
    return item->index;
}

// Starts the next bone or slot: its "name", which no earlier one may share, and its index. Returns how
// error texts name it.
template <class T>
std::string readNamed(const Json& map, const std::vector<T>& earlier, const char* kind, T& item) {
    // Until the name is known, an error can only count: the fourth bone is "bone 3". Once the name
    // is read, texts use it instead, as in `bone "arm"`.
    const std::string where = std::string(kind) + " " + std::to_string(earlier.size());
    requireObject(map, where);
    item.name = requiredText(map, "name", where);
    const std::string at = std::string(kind) + " " + inQuotes(item.name);
    if (findByName(earlier, item.name) != nullptr) {
        fail(at + " appears twice");
    }
    // The item is not in the list yet, so the list's size is the place it will take when the
    // caller appends it: after three bones the next one gets index 3. The caller must append it
    // before it reads another.
    item.index = static_cast<int>(earlier.size());
    return at;
}

// A missing member and an empty string both give a default-constructed Color; any other text must
// be a valid colour or the file is refused.
Color colorMember(const Json& obj, std::string_view key, const std::string& where) {
    const std::string hex = text(obj, key, "", where);
    return hex.empty() ? Color{} : parseColor(hex, where);
}

// Latest key time anywhere below j, for the sections that are read past.
float latestTime(const Json& j) {
    float latest = 0.0f;
    // Looks at j itself and then at the containers in it, so the nesting does not matter:
    // [{"time": 0.5}, {"time": 2}] gives 2. A section without times gives 0, which leaves the
    // caller's duration as it was.
    if (j.isObject()) {
        const Json time = j["time"];
        if (time.isNumber()) {
            latest = std::max(latest, static_cast<float>(time.asNumber()));
        }
    }
    for (const Json item : j) {
        if (item.isArray() || item.isObject()) {
            latest = std::max(latest, latestTime(item));
        }
    }
    return latest;
}
// Serves both the bones' setup and the keys that change the mode during an animation, so the two
// accept the same names.
TransformMode transformMode(const std::string& name, const std::string& where) {
    static constexpr std::pair<std::string_view, TransformMode> modes[] = {
        {"normal", TransformMode::Normal},
        {"onlyTranslation", TransformMode::OnlyTranslation},
        {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
        {"noScale", TransformMode::NoScale},
        {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
    };
    return byName(modes, name, where + " has unknown transform mode ");
}

// The position of the item of that name in a list read so far; fails with `unknown` and the name in
// quotes when there is none.
template <class T>
int positionOf(const std::vector<T>& list, std::string_view name, const std::string& unknown) {
    const T* item = findByName(list, name);
    if (item == nullptr) {
        fail(unknown + inQuotes(name));
    }
    // Worked out from the item's address, as a vector's items lie side by side. It needs nothing
    // of T but a name, which makes it fit constraints and events.
    return static_cast<int>(item - list.data());
}

// A bezier key as read: its frame and control values, four per channel.
struct Bezier {
    std::size_t frame;
    // Sized for the largest number of channels, so that curves of all timelines fit one reusable
    // list. A curve with fewer channels leaves the rest at zero.
    std::array<float, 4 * Timeline::maxChannels> c;
};

// A mesh that borrows its shape from another mesh, put aside while the skins are read because its
// parent may come later in the file. `mesh` does not own: it points at the object whose unique_ptr
// readAttachment returns, and moving that unique_ptr into a skin leaves the object where it is.
struct LinkedMesh {
    Attachment* mesh;
    int slot;
    std::string parent;
    std::string skin;
    bool sharesTimelines;
    std::string where;
};

// The parts of the data the reader fills in, in the order it reads them.
struct Parts {
    // These are references into the SkeletonData being built, so everything read lands there
    // directly and the data must outlive the reader.
    std::vector<BoneData>& bones;
    std::vector<SlotData>& slots;
    std::vector<IkConstraintData>& ik;
    std::vector<TransformConstraintData>& transform;
    std::vector<PathConstraintData>& path;
    std::vector<PhysicsConstraintData>& physics;
    std::vector<ConstraintRef>& order;
    std::vector<std::unique_ptr<Skin>>& skins;
    std::vector<EventData>& events;
    std::string& version;
};

// Reads one skeleton. readStructure has to run before readAnimations, since it sets the major
// version that curves depend on and fills the lists that animation names are looked up in. A call
// that fails throws ReadError and leaves the parts partly filled, so the data should then be
// dropped, as SkeletonJson::read does.
class Reader {
public:
    Reader(const Atlas& atlas, float scale, Parts parts) : m_atlas(atlas), m_scale(scale), m_parts(parts) {}

    /// Bones, slots, constraints, skins and events, and the editor version.
    void readStructure(const Json& root);
    /// Animations, resolving names against the structure already read.
    void readAnimations(const Json& root, const SkeletonData& data, std::vector<Animation>& animations);

private:
    void readBones(const Json& list);
    void readSlots(const Json& list);
    void readConstraints(const Json& root);
    /// The common part of every constraint; returns how error texts name it.
    std::string readConstraint(const Json& map, const char* kind, std::size_t count, ConstraintData& c);
    std::vector<int> boneList(const Json& map, const std::string& at);
    void readSkins(const Json& root);
    void readSkin(const std::string& name, const Json& attachments);
    void readSkinParts(const Json& map, Skin& skin, const std::string& at);
    void readEvents(const Json& root);
    std::unique_ptr<Attachment> readAttachment(const Json& map, const std::string& key, int slot,
                                               const std::string& where);
    void readVertices(const Json& map, Attachment& att, int vertexCount, const std::string& where);
    void readSequence(const Json& map, Attachment& att, const std::string& where);
    const AtlasRegion& region(const std::string& path, const std::string& where) const;
    void setMeshUVs(Attachment& mesh, const std::vector<float>& regionUVs) const;
    void resolveLinkedMeshes();

    Animation readAnimation(const std::string& name, const Json& map, const SkeletonData& data);
    void readBoneTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                           std::vector<Timeline>& timelines, float& duration);
    void readSlotTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                           std::vector<Timeline>& timelines, float& duration);
    void readConstraintTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                                 std::vector<Timeline>& timelines, float& duration);
    void readAttachmentTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                                 std::vector<Timeline>& timelines, float& duration);
    void readDeform(const Json& keys, const Attachment& att, int slot, const std::string& where,
                    std::vector<Timeline>& timelines, float& duration);
    void readSequenceKeys(const Json& keys, const Attachment& att, int slot, const std::string& where,
                          std::vector<Timeline>& timelines, float& duration);
    void readDrawOrder(const Json& keys, const std::string& at, const SkeletonData& data,
                       std::vector<Timeline>& timelines, float& duration);
    void readEventKeys(const Json& keys, const std::string& at, const SkeletonData& data,
                       std::vector<Timeline>& timelines, float& duration);
    /// `values(key, v)` writes the key's value for each channel into v.
    template <class Values>
    void readCurves(const Json& keys, Timeline& tl, const std::string& where, float& duration,
                    const Values& values);
    /// Keys without curves: `perKey(key, where)` reads what a key holds besides its time.
    template <class PerKey>
    void readKeys(const Json& keys, Timeline& tl, const std::string& where, float& duration,
                  const PerKey& perKey);
    /// Keeps a timeline that has keys.
    static void keep(Timeline& tl, std::vector<Timeline>& timelines);
    /// Path positions and spacings in skeleton units scale with the skeleton; percentages do not.
    float positionScale(const PathConstraintData& c) const {
        return c.positionMode == PositionMode::Fixed ? m_scale : 1.0f;
    }
    float spacingScale(const PathConstraintData& c) const {
        return c.spacingMode == SpacingMode::Length || c.spacingMode == SpacingMode::Fixed ? m_scale : 1.0f;
    }

    const Atlas& m_atlas;
    // Multiplied into what is measured in skeleton units, such as bone positions, vertices and
    // lengths. Angles, scale factors, weights and mixes are stored as read.
    float m_scale;
    Parts m_parts;
    // The leading number of the file's version, or 4 when the file gives none. Below 4, curves
    // hold fractions shared by all channels and rotations are turned the short way between keys.
    int m_major = 4;
    // Filled by readAttachment and worked through by resolveLinkedMeshes once the last skin is in
    // place.
    std::vector<LinkedMesh> m_linked;
    // Reused by every timeline, so reading allocates for it once.
    std::vector<Bezier> m_beziers;
    // Picture coordinates of ordinary meshes as the file gives them, before they are mapped to a
    // page. A linked mesh may show another region, so it has to be mapped anew from these; the
    // parent's finished page coordinates would point at the parent's picture.
    std::unordered_map<const Attachment*, std::vector<float>> m_regionUVs;
};

void Reader::readStructure(const Json& root) {
    requireObject(root, "the skeleton file");
    if (const std::optional<Json> info = objectMember(root, "skeleton", "the skeleton file")) {
        m_parts.version = text(*info, "spine", "", "skeleton");
        const std::string& version = m_parts.version;
        // A version that starts with a digit sets the major version: "3.8" gives 3, because atoi
        // stops at the first character that is not a digit. Any other text leaves the value at 4.
        if (!version.empty() && version[0] >= '0' && version[0] <= '9') {
            m_major = std::atoi(version.c_str());
        }
    }
    const std::optional<Json> bones = arrayMember(root, "bones", "the skeleton file");
    // An empty list is refused like a missing one, so the code after this can count on a root
    // bone.
    if (!bones || bones->size() == 0) {
        fail("the skeleton file has no bones");
    }
    // The sections are read in the order in which they name each other: slots name bones,
    // constraints name bones and slots, and skins name slots, bones and constraints. Reading one
    // earlier would fail on names that are not in the lists yet.
    readBones(*bones);
    if (const std::optional<Json> slots = arrayMember(root, "slots", "the skeleton file")) {
        readSlots(*slots);
    }
    readConstraints(root);
    readSkins(root);
    readEvents(root);
}

void Reader::readAnimations(const Json& root, const SkeletonData& data, std::vector<Animation>& animations) {
    if (const std::optional<Json> anims = objectMember(root, "animations", "the skeleton file")) {
        for (const Json map : *anims) {
            const std::string name(map.key());
            requireObject(map, "animation " + inQuotes(name));
            animations.push_back(readAnimation(name, map, data));
        }
    }
}

void Reader::readBones(const Json& list) {
    std::vector<BoneData>& bones = m_parts.bones;
    bones.reserve(list.size());
    for (const Json& map : list) {
        BoneData bone;
        const std::string at = readNamed(map, bones, "bone", bone);
        const std::string parent = text(map, "parent", "", at);
        if (!parent.empty()) {
            // The search covers just the bones already read, so a parent has to come before its
            // children. This rules out cycles and means that a walk through the list from front to
            // back meets each parent first.
            bone.parent = indexOf(bones, parent, at + " has unknown parent ");
        } else if (!bones.empty()) {
            fail(at + " has no parent; only the first bone may be the root");
        }
        // With a scale of 0.5 a bone at x 100 is stored at 50, while its rotation of 90 stays 90,
        // because angles, scale factors and shears do not depend on the unit of length.
        bone.length = number(map, "length", 0.0f, at) * m_scale;
        bone.x = number(map, "x", 0.0f, at) * m_scale;
        bone.y = number(map, "y", 0.0f, at) * m_scale;
        bone.rotation = number(map, "rotation", 0.0f, at);
        bone.scaleX = number(map, "scaleX", 1.0f, at);
        bone.scaleY = number(map, "scaleY", 1.0f, at);
        bone.shearX = number(map, "shearX", 0.0f, at);
        bone.shearY = number(map, "shearY", 0.0f, at);
        // "transform" wins over "inherit", and "normal" applies when both are missing. The inner
        // call runs in either case, so an "inherit" that is not a string is refused even beside a
        // good "transform".
        bone.transform = transformMode(text(map, "transform", text(map, "inherit", "normal", at), at), at);
        bone.skinRequired = map["skin"].asBool();
        bones.push_back(std::move(bone));
    }
}

void Reader::readSlots(const Json& list) {
    std::vector<SlotData>& slots = m_parts.slots;
    slots.reserve(list.size());
    for (const Json& map : list) {
        SlotData slot;
        const std::string at = readNamed(map, slots, "slot", slot);
        slot.bone = indexOf(m_parts.bones, requiredText(map, "bone", at), at + " has unknown bone ");
        slot.color = colorMember(map, "color", at);
        const std::string dark = text(map, "dark", "", at);
        // hasDark tells a colour given by the file from the default one, which could not be told
        // apart by value. An empty text counts as no dark colour.
        if (!dark.empty()) {
            slot.dark = parseColor(dark, at);
            slot.hasDark = true;
        }
        // Stays a name here, because the skins that hold the attachments are read after the slots.
        slot.attachmentName = text(map, "attachment", "", at);
        static constexpr std::pair<std::string_view, BlendMode> blends[] = {
            {"normal", BlendMode::Normal},
            {"additive", BlendMode::Additive},
            {"multiply", BlendMode::Multiply},
            {"screen", BlendMode::Screen},
        };
        slot.blend = byName(blends, text(map, "blend", "normal", at), at + " has unknown blend mode ");
        slots.push_back(std::move(slot));
    }
}

std::string Reader::readConstraint(const Json& map, const char* kind, std::size_t count, ConstraintData& c) {
    const std::string where = std::string(kind) + " constraint " + std::to_string(count);
    requireObject(map, where);
    c.name = requiredText(map, "name", where);
    const std::string at = std::string(kind) + " constraint " + inQuotes(c.name);
    // A missing order counts as 0. The value is what readConstraints sorts by across all four
    // kinds, and the upper limit of 1 << 20 is small enough for a float to hold every whole number
    // up to it exactly.
    c.order = whole(number(map, "order", 0.0f, at), 0, 1 << 20, at);
    c.skinRequired = map["skin"].asBool();
    return at;
}

std::vector<int> Reader::boneList(const Json& map, const std::string& at) {
    const std::optional<Json> names = arrayMember(map, "bones", at);
    if (!names || names->size() == 0) {
        fail(at + " constrains no bones");
    }
    // Indices keep the order of the names in the file. The ik check in readConstraints depends on
    // that, as it takes the first as the parent and the second as the child.
    std::vector<int> bones;
    for (const Json name : *names) {
        if (!name.isString()) {
            fail(at + ": \"bones\" must hold names");
        }
        bones.push_back(indexOf(m_parts.bones, name.asString(), at + " names unknown bone "));
    }
    return bones;
}

void Reader::readConstraints(const Json& root) {
    const std::vector<BoneData>& bones = m_parts.bones;
    auto boneIndex = [&](std::string_view name, const std::string& at) {
        return indexOf(bones, name, at + " names unknown bone ");
    };
    if (const std::optional<Json> list = arrayMember(root, "ik", "the skeleton file")) {
        for (const Json map : *list) {
            IkConstraintData c;
            const std::string at = readConstraint(map, "ik", m_parts.ik.size(), c);
            c.bones = boneList(map, at);
            if (c.bones.size() > 2) {
                fail(at + " must constrain one or two bones");
            }
            // A pair must be directly linked: bones 3 and 4 pass if the parent of bone 4 is bone
            // 3, but a grandchild is refused, and so is a pair given child first.
            if (c.bones.size() == 2 && bones[static_cast<std::size_t>(c.bones[1])].parent != c.bones[0]) {
                fail(at + ": the second bone must be a child of the first");
            }
            c.target = boneIndex(requiredText(map, "target", at), at);
            c.mix = number(map, "mix", 1.0f, at);
            c.softness = number(map, "softness", 0.0f, at) * m_scale;
            const Json bend = map["bendPositive"];
            // A missing member means a positive bend, so it has to be told apart from one that is
            // present and false before asBool is used.
            c.bendDirection = bend.isMissing() || bend.asBool() ? 1 : -1;
            c.compress = map["compress"].asBool();
            c.stretch = map["stretch"].asBool();
            c.uniform = map["uniform"].asBool();
            m_parts.ik.push_back(std::move(c));
        }
    }
    if (const std::optional<Json> list = arrayMember(root, "transform", "the skeleton file")) {
        for (const Json map : *list) {
            TransformConstraintData c;
            const std::string at = readConstraint(map, "transform", m_parts.transform.size(), c);
            c.bones = boneList(map, at);
            c.target = boneIndex(requiredText(map, "target", at), at);
            c.local = map["local"].asBool();
            c.relative = map["relative"].asBool();
            c.offsetRotation = number(map, "rotation", 0.0f, at);
            c.offsetX = number(map, "x", 0.0f, at) * m_scale;
            c.offsetY = number(map, "y", 0.0f, at) * m_scale;
            c.offsetScaleX = number(map, "scaleX", 0.0f, at);
            c.offsetScaleY = number(map, "scaleY", 0.0f, at);
            c.offsetShearY = number(map, "shearY", 0.0f, at);
            // Older exports name one mix per property.
            c.mixRotate = number(map, "mixRotate", number(map, "rotateMix", 1.0f, at), at);
            c.mixX = number(map, "mixX", number(map, "translateMix", 1.0f, at), at);
            // Y falls back on the X value just worked out, not on a default of its own. A file
            // that has only "translateMix" at 0.3 thus gives 0.3 to both, and one with only "mixX"
            // at 0.5 gives 0.5 to both. The line for X must therefore stay above this one; the
            // scale mixes work the same way.
            c.mixY = number(map, "mixY", c.mixX, at);
            c.mixScaleX = number(map, "mixScaleX", number(map, "scaleMix", 1.0f, at), at);
            c.mixScaleY = number(map, "mixScaleY", c.mixScaleX, at);
            c.mixShearY = number(map, "mixShearY", number(map, "shearMix", 1.0f, at), at);
            m_parts.transform.push_back(std::move(c));
        }
    }
    if (const std::optional<Json> list = arrayMember(root, "path", "the skeleton file")) {
        for (const Json map : *list) {
            PathConstraintData c;
            const std::string at = readConstraint(map, "path", m_parts.path.size(), c);
            c.bones = boneList(map, at);
            // Unlike the ik and transform targets this one is a slot and not a bone, which is why
            // the slots must have been read.
            c.target = indexOf(m_parts.slots, requiredText(map, "target", at), at + " names unknown slot ");
            static constexpr std::pair<std::string_view, PositionMode> positions[] = {
                {"fixed", PositionMode::Fixed}, {"percent", PositionMode::Percent}};
            static constexpr std::pair<std::string_view, SpacingMode> spacings[] = {
                {"length", SpacingMode::Length},
                {"fixed", SpacingMode::Fixed},
                {"percent", SpacingMode::Percent},
                {"proportional", SpacingMode::Proportional}};
            static constexpr std::pair<std::string_view, RotateMode> rotations[] = {
                {"tangent", RotateMode::Tangent},
                {"chain", RotateMode::Chain},
                {"chainScale", RotateMode::ChainScale}};
            c.positionMode = byName(positions, text(map, "positionMode", "percent", at),
                                    at + " has unknown position mode ");
            c.spacingMode =
                byName(spacings, text(map, "spacingMode", "length", at), at + " has unknown spacing mode ");
            c.rotateMode =
                byName(rotations, text(map, "rotateMode", "tangent", at), at + " has unknown rotate mode ");
            c.offsetRotation = number(map, "rotation", 0.0f, at);
            // The modes must be set by now, since they decide whether the scale applies. At a
            // scale of 0.5 a fixed position of 100 becomes 50, whereas a position of 0.25 in
            // percent mode stays 0.25.
            c.position = number(map, "position", 0.0f, at) * positionScale(c);
            c.spacing = number(map, "spacing", 0.0f, at) * spacingScale(c);
            c.mixRotate = number(map, "mixRotate", number(map, "rotateMix", 1.0f, at), at);
            c.mixX = number(map, "mixX", number(map, "translateMix", 1.0f, at), at);
            c.mixY = number(map, "mixY", c.mixX, at);
            m_parts.path.push_back(std::move(c));
        }
    }
    if (const std::optional<Json> list = arrayMember(root, "physics", "the skeleton file")) {
        for (const Json map : *list) {
            PhysicsConstraintData c;
            const std::string at = readConstraint(map, "physics", m_parts.physics.size(), c);
            c.bone = boneIndex(requiredText(map, "bone", at), at);
            c.x = number(map, "x", 0.0f, at);
            c.y = number(map, "y", 0.0f, at);
            c.rotate = number(map, "rotate", 0.0f, at);
            c.scaleX = number(map, "scaleX", 0.0f, at);
            c.shearX = number(map, "shearX", 0.0f, at);
            c.limit = number(map, "limit", 5000.0f, at) * m_scale;
            c.fps = number(map, "fps", 60.0f, at);
            c.inertia = number(map, "inertia", 1.0f, at);
            c.strength = number(map, "strength", 100.0f, at);
            c.damping = number(map, "damping", 1.0f, at);
            c.mass = number(map, "mass", 1.0f, at);
            c.wind = number(map, "wind", 0.0f, at);
            c.gravity = number(map, "gravity", 0.0f, at);
            c.mix = number(map, "mix", 1.0f, at);
            m_parts.physics.push_back(std::move(c));
        }
    }
    // One order over every kind; equal orders keep the kinds' order, then file order.
    std::vector<ConstraintRef>& order = m_parts.order;
    // Adds one reference per constraint, kind after kind and in file order within a kind. This
    // starting order is what the stable sort below keeps for constraints whose orders are equal.
    auto add = [&](ConstraintType type, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            order.push_back({type, static_cast<int>(i)});
        }
    };
    add(ConstraintType::Ik, m_parts.ik.size());
    add(ConstraintType::Transform, m_parts.transform.size());
    add(ConstraintType::Path, m_parts.path.size());
    add(ConstraintType::Physics, m_parts.physics.size());
    auto orderOf = [&](ConstraintRef ref) {
        const auto i = static_cast<std::size_t>(ref.index);
        switch (ref.type) {
            case ConstraintType::Ik:
                return m_parts.ik[i].order;
            case ConstraintType::Transform:
                return m_parts.transform[i].order;
            case ConstraintType::Path:
                return m_parts.path[i].order;
            case ConstraintType::Physics:
                // Goes to the return below the switch, which gives the lambda a return value on
                // every path.
                break;
        }
        return m_parts.physics[i].order;
    };
    // Sorts references and leaves the lists of constraints as they are, so indices into those
    // lists stay valid. Two ik constraints with orders 0 and 2 and a transform constraint with
    // order 1 come out as ik 0, transform 0, ik 1. A sort that is not stable could swap
    // constraints of equal order.
    std::stable_sort(order.begin(), order.end(),
                     [&](ConstraintRef a, ConstraintRef b) { return orderOf(a) < orderOf(b); });
}

void Reader::readSkins(const Json& root) {
    const Json skinList = root["skins"];
    if (skinList.isMissing()) {
        return;
    }
    if (skinList.isArray()) {
        std::size_t i = 0;
        for (const Json skin : skinList) {
            const std::string where = "skin " + std::to_string(i++);
            requireObject(skin, where);
            const std::string name = requiredText(skin, "name", where);
            const std::string at = "skin " + inQuotes(name);
            if (const std::optional<Json> atts = objectMember(skin, "attachments", at)) {
                readSkin(name, *atts);
            } else {
                // A skin without attachments is still kept, as it may bring bones and constraints
                // along and animations or linked meshes may name it.
                m_parts.skins.push_back(std::make_unique<Skin>(name));
            }
            // Both branches above append exactly one skin, so the last in the list is the one this
            // entry describes.
            readSkinParts(skin, *m_parts.skins.back(), at);
        }
    } else if (skinList.isObject()) {
        // Older exports: skins keyed by name.
        for (const Json atts : skinList) {
            const std::string name(atts.key());
            requireObject(atts, "skin " + inQuotes(name));
            readSkin(name, atts);
        }
    } else {
        fail(std::string("the skeleton file: \"skins\" must be an array, not ") + typeName(skinList));
    }
    // By now the list holds every skin, so a linked mesh finds its parent wherever in the file it
    // stands.
    resolveLinkedMeshes();
}

void Reader::readSkin(const std::string& name, const Json& attachments) {
    auto skin = std::make_unique<Skin>(name);
    for (const Json atts : attachments) {
        const std::string slotName(atts.key());
        const std::string at = "skin " + inQuotes(name) + ", slot " + inQuotes(slotName);
        const int slot = indexOf(m_parts.slots, slotName, "skin " + inQuotes(name) + " names unknown slot ");
        requireObject(atts, at);
        for (const Json map : atts) {
            const std::string key(map.key());
            const std::string where = at + ", attachment " + inQuotes(key);
            requireObject(map, where);
            // The attachment is stored under the slot and the key used in the file. Its own name
            // may differ from that key, because readAttachment lets a "name" member replace it, so
            // lookups have to use the key.
            skin->add(slot, key, readAttachment(map, key, slot, where));
        }
    }
    m_parts.skins.push_back(std::move(skin));
}

void Reader::readSkinParts(const Json& map, Skin& skin, const std::string& at) {
    // The skin-required bones and constraints this skin brings along.
    auto names = [&](const char* key, auto&& add) {
        // One walk over a list of names serves the bones and all four kinds of constraint; `add`
        // decides where a name goes. A missing list adds nothing.
        if (const std::optional<Json> list = arrayMember(map, key, at)) {
            for (const Json name : *list) {
                if (!name.isString()) {
                    fail(at + ": " + inQuotes(key) + " must hold names");
                }
                add(name.asString());
            }
        }
    };
    names("bones", [&](std::string_view name) {
        skin.bones().push_back(indexOf(m_parts.bones, name, at + " names unknown bone "));
    });
    // `key` does double duty: it is the member's name in the file and the word for the kind in the
    // error text. What is stored is the kind and the position in that kind's own list, the same
    // form as in the overall constraint order.
    auto constraints = [&](const char* key, ConstraintType type, const auto& list) {
        names(key, [&](std::string_view name) {
            skin.constraints().push_back(
                {type, positionOf(list, name, at + " names unknown " + key + " constraint ")});
        });
    };
    constraints("ik", ConstraintType::Ik, m_parts.ik);
    constraints("transform", ConstraintType::Transform, m_parts.transform);
    constraints("path", ConstraintType::Path, m_parts.path);
    constraints("physics", ConstraintType::Physics, m_parts.physics);
}

void Reader::readEvents(const Json& root) {
    const std::optional<Json> events = objectMember(root, "events", "the skeleton file");
    if (!events) {
        return;
    }
    for (const Json map : *events) {
        // The values stored here are more than a description: readEventKeys falls back on them for
        // whatever a key leaves out.
        EventData e;
        e.name = std::string(map.key());
        const std::string at = "event " + inQuotes(e.name);
        requireObject(map, at);
        e.intValue = static_cast<int>(number(map, "int", 0.0f, at));
        e.floatValue = number(map, "float", 0.0f, at);
        e.stringValue = text(map, "string", "", at);
        e.audioPath = text(map, "audio", "", at);
        e.volume = number(map, "volume", 1.0f, at);
        e.balance = number(map, "balance", 0.0f, at);
        m_parts.events.push_back(std::move(e));
    }
}

// The reference is into the atlas, and attachments and sequence frames keep its address. The atlas
// must therefore stay alive and unchanged for as long as the skeleton that was read with it.
const AtlasRegion& Reader::region(const std::string& path, const std::string& where) const {
    const AtlasRegion* r = m_atlas.findRegion(path);
    if (r == nullptr) {
        fail(where + ": region " + inQuotes(path) + " is not in the atlas");
    }
    return *r;
}

// The region a picture sequence shows for a frame: its path followed by the frame's number.
std::string sequenceRegion(const Attachment& att, int frame) {
    const Sequence& s = att.sequence;
    // A count of 0 stands for an attachment without a sequence, since readSequence accepts no
    // count below 1. The path is then the region's full name.
    if (s.count == 0) {
        return att.path;
    }
    // With the path "run_", start 1 and digits 2, frame 0 gives "run_01" and frame 11 gives
    // "run_12". Zeros only fill up: with digits 2 the number 100 stays "100". The digits are
    // checked to be at most 9, so little is ever inserted.
    std::string number = std::to_string(s.start + frame);
    if (static_cast<int>(number.size()) < s.digits) {
        number.insert(0, static_cast<std::size_t>(s.digits) - number.size(), '0');
    }
    return att.path + number;
}

void Reader::readSequence(const Json& map, Attachment& att, const std::string& where) {
    const std::optional<Json> sequence = objectMember(map, "sequence", where);
    if (!sequence) {
        return;
    }
    Sequence& s = att.sequence;
    s.count = whole(number(*sequence, "count", 1.0f, where), 1, 4096, where);
    s.start = whole(number(*sequence, "start", 1.0f, where), 0, 1 << 20, where);
    s.digits = whole(number(*sequence, "digits", 0.0f, where), 0, 9, where);
    // Needs the count to be read first, because the setup frame must be one of the sequence's own:
    // with 8 frames it may be 0 to 7.
    s.setup = whole(number(*sequence, "setup", 0.0f, where), 0, s.count - 1, where);
    att.frames.resize(static_cast<std::size_t>(s.count));
    // Looks up the region of every frame at once, so a picture missing from the atlas fails the
    // load with a clear text and not the first time the frame is due.
    for (int k = 0; k < s.count; ++k) {
        SequenceFrame& frame = att.frames[static_cast<std::size_t>(k)];
        frame.region = &region(sequenceRegion(att, k), where);
        frame.page = frame.region->page;
    }
}

// Page coordinates of a mesh's picture coordinates on a region.
void meshUVs(const AtlasRegion& r, const std::vector<float>& regionUVs, std::vector<float>& uvs) {
    // Mesh coordinates cover the original picture; the atlas may have stripped its margins.
    const float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
    const float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
    // At least 1, because both are divided by below and a region may have no width or height.
    const float w = static_cast<float>(std::max(r.width, 1));
    const float h = static_cast<float>(std::max(r.height, 1));
    // offsetY is the margin stripped from the bottom, but t counts from the top, so the margin at
    // the top is what is left. An original height of 80 with a region 40 high and an offsetY of 30
    // leaves 80 - 40 - 30 = 10 above the region.
    const float top = oh - h - r.offsetY;
    uvs.resize(regionUVs.size());
    for (std::size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        // Turns a place in the original picture into a fraction of the region. With an original
        // width of 100, 10 stripped on the left and 60 kept, 0.5 becomes (50 - 10) / 60, about
        // 0.667. A point in a stripped margin lands outside 0 to 1: 0 becomes about -0.167.
        const float s = (regionUVs[i] * ow - r.offsetX) / w;
        const float t = (regionUVs[i + 1] * oh - top) / h;
        r.pageUV(s, t, uvs[i], uvs[i + 1]);
    }
}

// Needs the mesh's region and the region of each frame to be set. Every frame gets page
// coordinates of its own, because the atlas can place and strip each picture differently while the
// mesh keeps one shape.
void Reader::setMeshUVs(Attachment& mesh, const std::vector<float>& regionUVs) const {
    meshUVs(*mesh.region, regionUVs, mesh.uvs);
    for (SequenceFrame& frame : mesh.frames) {
        meshUVs(*frame.region, regionUVs, frame.uvs);
    }
}

// Where a region attachment puts its picture: the quad's corners in bone space and on the page.
struct RegionPlacement {
    // x, y, width and height already carry the skeleton scale when this is filled in, and rotation
    // is in degrees. One placement serves the setup region and all frames of a sequence.
    float x, y, scaleX, scaleY, rotation, width, height;

    void place(const AtlasRegion& r, std::vector<float>& vertices, std::vector<float>& uvs) const {
        const float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
        const float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
        // The size in bone space of one pixel of the original picture. A picture of no width gives
        // 0 and not a division by zero.
        const float rsx = ow > 0.0f ? width / ow * scaleX : 0.0f;
        const float rsy = oh > 0.0f ? height / oh * scaleY : 0.0f;
        // Starts from the left edge of the whole picture, centred on the origin, and steps over
        // the stripped margin. With width 200, scaleX 1, an original width of 100, offsetX 10 and
        // a region width of 60, one pixel is 2 wide, x1 is -100 + 20 = -80 and x2 is -80 + 120 =
        // 40.
        const float x1 = -width / 2.0f * scaleX + r.offsetX * rsx;
        const float y1 = -height / 2.0f * scaleY + r.offsetY * rsy;
        const float x2 = x1 + static_cast<float>(r.width) * rsx;
        const float y2 = y1 + static_cast<float>(r.height) * rsy;
        const float rad = rotation * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Goes round the quad: low left, high left, high right, low right. The table `st` below
        // and the triangles 0, 1, 2 and 2, 3, 0 set in readAttachment follow the same order, so
        // the three have to change together.
        const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
        vertices.resize(8);
        for (int i = 0; i < 4; ++i) {
            const float cx = corners[2 * i], cy = corners[2 * i + 1];
            // The corners are still relative to the centre of the whole picture, so they are
            // turned first and moved afterwards; the other way round would swing the offset as
            // well. At 90 degrees the corner (10, 0) goes to (0, 10) before x and y are added.
            vertices[2 * i] = cx * cs - cy * sn + x;
            vertices[2 * i + 1] = cx * sn + cy * cs + y;
        }
        uvs.resize(8);
        // t grows downwards in the picture while y grows upwards, so the corners at y1, the low
        // edge, have t 1.
        const float st[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            r.pageUV(st[2 * i], st[2 * i + 1], uvs[2 * i], uvs[2 * i + 1]);
        }
    }
};

void Reader::readVertices(const Json& map, Attachment& att, int vertexCount, const std::string& where) {
    const std::optional<Json> list = arrayMember(map, "vertices", where);
    if (!list) {
        fail(where + " has no \"vertices\"");
    }
    std::vector<float> raw;
    raw.reserve(list->size());
    for (const Json& v : *list) {
        if (!v.isNumber()) {
            fail(where + ": \"vertices\" must hold numbers");
        }
        raw.push_back(static_cast<float>(v.asNumber()));
    }
    att.vertexCount = vertexCount;
    // The size of the list tells the two forms apart. Plain vertices take two numbers each,
    // whereas a weighted vertex takes at least five, a bone count and four numbers for one bone,
    // so a weighted list is never this short.
    if (raw.size() == static_cast<std::size_t>(vertexCount) * 2) {
        att.vertices.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            att.vertices[i] = raw[i] * m_scale;
        }
        return;
    }
    // Weighted: per vertex a bone count, then bone index, bind x, bind y, weight per bone.
    const int boneCount = static_cast<int>(m_parts.bones.size());
    std::size_t i = 0;
    for (int v = 0; v < vertexCount; ++v) {
        if (i >= raw.size()) {
            fail(where + ": weighted \"vertices\" end early");
        }
        const float countValue = raw[i++];
        // The range is tested on the float before the cast, and a count outside it becomes 0,
        // which the next test refuses. That test also catches fractions: 2.5 is cut to 2 and no
        // longer equals what was read.
        const int n = countValue >= 1.0f && countValue <= 1024.0f ? static_cast<int>(countValue) : 0;
        if (countValue != static_cast<float>(n) || n < 1 ||
            i + static_cast<std::size_t>(n) * 4 > raw.size()) {
            fail(where + ": weighted \"vertices\" are malformed");
        }
        // `bones` holds a count followed by that many bone indices for each vertex, and `weights`
        // holds x, y and weight for each of those bones. A vertex bound to bones 3 and 5 adds 2,
        // 3, 5 to the one and six floats to the other. Both have to be walked together, as nothing
        // else marks where a vertex starts.
        att.bones.push_back(n);
        for (int k = 0; k < n; ++k) {
            // Checked as a float before the cast, like the count, and the index must be one of the
            // bones read. The reads further on in this group stay within the list because the room
            // for all n bones was tested above.
            const bool inRange = raw[i] >= 0.0f && raw[i] < static_cast<float>(boneCount);
            const int bone = inRange ? static_cast<int>(raw[i]) : -1;
            if (!inRange || raw[i] != static_cast<float>(bone)) {
                fail(where + ": weighted \"vertices\" name a bone that does not exist");
            }
            att.bones.push_back(bone);
            // The bind position is a place in the bone's space and scales with the skeleton; the
            // weight is a share and does not.
            att.weights.push_back(raw[i + 1] * m_scale);
            att.weights.push_back(raw[i + 2] * m_scale);
            att.weights.push_back(raw[i + 3]);
            i += 4;
        }
    }
    // Numbers left over after the last vertex mean that the list and the vertex count disagree,
    // for instance when the list was written for more vertices than the mesh has.
    if (i != raw.size()) {
        fail(where + ": weighted \"vertices\" do not match the vertex count");
    }
}

// Reads what all types share, then branches on the type. Regions, ordinary meshes and points are
// complete when they are returned; a linked mesh comes back with its picture but no vertices,
// which resolveLinkedMeshes adds. The types that are only an outline share the code at the end.
std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, const std::string& key, int slot,
                                                   const std::string& where) {
    auto att = std::make_unique<Attachment>();
    const std::string type = text(map, "type", "region", where);
    att->name = text(map, "name", key, where);
    // The path falls back on the name and the name on the key, so an entry "head" with neither
    // member uses the region "head".
    att->path = text(map, "path", att->name, where);
    att->color = colorMember(map, "color", where);

    if (type == "region") {
        att->type = AttachmentType::Region;
        readSequence(map, *att, where);
        // The sequence has to be read before this, because it decides the region's name: with a
        // sequence it is the setup frame's picture, without one the path alone.
        const AtlasRegion& r = region(sequenceRegion(*att, att->sequence.setup), where);
        att->region = &r;
        att->page = r.page;
        const RegionPlacement placement{
            number(map, "x", 0.0f, where) * m_scale,      number(map, "y", 0.0f, where) * m_scale,
            number(map, "scaleX", 1.0f, where),           number(map, "scaleY", 1.0f, where),
            number(map, "rotation", 0.0f, where),         number(map, "width", 32.0f, where) * m_scale,
            number(map, "height", 32.0f, where) * m_scale};
        placement.place(r, att->vertices, att->uvs);
        for (SequenceFrame& frame : att->frames) {
            // Each frame needs its own quad and not just its own page coordinates, because the
            // atlas may have stripped different margins from each picture.
            placement.place(*frame.region, frame.vertices, frame.uvs);
        }
        att->triangles = {0, 1, 2, 2, 3, 0};
        att->vertexCount = 4;
        return att;
    }

    if (type == "mesh" || type == "linkedmesh") {
        att->type = AttachmentType::Mesh;
        readSequence(map, *att, where);
        const AtlasRegion& r = region(sequenceRegion(*att, att->sequence.setup), where);
        att->region = &r;
        att->page = r.page;
        if (type == "linkedmesh") {
            // Current exports say "timelines", older ones "deform"; both default to sharing the keys.
            const Json shares = map[map["timelines"].isMissing() ? "deform" : "timelines"];
            // The link is only noted here, since the parent may not have been read. `where` is
            // kept with it so that an error found later still names this attachment.
            m_linked.push_back({att.get(), slot, requiredText(map, "parent", where),
                                text(map, "skin", "default", where), shares.isMissing() || shares.asBool(),
                                where});
            return att;
        }
        const std::optional<Json> uvList = arrayMember(map, "uvs", where);
        const std::optional<Json> triList = arrayMember(map, "triangles", where);
        if (!uvList || !triList || !arrayMember(map, "vertices", where)) {
            fail(where + ": a mesh needs \"uvs\", \"triangles\" and \"vertices\"");
        }
        std::vector<float> regionUVs;
        regionUVs.reserve(uvList->size());
        for (const Json& v : *uvList) {
            if (!v.isNumber()) {
                fail(where + ": \"uvs\" must hold numbers");
            }
            regionUVs.push_back(static_cast<float>(v.asNumber()));
        }
        // Six numbers are three x, y pairs, the fewest that make a triangle.
        if (regionUVs.size() % 2 != 0 || regionUVs.size() < 6) {
            fail(where + ": \"uvs\" must hold x, y pairs for at least three vertices");
        }
        const int vertexCount = static_cast<int>(regionUVs.size() / 2);
        // Triangle indices are stored in 16 bits. With at most 65535 vertices the highest index is
        // 65534, which fits, and the check of each index below then also covers the cast.
        if (vertexCount > 65535) {
            fail(where + ": too many vertices");
        }
        if (triList->size() % 3 != 0 || triList->size() == 0) {
            fail(where + ": \"triangles\" must hold three indices per triangle");
        }
        att->triangles.reserve(triList->size());
        for (const Json& v : *triList) {
            if (!v.isInteger() || v.asNumber() < 0 || v.asNumber() >= vertexCount) {
                fail(where + ": \"triangles\" holds an index that is not a vertex");
            }
            att->triangles.push_back(static_cast<std::uint16_t>(v.asNumber()));
        }
        readVertices(map, *att, vertexCount, where);
        setMeshUVs(*att, regionUVs);
        // Kept for linked meshes and moved only after setMeshUVs has used it. Linked meshes return
        // before this point and so never have an entry here.
        m_regionUVs[att.get()] = std::move(regionUVs);
        return att;
    }

    if (type == "point") {
        att->type = AttachmentType::Point;
        att->x = number(map, "x", 0.0f, where) * m_scale;
        att->y = number(map, "y", 0.0f, where) * m_scale;
        att->rotation = number(map, "rotation", 0.0f, where);
        return att;
    }

    static constexpr std::pair<std::string_view, AttachmentType> outlines[] = {
        {"boundingbox", AttachmentType::BoundingBox},
        {"path", AttachmentType::Path},
        {"clipping", AttachmentType::Clipping},
    };
    // Regions, both kinds of mesh and points have returned by now, so a name that is not in this
    // table is one the reader does not know, and the file is refused.
    att->type = byName(outlines, type, where + " has unknown type ");
    const int vertexCount = whole(number(map, "vertexCount", 0.0f, where), 0, 65535, where);
    readVertices(map, *att, vertexCount, where);
    if (att->type == AttachmentType::Clipping) {
        const std::string end = text(map, "end", "", where);
        // -1 says that the file names no end slot. Since slots are read before skins, the name can
        // be any slot of the skeleton, wherever it stands in the list.
        att->endSlot = end.empty() ? -1 : indexOf(m_parts.slots, end, where + " ends at unknown slot ");
    } else if (att->type == AttachmentType::Path) {
        att->closed = map["closed"].asBool();
        const Json constant = map["constantSpeed"];
        att->constantSpeed = constant.isMissing() || constant.asBool();
        // Each knot comes with its two handles; an open path does not join its last knot to its first.
        const int curves = vertexCount / 3 - (att->closed ? 0 : 1);
        // The vertices come in threes, one group per knot. With 12 vertices there are 4 knots,
        // which make 4 curves when the path is closed and 3 when it is open.
        if (vertexCount % 3 != 0 || curves < 1) {
            fail(where + ": a path needs a handle, a knot and a handle for each of at least two knots");
        }
        const std::optional<Json> lengths = arrayMember(map, "lengths", where);
        if (!lengths || lengths->size() != static_cast<std::size_t>(curves)) {
            fail(where + ": \"lengths\" must give one length per curve");
        }
        for (const Json& v : *lengths) {
            if (!v.isNumber()) {
                fail(where + ": \"lengths\" must hold numbers");
            }
            // Lengths are distances along the curves, so they scale with the vertices; otherwise
            // they would no longer match the path.
            att->lengths.push_back(static_cast<float>(v.asNumber()) * m_scale);
        }
    }
    return att;
}

void Reader::resolveLinkedMeshes() {
    for (const LinkedMesh& link : m_linked) {
        const Skin* skin = nullptr;
        for (const auto& s : m_parts.skins) {
            if (s->getName() == link.skin) {
                skin = s.get();
            }
        }
        if (skin == nullptr) {
            fail(link.where + ": linked mesh names unknown skin " + inQuotes(link.skin));
        }
        // The parent is sought under the linked mesh's own slot, in the skin the link names. A
        // mesh of the same name in another slot is not found.
        const Attachment* parent = skin->find(link.slot, link.parent);
        // Looking up a pointer only compares its value, so a null parent does no harm here and is
        // refused by the test below. An entry exists for ordinary meshes alone, which means that a
        // linked mesh cannot be the parent of another one.
        const auto uvs = m_regionUVs.find(parent);
        if (parent == nullptr || parent->type != AttachmentType::Mesh || uvs == m_regionUVs.end()) {
            fail(link.where + ": linked mesh names unknown parent mesh " + inQuotes(link.parent));
        }
        Attachment& mesh = *link.mesh;
        // Shape, weights and triangles are copied from the parent, while region, page, colour and
        // sequence stay the linked mesh's own. That is why the page coordinates are not copied but
        // worked out at the end from the parent's picture coordinates.
        mesh.vertices = parent->vertices;
        mesh.bones = parent->bones;
        mesh.weights = parent->weights;
        mesh.triangles = parent->triangles;
        mesh.vertexCount = parent->vertexCount;
        if (link.sharesTimelines) {
            mesh.timelineParent = parent->timelineAttachment();
        }
        setMeshUVs(mesh, uvs->second);
    }
}

// Appends one time for each key and then lets perKey add the rest. Callers push one entry per key
// into lists of their own, and those lists match the times by position only as long as perKey adds
// the same amount for every key.
template <class PerKey>
void Reader::readKeys(const Json& keys, Timeline& tl, const std::string& where, float& duration,
                      const PerKey& perKey) {
    if (!keys.isArray()) {
        fail(where + " must be an array of keys, not " + typeName(keys));
    }
    tl.times.reserve(keys.size());
    std::size_t i = 0;
    for (const Json key : keys) {
        const std::string kat = where + " key " + std::to_string(i++);
        requireObject(key, kat);
        const float time = number(key, "time", 0.0f, kat);
        // Two keys may share a time, but none may go back, so the times are sorted when this ends
        // and the last one is the latest.
        if (!tl.times.empty() && time < tl.times.back()) {
            fail(kat + " is earlier than the key before it");
        }
        tl.times.push_back(time);
        perKey(key, kat);
    }
    if (!tl.times.empty()) {
        duration = std::max(duration, tl.times.back());
    }
}

void Reader::keep(Timeline& tl, std::vector<Timeline>& timelines) {
    // Since timelines are stored through here alone, each one in an animation has at least one
    // key. The timeline is moved from, so the caller must be done with it.
    if (!tl.times.empty()) {
        timelines.push_back(std::move(tl));
    }
}

// Reads keys that can be joined by curves, in three steps: times and values of all keys with
// bezier curves set aside, then the angles of older files, then the curves. Curves come last
// because each needs the key after it, and in older files also the values as adjusted in the
// second step. The caller must have set the timeline's kind and channels, which size the arrays
// and decide how a curve is read.
template <class Values>
void Reader::readCurves(const Json& keys, Timeline& tl, const std::string& where, float& duration,
                        const Values& values) {
    if (!keys.isArray()) {
        fail(where + " must be an array of keys, not " + typeName(keys));
    }
    const std::size_t n = keys.size();
    const int ch = tl.channels;
    tl.times.reserve(n);
    tl.values.resize(n * static_cast<std::size_t>(ch));
    // Each key starts out as linear and without a bezier, which -1 marks, so a key with no "curve"
    // member needs no more work.
    tl.curves.assign(n, CurveType::Linear);
    tl.bezierStart.assign(n, -1);
    std::vector<Bezier>& beziers = m_beziers;
    beziers.clear();
    // Not cleared between keys, so `values` has to write every channel of the timeline each time;
    // one left out would carry over from the key before.
    float v[Timeline::maxChannels];
    std::size_t i = 0;
    for (const Json key : keys) {
        const std::size_t index = i++;
        // Built only for an error message: most files have thousands of keys.
        auto at = [&] { return where + " key " + std::to_string(index); };
        requireObject(key, where);
        const float time = number(key, "time", 0.0f, where);
        if (!tl.times.empty() && time < tl.times.back()) {
            fail(at() + " is earlier than the key before it");
        }
        tl.times.push_back(time);
        // Called once per key, in file order. The ik and deform readers rely on that, because they
        // append to further lists of the timeline or count keys in this call.
        values(key, v);
        for (int c = 0; c < ch; ++c) {
            // Values lie key after key, with the channels of a key side by side: in a timeline of
            // two channels, the second channel of key 3 is at 3 * 2 + 1 = 7.
            tl.values[index * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)] = v[c];
        }
        const Json curve = key["curve"];
        if (curve.isMissing()) {
            continue;
        }
        if (curve.isString()) {
            const std::string_view kind = curve.asString();
            if (kind == "stepped") {
                tl.curves[index] = CurveType::Stepped;
            } else if (kind != "linear") {
                fail(at() + " has unknown curve " + inQuotes(kind));
            }
            continue;
        }
        Bezier bezier{index, {}};
        std::size_t count = 0;
        if (curve.isArray()) {
            count = curve.size();
            std::size_t k = 0;
            for (const Json x : curve) {
                if (!x.isNumber()) {
                    fail(at() + ": \"curve\" must hold numbers");
                }
                // Numbers beyond the room in `c` are dropped, but `count` already holds the full
                // size, so the comparison below refuses such a curve with the right number in its
                // text.
                if (k < bezier.c.size()) {
                    bezier.c[k++] = static_cast<float>(x.asNumber());
                }
            }
        } else if (curve.isNumber()) {
            // Older exports: the first control value here, the other three beside it.
            count = 4;
            bezier.c[0] = static_cast<float>(curve.asNumber());
            // A control value that is left out gets its default, so "curve": 0.25 on its own gives
            // 0.25, 0, 1, 1.
            bezier.c[1] = number(key, "c2", 0.0f, where);
            bezier.c[2] = number(key, "c3", 1.0f, where);
            bezier.c[3] = number(key, "c4", 1.0f, where);
        } else {
            fail(at() + ": \"curve\" must be \"stepped\" or an array");
        }
        const bool normalised = m_major < 4;
        // Before version 4 a curve is four fractions that all channels share. From 4 on it is four
        // values for each channel, so a translate key with two channels needs 8 and a colour key
        // with four needs 16.
        const std::size_t expected = normalised ? 4 : static_cast<std::size_t>(4 * ch);
        if (count != expected) {
            fail(at() + ": \"curve\" has " + std::to_string(count) + " values, not " +
                 std::to_string(expected));
        }
        beziers.push_back(bezier);
    }
    if (tl.kind == TimelineKind::Rotate && m_major < 4) {
        // Older exports turn the short way between keys.
        for (std::size_t i = 1; i < n; ++i) {
            // A rotate timeline has one channel, so value i belongs to key i. Each angle is
            // compared with the one before it as already adjusted: 170 followed by -170 differs by
            // -340, so the second becomes 190 and the bone turns by 20. A difference of exactly
            // 180 is left alone.
            float& cur = tl.values[i];
            while (cur - tl.values[i - 1] > 180.0f) {
                cur -= 360.0f;
            }
            while (cur - tl.values[i - 1] < -180.0f) {
                cur += 360.0f;
            }
        }
    }
    tl.samples.reserve(beziers.size() * static_cast<std::size_t>(ch) * Timeline::bezierSamples * 2);
    for (const Bezier& bezier : beziers) {
        const std::size_t frame = bezier.frame;
        const auto& c = bezier.c;
        if (frame + 1 >= n) {
            continue;  // the last key's curve leads nowhere
        }
        std::array<float, 4 * Timeline::maxChannels> controls{};
        const float t0 = tl.times[frame], t1 = tl.times[frame + 1];
        for (int k = 0; k < ch; ++k) {
            const std::size_t o = static_cast<std::size_t>(4 * k);
            if (m_major < 4) {
                const float v0 =
                    tl.values[frame * static_cast<std::size_t>(ch) + static_cast<std::size_t>(k)];
                const float v1 =
                    tl.values[(frame + 1) * static_cast<std::size_t>(ch) + static_cast<std::size_t>(k)];
                // Older fractions are stretched over the time and the value between the two keys.
                // Between keys at times 1 and 3 with values 10 and 20, the fractions 0.25 and 0.5
                // give a control point at time 1.5 and value 15. The same four fractions are
                // applied to every channel.
                controls[o] = t0 + c[0] * (t1 - t0);
                controls[o + 1] = v0 + c[1] * (v1 - v0);
                controls[o + 2] = t0 + c[2] * (t1 - t0);
                controls[o + 3] = v0 + c[3] * (v1 - v0);
            } else {
                std::copy_n(c.begin() + static_cast<long>(o), 4, controls.begin() + static_cast<long>(o));
                // The value of a deform timeline is the number of the key, set in readDeform, so
                // from key 2 to key 3 it runs from 2 to 3. A control value of 0.4 on key 2
                // therefore has to become 2.4; the control times need no change.
                if (tl.kind == TimelineKind::Deform) {
                    // Deform curves give their values as the fraction of the way to the next key.
                    controls[o + 1] += static_cast<float>(frame);
                    controls[o + 3] += static_cast<float>(frame);
                }
            }
        }
        tl.setBezier(static_cast<int>(frame), controls.data());
    }
    if (!tl.times.empty()) {
        duration = std::max(duration, tl.times.back());
    }
}

void Reader::readBoneTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                               std::vector<Timeline>& timelines, float& duration) {
    const std::optional<Json> bones = objectMember(map, "bones", at);
    if (!bones) {
        return;
    }
    for (const Json kinds : *bones) {
        const std::string_view boneName = kinds.key();
        const int bone = data.findBoneIndex(boneName);
        if (bone < 0) {
            fail(at + " keys unknown bone " + inQuotes(boneName));
        }
        const std::string bat = at + ", bone " + inQuotes(boneName);
        requireObject(kinds, bat);
        for (const Json keys : kinds) {
            const std::string_view kind = keys.key();
            Timeline tl;
            tl.target = bone;
            const std::string where = bat + ", " + std::string(kind);
            // Handled apart from the table below because its keys hold a mode and not numbers, and
            // so have no curves.
            if (kind == "inherit") {
                tl.kind = TimelineKind::Inherit;
                readKeys(keys, tl, where, duration, [&](const Json& key, const std::string& kat) {
                    tl.modes.push_back(
                        static_cast<std::uint8_t>(transformMode(text(key, "inherit", "normal", kat), kat)));
                });
                keep(tl, timelines);
                continue;
            }
            // How the keys of one kind are read: the number of channels, the value a missing
            // member gets and whether the skeleton scale applies. Kinds that scale a bone default
            // to 1, the others to 0, so that a missing member changes nothing, and only
            // translations are lengths.
            struct Shape {
                const char* name;
                TimelineKind kind;
                int channels;
                float def;
                bool scaled;
            };
            static const Shape shapes[] = {
                {"rotate", TimelineKind::Rotate, 1, 0.0f, false},
                {"translate", TimelineKind::Translate, 2, 0.0f, true},
                {"translatex", TimelineKind::TranslateX, 1, 0.0f, true},
                {"translatey", TimelineKind::TranslateY, 1, 0.0f, true},
                {"scale", TimelineKind::Scale, 2, 1.0f, false},
                {"scalex", TimelineKind::ScaleX, 1, 1.0f, false},
                {"scaley", TimelineKind::ScaleY, 1, 1.0f, false},
                {"shear", TimelineKind::Shear, 2, 0.0f, false},
                {"shearx", TimelineKind::ShearX, 1, 0.0f, false},
                {"sheary", TimelineKind::ShearY, 1, 0.0f, false},
            };
            const Shape* shape = nullptr;
            for (const Shape& s : shapes) {
                if (kind == s.name) {
                    shape = &s;
                }
            }
            // Their times still count towards the duration, so skipping them does not make the
            // animation shorter than its keys.
            if (shape == nullptr) {
                // Kinds of key this reader does not know are read past.
                duration = std::max(duration, latestTime(keys));
                continue;
            }
            tl.kind = shape->kind;
            tl.channels = shape->channels;
            const float factor = shape->scaled ? m_scale : 1.0f;
            const float def = shape->def;
            // Kinds with two channels name their members "x" and "y", those with one use "value".
            // Rotation has a branch of its own for the older name of its member.
            if (shape->channels == 2) {
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    v[0] = number(key, "x", def, where) * factor;
                    v[1] = number(key, "y", def, where) * factor;
                });
            } else if (shape->kind == TimelineKind::Rotate) {
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    // "angle" is read only when "value" is missing, so a file that has both uses
                    // "value".
                    const Json value = key["value"];
                    v[0] = !value.isMissing() ? numberValue(value, "value", 0.0f, where)
                                              : number(key, "angle", 0.0f, where);
                });
            } else {
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    v[0] = number(key, "value", def, where) * factor;
                });
            }
            keep(tl, timelines);
        }
    }
}

void Reader::readSlotTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                               std::vector<Timeline>& timelines, float& duration) {
    const std::optional<Json> slots = objectMember(map, "slots", at);
    if (!slots) {
        return;
    }
    for (const Json kinds : *slots) {
        const std::string_view slotName = kinds.key();
        const int slot = data.findSlotIndex(slotName);
        if (slot < 0) {
            fail(at + " keys unknown slot " + inQuotes(slotName));
        }
        const std::string sat = at + ", slot " + inQuotes(slotName);
        requireObject(kinds, sat);
        for (const Json keys : kinds) {
            const std::string_view kind = keys.key();
            const std::string where = sat + ", " + std::string(kind);
            Timeline tl;
            tl.target = slot;
            if (kind == "attachment") {
                tl.kind = TimelineKind::Attachment;
                // Attachments are looked up once here, in the default skin, and the name is stored
                // beside the result. An empty name, a skeleton without a default skin or a name
                // that skin lacks leaves a null pointer, and the stored name still says what the
                // key asked for.
                const Skin* skin = data.defaultSkin();
                readKeys(keys, tl, where, duration, [&](const Json& key, const std::string& kat) {
                    std::string name = text(key, "name", "", kat);
                    tl.attachments.push_back(name.empty() || skin == nullptr ? nullptr
                                                                             : skin->find(slot, name));
                    // The name is moved away last, because the lookup above still needs it.
                    tl.attachmentNames.push_back(std::move(name));
                });
            } else if (kind == "rgba2" || kind == "rgb2" || kind == "twoColor") {
                // The older "twoColor" is read as the kind with alpha. It has 7 channels, light
                // red, green, blue and alpha and then the dark colour without alpha; "rgb2" drops
                // the light alpha and has 6.
                const bool alpha = kind != "rgb2";
                tl.kind = alpha ? TimelineKind::Rgba2 : TimelineKind::Rgb2;
                tl.channels = alpha ? 7 : 6;
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    const Color light = parseColor(requiredText(key, "light", where), where);
                    const Color dark = parseColor(requiredText(key, "dark", where), where);
                    const float values[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
                    // k falls behind c when the alpha at place 3 is left out, so that the channels
                    // stay close together: dark red goes to v[4] with alpha and to v[3] without.
                    for (int c = 0, k = 0; c < 7; ++c) {
                        if (alpha || c != 3) {
                            v[k++] = values[c];
                        }
                    }
                });
            } else if (kind == "rgba" || kind == "color" || kind == "rgb") {
                const bool alpha = kind != "rgb";
                tl.kind = alpha ? TimelineKind::Rgba : TimelineKind::Rgb;
                tl.channels = alpha ? 4 : 3;
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    const Color c = parseColor(requiredText(key, "color", where), where);
                    // All four are written for "rgb" too. The array has room for the largest
                    // timeline, and readCurves copies only the first three of them there.
                    v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                });
            } else if (kind == "alpha") {
                tl.kind = TimelineKind::Alpha;
                readCurves(keys, tl, where, duration,
                           [&](const Json& key, float* v) { v[0] = number(key, "value", 1.0f, where); });
            } else {
                // As with bones, keys of an unknown kind are skipped but their times still count.
                duration = std::max(duration, latestTime(keys));
                continue;
            }
            keep(tl, timelines);
        }
    }
}

void Reader::readConstraintTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                                     std::vector<Timeline>& timelines, float& duration) {
    // Each section maps constraint names to their keys (paths and physics: to their kinds of keys).
    auto forEach = [&](const char* section, ConstraintType type, auto&& read) {
        const std::optional<Json> list = objectMember(map, section, at);
        if (!list) {
            return;
        }
        for (const Json keys : *list) {
            const std::string_view name = keys.key();
            const std::string where = at + ", " + section + " constraint " + inQuotes(name);
            // Physics keys under the empty name are for every physics constraint.
            const int index =
                type == ConstraintType::Physics && name.empty() ? -1 : data.findConstraint(type, name);
            // A negative index is let through in one case only, physics keys under the empty name,
            // where -1 as the target stands for all physics constraints. Any other negative index
            // is a name that does not exist.
            if (index < 0 && !(type == ConstraintType::Physics && name.empty())) {
                fail(at + " keys unknown " + section + " constraint " + inQuotes(name));
            }
            read(keys, index, where);
        }
    };
    forEach("ik", ConstraintType::Ik, [&](const Json& keys, int index, const std::string& where) {
        Timeline tl;
        tl.kind = TimelineKind::Ik;
        tl.target = index;
        tl.channels = 2;
        readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
            v[0] = number(key, "mix", 1.0f, where);
            v[1] = number(key, "softness", 0.0f, where) * m_scale;
            const Json bend = key["bendPositive"];
            // Packs the three switches of a key into one byte and adds one byte per key, so modes
            // match the times by position. A missing "bendPositive" counts as true, as it does in
            // the constraint's setup.
            tl.modes.push_back(static_cast<std::uint8_t>(
                (bend.isMissing() || bend.asBool() ? IkBendPositive : 0) |
                (key["compress"].asBool() ? IkCompress : 0) | (key["stretch"].asBool() ? IkStretch : 0)));
        });
        keep(tl, timelines);
    });
    forEach("transform", ConstraintType::Transform,
            [&](const Json& keys, int index, const std::string& where) {
                Timeline tl;
                tl.kind = TimelineKind::Transform;
                tl.target = index;
                tl.channels = 6;
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    v[0] = number(key, "mixRotate", number(key, "rotateMix", 1.0f, where), where);
                    v[1] = number(key, "mixX", number(key, "translateMix", 1.0f, where), where);
                    // v[1] must be written before this, as it is the fallback, and v[3] likewise
                    // serves the line for mixScaleY. The older names are accepted as in
                    // readConstraints, so keys and setup follow the same rules.
                    v[2] = number(key, "mixY", v[1], where);
                    v[3] = number(key, "mixScaleX", number(key, "scaleMix", 1.0f, where), where);
                    v[4] = number(key, "mixScaleY", v[3], where);
                    v[5] = number(key, "mixShearY", number(key, "shearMix", 1.0f, where), where);
                });
                keep(tl, timelines);
            });
    forEach("path", ConstraintType::Path, [&](const Json& kinds, int index, const std::string& pat) {
        requireObject(kinds, pat);
        // The index cannot be negative here, because only physics constraints may go without a
        // name. The constraint is needed for its modes, which decide whether position and spacing
        // keys are scaled, exactly as its setup values were.
        const PathConstraintData& c = data.pathConstraints()[static_cast<std::size_t>(index)];
        for (const Json keys : kinds) {
            const std::string_view kind = keys.key();
            const std::string where = pat + ", " + std::string(kind);
            Timeline tl;
            tl.target = index;
            if (kind == "position" || kind == "spacing") {
                const bool position = kind == "position";
                tl.kind = position ? TimelineKind::PathPosition : TimelineKind::PathSpacing;
                const float factor = position ? positionScale(c) : spacingScale(c);
                const char* older = position ? "position" : "spacing";
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    // "value" wins, and the older member, which has the same name as the kind of
                    // key, is used when it is missing.
                    v[0] = number(key, "value", number(key, older, 0.0f, where), where) * factor;
                });
            } else if (kind == "mix") {
                tl.kind = TimelineKind::PathMix;
                tl.channels = 3;
                readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                    v[0] = number(key, "mixRotate", number(key, "rotateMix", 1.0f, where), where);
                    v[1] = number(key, "mixX", number(key, "translateMix", 1.0f, where), where);
                    v[2] = number(key, "mixY", v[1], where);
                });
            } else {
                duration = std::max(duration, latestTime(keys));
                continue;
            }
            keep(tl, timelines);
        }
    });
    forEach("physics", ConstraintType::Physics, [&](const Json& kinds, int index, const std::string& pat) {
        requireObject(kinds, pat);
        static constexpr std::pair<std::string_view, TimelineKind> physicsKinds[] = {
            {"inertia", TimelineKind::PhysicsInertia}, {"strength", TimelineKind::PhysicsStrength},
            {"damping", TimelineKind::PhysicsDamping}, {"mass", TimelineKind::PhysicsMass},
            {"wind", TimelineKind::PhysicsWind},       {"gravity", TimelineKind::PhysicsGravity},
            {"mix", TimelineKind::PhysicsMix},         {"reset", TimelineKind::PhysicsReset},
        };
        for (const Json keys : kinds) {
            const std::string where = pat + ", " + std::string(keys.key());
            Timeline tl;
            tl.target = index;
            const auto* known = std::find_if(std::begin(physicsKinds), std::end(physicsKinds),
                                             [&](const auto& entry) { return entry.first == keys.key(); });
            if (known == std::end(physicsKinds)) {
                duration = std::max(duration, latestTime(keys));
                continue;
            }
            tl.kind = known->second;
            // A reset key is only a moment in time, so there is nothing to read besides the time
            // that readKeys stores.
            if (tl.kind == TimelineKind::PhysicsReset) {
                readKeys(keys, tl, where, duration, [](const Json&, const std::string&) {});
            } else {
                readCurves(keys, tl, where, duration,
                           [&](const Json& key, float* v) { v[0] = number(key, "value", 0.0f, where); });
            }
            keep(tl, timelines);
        }
    });
}

void Reader::readDeform(const Json& keys, const Attachment& att, int slot, const std::string& where,
                        std::vector<Timeline>& timelines, float& duration) {
    // Checked before the keys, since the size of each key's block of offsets comes from the
    // attachment's vertices.
    if (!att.hasVertices()) {
        fail(where + ": deform keys need an attachment with vertices");
    }
    Timeline tl;
    tl.kind = TimelineKind::Deform;
    tl.target = slot;
    tl.attachment = &att;
    tl.offsetsPerFrame = att.deformSize();
    float frame = 0.0f;
    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
        // The value is the number of the key, and the offsets are kept separately. A curve on this
        // timeline therefore shapes the way from one key's offsets to the next, and one value
        // drives all vertices.
        v[0] = frame++;
        const std::size_t start = tl.offsets.size();
        // Every key gets a full block of zeros first, so the block of key i starts at i *
        // offsetsPerFrame whatever the file leaves out. A key without "vertices" keeps its zeros,
        // which means no deformation.
        tl.offsets.resize(start + tl.offsetsPerFrame, 0.0f);
        const std::optional<Json> vertices = arrayMember(key, "vertices", where);
        if (!vertices) {
            return;
        }
        const float offsetValue = number(key, "offset", 0.0f, where);
        const int offset = whole(offsetValue, 0, static_cast<int>(tl.offsetsPerFrame), where);
        // The file leaves out unchanged numbers at either end of a block. With 12 numbers per key,
        // an offset of 4 and 6 numbers fill places 4 to 9, while an offset of 4 with 10 numbers
        // would need 14 and is refused before anything is written past the block.
        if (static_cast<std::size_t>(offset) + vertices->size() > tl.offsetsPerFrame) {
            fail(where + ": deform vertices do not fit the attachment");
        }
        std::size_t i = start + static_cast<std::size_t>(offset);
        for (const Json x : *vertices) {
            if (!x.isNumber()) {
                fail(where + ": deform vertices must be numbers");
            }
            // Deform numbers are distances in skeleton units, so they are scaled like the vertices
            // they are added to.
            tl.offsets[i++] = static_cast<float>(x.asNumber()) * m_scale;
        }
    });
    keep(tl, timelines);
}

void Reader::readSequenceKeys(const Json& keys, const Attachment& att, int slot, const std::string& where,
                              std::vector<Timeline>& timelines, float& duration) {
    if (att.type != AttachmentType::Region && att.type != AttachmentType::Mesh) {
        fail(where + ": sequence keys need a region or a mesh");
    }
    static constexpr std::pair<std::string_view, SequenceMode> modes[] = {
        {"hold", SequenceMode::Hold},
        {"once", SequenceMode::Once},
        {"loop", SequenceMode::Loop},
        {"pingpong", SequenceMode::Pingpong},
        {"onceReverse", SequenceMode::OnceReverse},
        {"loopReverse", SequenceMode::LoopReverse},
        {"pingpongReverse", SequenceMode::PingpongReverse},
    };
    Timeline tl;
    tl.kind = TimelineKind::Sequence;
    tl.target = slot;
    tl.attachment = &att;
    tl.channels = 2;
    readKeys(keys, tl, where, duration, [&](const Json& key, const std::string& kat) {
        tl.modes.push_back(static_cast<std::uint8_t>(
            byName(modes, text(key, "mode", "hold", kat), kat + " has unknown mode ")));
        tl.values.push_back(number(key, "index", 0.0f, kat));
        tl.values.push_back(number(key, "delay", 0.0f, kat));
    });
    // readKeys does not fill these, so they are given one entry per key here. Stepped keeps a
    // key's index and delay as they are until the next key, as blending them would make no sense.
    tl.curves.assign(tl.times.size(), CurveType::Stepped);
    tl.bezierStart.assign(tl.times.size(), -1);
    keep(tl, timelines);
}

void Reader::readAttachmentTimelines(const Json& map, const std::string& at, const SkeletonData& data,
                                     std::vector<Timeline>& timelines, float& duration) {
    // Current exports: "attachments" > skin > slot > attachment > {"deform": keys, "sequence": keys}; older
    // ones: "deform" > skin > slot > attachment > keys.
    for (const char* section : {"attachments", "deform"}) {
        // The first letter is enough to tell the two section names apart. The sections are looked
        // for one after the other, so a file that has both gets the keys of both.
        const bool current = section[0] == 'a';
        const std::optional<Json> skins = objectMember(map, section, at);
        if (!skins) {
            continue;
        }
        for (const Json slots : *skins) {
            const std::string_view skinName = slots.key();
            const Skin* skin = data.findSkin(skinName);
            if (skin == nullptr) {
                fail(at + " keys attachments of unknown skin " + inQuotes(skinName));
            }
            requireObject(slots, at + ", skin " + inQuotes(skinName));
            for (const Json attachments : slots) {
                const int slot = data.findSlotIndex(attachments.key());
                const std::string sat = at + ", slot " + inQuotes(attachments.key());
                if (slot < 0) {
                    fail(at + " keys attachments of unknown slot " + inQuotes(attachments.key()));
                }
                requireObject(attachments, sat);
                for (const Json entry : attachments) {
                    const std::string where = sat + ", attachment " + inQuotes(entry.key());
                    const Attachment* att = skin->find(slot, entry.key());
                    if (att == nullptr) {
                        fail(where + " is not an attachment of that slot in that skin");
                    }
                    // In the older section the entry is the array of deform keys itself, without
                    // the level that names the kind of key.
                    if (!current) {
                        readDeform(entry, *att, slot, where, timelines, duration);
                        continue;
                    }
                    requireObject(entry, where);
                    for (const Json keys : entry) {
                        if (keys.key() == "deform") {
                            readDeform(keys, *att, slot, where + ", deform", timelines, duration);
                        } else if (keys.key() == "sequence") {
                            readSequenceKeys(keys, *att, slot, where + ", sequence", timelines, duration);
                        } else {
                            duration = std::max(duration, latestTime(keys));
                        }
                    }
                }
            }
        }
    }
}

void Reader::readDrawOrder(const Json& keys, const std::string& at, const SkeletonData& data,
                           std::vector<Timeline>& timelines, float& duration) {
    Timeline tl;
    tl.kind = TimelineKind::DrawOrder;
    const int slotCount = static_cast<int>(data.slots().size());
    readKeys(keys, tl, at + ", draw order", duration, [&](const Json& key, const std::string& kat) {
        std::vector<int> drawOrder;
        // The file lists only the slots that move, each with the number of places it moves by.
        // `drawOrder` is indexed by place and holds slots, with -1 for a place still free;
        // `unchanged` collects the slots that are not listed.
        if (const std::optional<Json> offsets = arrayMember(key, "offsets", kat)) {
            drawOrder.assign(static_cast<std::size_t>(slotCount), -1);
            std::vector<int> unchanged;
            int original = 0;
            for (const Json& off : *offsets) {
                requireObject(off, kat);
                const std::string slotName = requiredText(off, "slot", kat);
                const int slot = data.findSlotIndex(slotName);
                if (slot < 0) {
                    fail(kat + " names unknown slot " + inQuotes(slotName));
                }
                // `original` is the first slot not dealt with yet, so this refuses a list that
                // goes backwards and also a slot that is listed twice.
                if (slot < original) {
                    fail(kat + ": offsets are not in slot order");
                }
                // The slots passed over on the way to the listed one have no offset, so they wait
                // in `unchanged`, in setup order.
                while (original != slot) {
                    unchanged.push_back(original++);
                }
                const int target =
                    original + whole(number(off, "offset", 0.0f, kat), -slotCount, slotCount, kat);
                // A place outside the list or one that another slot has already claimed cannot be
                // filled, so the key is refused.
                if (target < 0 || target >= slotCount || drawOrder[static_cast<std::size_t>(target)] != -1) {
                    fail(kat + ": offset of slot " + inQuotes(slotName) + " is out of range");
                }
                drawOrder[static_cast<std::size_t>(target)] = original++;
            }
            // The slots after the last one listed do not move either.
            while (original < slotCount) {
                unchanged.push_back(original++);
            }
            // Free places are filled from the back with the last unchanged slot first, which keeps
            // those slots in their setup order. With four slots and slot 0 moved by 2, place 2
            // holds 0 and 1, 2, 3 are unchanged; the result is 1, 2, 0, 3.
            for (int k = slotCount - 1; k >= 0; --k) {
                if (drawOrder[static_cast<std::size_t>(k)] == -1) {
                    if (unchanged.empty()) {
                        fail(kat + ": offsets do not add up");
                    }
                    drawOrder[static_cast<std::size_t>(k)] = unchanged.back();
                    unchanged.pop_back();
                }
            }
        }
        // A key without "offsets" stores an empty order, so that orders still match the times by
        // position.
        tl.orders.push_back(std::move(drawOrder));
    });
    keep(tl, timelines);
}

void Reader::readEventKeys(const Json& keys, const std::string& at, const SkeletonData& data,
                           std::vector<Timeline>& timelines, float& duration) {
    Timeline tl;
    tl.kind = TimelineKind::Event;
    readKeys(keys, tl, at + ", events", duration, [&](const Json& key, const std::string& kat) {
        const std::string name = requiredText(key, "name", kat);
        const int event = positionOf(data.events(), name, kat + " fires unknown event ");
        // Supplies whatever the key leaves out: if the event has a volume of 0.8 and the key names
        // none, the key is stored with 0.8. The stored key is thus complete in itself.
        const EventData& e = data.events()[static_cast<std::size_t>(event)];
        tl.events.push_back({event, static_cast<int>(number(key, "int", static_cast<float>(e.intValue), kat)),
                             number(key, "float", e.floatValue, kat), text(key, "string", e.stringValue, kat),
                             number(key, "volume", e.volume, kat), number(key, "balance", e.balance, kat)});
    });
    keep(tl, timelines);
}

// Each section appends to one list of timelines and raises one duration, both handed on by
// reference, so the duration ends as the latest key time of any section. The animation is built
// last, when that value is final.
Animation Reader::readAnimation(const std::string& name, const Json& map, const SkeletonData& data) {
    const std::string at = "animation " + inQuotes(name);
    std::vector<Timeline> timelines;
    float duration = 0.0f;
    readBoneTimelines(map, at, data, timelines, duration);
    readSlotTimelines(map, at, data, timelines, duration);
    readConstraintTimelines(map, at, data, timelines, duration);
    readAttachmentTimelines(map, at, data, timelines, duration);
    std::optional<Json> order = arrayMember(map, "drawOrder", at);
    // The spelling without a capital is tried only when the first is missing, so at most one of
    // the two lists is read.
    if (!order) {
        order = arrayMember(map, "draworder", at);
    }
    if (order) {
        readDrawOrder(*order, at, data, timelines, duration);
    }
    if (const std::optional<Json> events = arrayMember(map, "events", at)) {
        readEventKeys(*events, at, data, timelines, duration);
    }
    return Animation(name, duration, std::move(timelines));
}

}  // namespace

// Checks the atlas, parses the text and runs the reader's two passes. Every failure ends in a
// result without data and with a text: a missing atlas, bad JSON, a ReadError or a library
// exception. The data is local until the last line, so dropping it cleans up whatever was read.
ReadResult<SkeletonData> SkeletonJson::read(std::string_view json, std::shared_ptr<const Atlas> atlas,
                                            float scale) {
    if (atlas == nullptr) {
        return {nullptr, "no atlas to read the skeleton with"};
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        const JsonTree tree(json);
        if (!tree.error().empty()) {
            return {nullptr, "not valid JSON: " + tree.error()};
        }
        const Json root = tree.root();
        // The references are matched to the members of Parts by position, so a change of order
        // there has to be made here too.
        Reader reader(
            *atlas, scale,
            {data->m_bones, data->m_slots, data->m_ik, data->m_transform, data->m_path, data->m_physics,
             data->m_constraintOrder, data->m_skins, data->m_events, data->m_version});
        reader.readStructure(root);
        // The data goes in twice, as const to look names up in and through its list of animations
        // to be filled. This works because the structure is complete after the call above.
        reader.readAnimations(root, *data, data->m_animations);
    } catch (const ReadError& e) {
        return {nullptr, e.text};
    } catch (const std::exception& e) {
        // Catches what the library throws, such as a failed allocation, so that these too reach
        // the caller as an error text.
        return {nullptr, std::string("cannot read the skeleton: ") + e.what()};
    }
    // Attachments point straight at the atlas's regions, so the data has to share ownership of it.
    // This comes last because the reader works through `atlas` until here, and the move leaves
    // that pointer empty.
    data->m_atlas = std::move(atlas);
    return {std::move(data), {}};
}

}  // namespace skeleton
