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

struct ReadError {
    std::string text;
};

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
    if (!std::isfinite(n) || std::fabs(n) > 3.0e38) {
        fail(where + ": " + inQuotes(key) + " is out of range");
    }
    return static_cast<float>(n);
}

float number(const Json& obj, std::string_view key, float def, const std::string& where) {
    return numberValue(obj[key], key, def, where);
}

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

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "rrggbbaa" or "rrggbb"; the missing alpha is 1.
Color parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8 && hex.size() != 6) {
        fail(where + ": colour " + inQuotes(hex) + " is not rrggbbaa");
    }
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            fail(where + ": colour " + inQuotes(hex) + " is not hexadecimal");
        }
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// A whole number within [low, high], checked before it is converted.
int whole(float value, int low, int high, const std::string& where) {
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
    return item->index;
}

// Starts the next bone or slot: its "name", which no earlier one may share, and its index. Returns how
// error texts name it.
template <class T>
std::string readNamed(const Json& map, const std::vector<T>& earlier, const char* kind, T& item) {
    const std::string where = std::string(kind) + " " + std::to_string(earlier.size());
    requireObject(map, where);
    item.name = requiredText(map, "name", where);
    const std::string at = std::string(kind) + " " + inQuotes(item.name);
    if (findByName(earlier, item.name) != nullptr) {
        fail(at + " appears twice");
    }
    item.index = static_cast<int>(earlier.size());
    return at;
}

Color colorMember(const Json& obj, std::string_view key, const std::string& where) {
    const std::string hex = text(obj, key, "", where);
    return hex.empty() ? Color{} : parseColor(hex, where);
}

// Latest key time anywhere below j, for the sections that are read past.
float latestTime(const Json& j) {
    float latest = 0.0f;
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

// A bezier key as read: its frame and control values, at most four channels of four.
struct Bezier {
    std::size_t frame;
    std::array<float, 16> c;
};

struct LinkedMesh {
    Attachment* mesh;
    int slot;
    std::string parent;
    std::string skin;
    std::string where;
};

class Reader {
public:
    Reader(const Atlas& atlas, float scale) : m_atlas(atlas), m_scale(scale) {}

    /// Bones, slots and skins, and the editor version.
    void readStructure(const Json& root, std::vector<BoneData>& bones, std::vector<SlotData>& slots,
                       std::vector<std::unique_ptr<Skin>>& skins, std::string& version);
    /// IK constraints; other constraint kinds are read past.
    void readIk(const Json& root, const std::vector<BoneData>& bones, std::vector<IkConstraintData>& ik);
    /// Animations, resolving names against the structure already read.
    void readAnimations(const Json& root, const SkeletonData& data, std::vector<Animation>& animations);

private:
    void readBones(const Json& list, std::vector<BoneData>& bones);
    void readSlots(const Json& list, const std::vector<BoneData>& bones, std::vector<SlotData>& slots);
    void readSkin(const std::string& name, const Json& attachments, const std::vector<SlotData>& slots,
                  std::vector<std::unique_ptr<Skin>>& skins);
    std::unique_ptr<Attachment> readAttachment(const Json& map, const std::string& key, int slot,
                                               const std::string& where);
    const AtlasRegion& region(const std::string& path, const std::string& where) const;
    std::string regionName(const Json& map, const std::string& path, const std::string& where) const;
    void setMeshUVs(Attachment& mesh, const std::vector<float>& regionUVs) const;
    void resolveLinkedMeshes(const std::vector<std::unique_ptr<Skin>>& skins);
    Animation readAnimation(const std::string& name, const Json& map, const SkeletonData& data);
    void readDeforms(const Json& map, const std::string& at, const SkeletonData& data,
                     std::vector<Timeline>& timelines, float& duration);
    void readDeform(const Json& keys, const Attachment& mesh, int slot, const std::string& where,
                    std::vector<Timeline>& timelines, float& duration);
    /// `values(key, v)` writes the key's value for each channel into v.
    template <class Values>
    void readCurves(const Json& keys, Timeline& tl, const std::string& where, float& duration,
                    const Values& values);

    const Atlas& m_atlas;
    int m_boneCount = 0;
    float m_scale;
    int m_major = 4;
    std::vector<LinkedMesh> m_linked;
    // Reused by every timeline, so reading allocates for it once.
    std::vector<Bezier> m_beziers;
    std::unordered_map<const Attachment*, std::vector<float>> m_regionUVs;
};

void Reader::readStructure(const Json& root, std::vector<BoneData>& bones, std::vector<SlotData>& slots,
                           std::vector<std::unique_ptr<Skin>>& skins, std::string& version) {
    requireObject(root, "the skeleton file");
    if (const std::optional<Json> info = objectMember(root, "skeleton", "the skeleton file")) {
        version = text(*info, "spine", "", "skeleton");
        if (!version.empty() && version[0] >= '0' && version[0] <= '9') {
            m_major = std::atoi(version.c_str());
        }
    }
    const std::optional<Json> boneList = arrayMember(root, "bones", "the skeleton file");
    if (!boneList || boneList->size() == 0) {
        fail("the skeleton file has no bones");
    }
    readBones(*boneList, bones);
    m_boneCount = static_cast<int>(bones.size());
    if (const std::optional<Json> slotList = arrayMember(root, "slots", "the skeleton file")) {
        readSlots(*slotList, bones, slots);
    }

    const Json skinList = root["skins"];
    if (!skinList.isMissing()) {
        if (skinList.isArray()) {
            std::size_t i = 0;
            for (const Json skin : skinList) {
                const std::string where = "skin " + std::to_string(i++);
                requireObject(skin, where);
                const std::string name = requiredText(skin, "name", where);
                if (const std::optional<Json> atts =
                        objectMember(skin, "attachments", "skin " + inQuotes(name))) {
                    readSkin(name, *atts, slots, skins);
                } else {
                    skins.push_back(std::make_unique<Skin>(name));
                }
            }
        } else if (skinList.isObject()) {
            // Older exports: skins keyed by name.
            for (const Json atts : skinList) {
                const std::string name(atts.key());
                requireObject(atts, "skin " + inQuotes(name));
                readSkin(name, atts, slots, skins);
            }
        } else {
            fail(std::string("the skeleton file: \"skins\" must be an array, not ") + typeName(skinList));
        }
    }
    resolveLinkedMeshes(skins);
}

void Reader::readIk(const Json& root, const std::vector<BoneData>& bones, std::vector<IkConstraintData>& ik) {
    const std::optional<Json> list = arrayMember(root, "ik", "the skeleton file");
    if (!list) {
        return;
    }
    auto boneIndex = [&](std::string_view name, const std::string& where) {
        return indexOf(bones, name, where + " names unknown bone ");
    };
    for (const Json map : *list) {
        const std::string where = "ik constraint " + std::to_string(ik.size());
        requireObject(map, where);
        IkConstraintData c;
        c.name = requiredText(map, "name", where);
        const std::string at = "ik constraint " + inQuotes(c.name);
        c.order = whole(number(map, "order", 0.0f, at), 0, 1 << 20, at);
        const std::optional<Json> names = arrayMember(map, "bones", at);
        if (!names || names->size() == 0 || names->size() > 2) {
            fail(at + " must constrain one or two bones");
        }
        for (const Json name : *names) {
            if (!name.isString()) {
                fail(at + ": \"bones\" must hold names");
            }
            c.bones.push_back(boneIndex(name.asString(), at));
        }
        if (c.bones.size() == 2 && bones[static_cast<std::size_t>(c.bones[1])].parent != c.bones[0]) {
            fail(at + ": the second bone must be a child of the first");
        }
        c.target = boneIndex(requiredText(map, "target", at), at);
        c.mix = std::clamp(number(map, "mix", 1.0f, at), 0.0f, 1.0f);
        const Json bend = map["bendPositive"];
        c.bendPositive = bend.isMissing() ? true : bend.asBool();
        ik.push_back(std::move(c));
    }
    std::stable_sort(ik.begin(), ik.end(),
                     [](const IkConstraintData& a, const IkConstraintData& b) { return a.order < b.order; });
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

void Reader::readBones(const Json& list, std::vector<BoneData>& bones) {
    bones.reserve(list.size());
    for (const Json& map : list) {
        BoneData bone;
        const std::string at = readNamed(map, bones, "bone", bone);
        const std::string parent = text(map, "parent", "", at);
        if (!parent.empty()) {
            bone.parent = indexOf(bones, parent, at + " has unknown parent ");
        } else if (!bones.empty()) {
            fail(at + " has no parent; only the first bone may be the root");
        }
        bone.length = number(map, "length", 0.0f, at) * m_scale;
        bone.x = number(map, "x", 0.0f, at) * m_scale;
        bone.y = number(map, "y", 0.0f, at) * m_scale;
        bone.rotation = number(map, "rotation", 0.0f, at);
        bone.scaleX = number(map, "scaleX", 1.0f, at);
        bone.scaleY = number(map, "scaleY", 1.0f, at);
        bone.shearX = number(map, "shearX", 0.0f, at);
        bone.shearY = number(map, "shearY", 0.0f, at);
        static constexpr std::pair<std::string_view, TransformMode> modes[] = {
            {"normal", TransformMode::Normal},
            {"onlyTranslation", TransformMode::OnlyTranslation},
            {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
            {"noScale", TransformMode::NoScale},
            {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
        };
        const std::string mode = text(map, "transform", text(map, "inherit", "normal", at), at);
        bone.transform = byName(modes, mode, at + " has unknown transform mode ");
        bones.push_back(std::move(bone));
    }
}

void Reader::readSlots(const Json& list, const std::vector<BoneData>& bones, std::vector<SlotData>& slots) {
    slots.reserve(list.size());
    for (const Json& map : list) {
        SlotData slot;
        const std::string at = readNamed(map, slots, "slot", slot);
        slot.bone = indexOf(bones, requiredText(map, "bone", at), at + " has unknown bone ");
        slot.color = colorMember(map, "color", at);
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

void Reader::readSkin(const std::string& name, const Json& attachments, const std::vector<SlotData>& slots,
                      std::vector<std::unique_ptr<Skin>>& skins) {
    auto skin = std::make_unique<Skin>(name);
    for (const Json atts : attachments) {
        const std::string slotName(atts.key());
        const std::string at = "skin " + inQuotes(name) + ", slot " + inQuotes(slotName);
        const int slot = indexOf(slots, slotName, "skin " + inQuotes(name) + " names unknown slot ");
        requireObject(atts, at);
        for (const Json map : atts) {
            const std::string key(map.key());
            const std::string where = at + ", attachment " + inQuotes(key);
            requireObject(map, where);
            skin->add(slot, key, readAttachment(map, key, slot, where));
        }
    }
    skins.push_back(std::move(skin));
}

const AtlasRegion& Reader::region(const std::string& path, const std::string& where) const {
    const AtlasRegion* r = m_atlas.findRegion(path);
    if (r == nullptr) {
        fail(where + ": region " + inQuotes(path) + " is not in the atlas");
    }
    return *r;
}

std::string Reader::regionName(const Json& map, const std::string& path, const std::string& where) const {
    // A picture sequence names its regions by path and frame number; the setup frame is drawn.
    const std::optional<Json> sequence = objectMember(map, "sequence", where);
    if (!sequence) {
        return path;
    }
    const int start = whole(number(*sequence, "start", 1.0f, where), 0, 1 << 20, where);
    const int setup = whole(number(*sequence, "setup", 0.0f, where), 0, 1 << 20, where);
    const int digits = whole(number(*sequence, "digits", 0.0f, where), 0, 9, where);
    std::string frame = std::to_string(start + setup);
    if (static_cast<int>(frame.size()) < digits) {
        frame.insert(0, static_cast<std::size_t>(digits) - frame.size(), '0');
    }
    return path + frame;
}

void Reader::setMeshUVs(Attachment& mesh, const std::vector<float>& regionUVs) const {
    // Mesh coordinates cover the original picture; the atlas may have stripped its margins.
    const AtlasRegion& r = *mesh.region;
    const float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
    const float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
    const float w = static_cast<float>(std::max(r.width, 1));
    const float h = static_cast<float>(std::max(r.height, 1));
    const float top = oh - h - r.offsetY;
    mesh.uvs.resize(regionUVs.size());
    for (std::size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        const float s = (regionUVs[i] * ow - r.offsetX) / w;
        const float t = (regionUVs[i + 1] * oh - top) / h;
        r.pageUV(s, t, mesh.uvs[i], mesh.uvs[i + 1]);
    }
}

std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, const std::string& key, int slot,
                                                   const std::string& where) {
    auto att = std::make_unique<Attachment>();
    const std::string type = text(map, "type", "region", where);
    att->name = text(map, "name", key, where);
    att->path = text(map, "path", att->name, where);
    att->color = colorMember(map, "color", where);

    if (type == "region") {
        att->type = AttachmentType::Region;
        const AtlasRegion& r = region(regionName(map, att->path, where), where);
        att->region = &r;
        att->page = r.page;
        const float x = number(map, "x", 0.0f, where) * m_scale;
        const float y = number(map, "y", 0.0f, where) * m_scale;
        const float sx = number(map, "scaleX", 1.0f, where);
        const float sy = number(map, "scaleY", 1.0f, where);
        const float rotation = number(map, "rotation", 0.0f, where);
        const float width = number(map, "width", 32.0f, where) * m_scale;
        const float height = number(map, "height", 32.0f, where) * m_scale;
        const float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
        const float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
        const float rsx = ow > 0.0f ? width / ow * sx : 0.0f;
        const float rsy = oh > 0.0f ? height / oh * sy : 0.0f;
        const float x1 = -width / 2.0f * sx + r.offsetX * rsx;
        const float y1 = -height / 2.0f * sy + r.offsetY * rsy;
        const float x2 = x1 + static_cast<float>(r.width) * rsx;
        const float y2 = y1 + static_cast<float>(r.height) * rsy;
        const float rad = rotation * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
        att->vertices.resize(8);
        for (int i = 0; i < 4; ++i) {
            const float cx = corners[2 * i], cy = corners[2 * i + 1];
            att->vertices[2 * i] = cx * cs - cy * sn + x;
            att->vertices[2 * i + 1] = cx * sn + cy * cs + y;
        }
        att->uvs.resize(8);
        const float st[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            r.pageUV(st[2 * i], st[2 * i + 1], att->uvs[2 * i], att->uvs[2 * i + 1]);
        }
        att->triangles = {0, 1, 2, 2, 3, 0};
        att->vertexCount = 4;
        return att;
    }

    if (type == "mesh" || type == "linkedmesh") {
        att->type = AttachmentType::Mesh;
        const AtlasRegion& r = region(regionName(map, att->path, where), where);
        att->region = &r;
        att->page = r.page;
        if (type == "linkedmesh") {
            m_linked.push_back({att.get(), slot, requiredText(map, "parent", where),
                                text(map, "skin", "default", where), where});
            return att;
        }
        const std::optional<Json> uvList = arrayMember(map, "uvs", where);
        const std::optional<Json> triList = arrayMember(map, "triangles", where);
        const std::optional<Json> vertList = arrayMember(map, "vertices", where);
        if (!uvList || !triList || !vertList) {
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
        if (regionUVs.size() % 2 != 0 || regionUVs.size() < 6) {
            fail(where + ": \"uvs\" must hold x, y pairs for at least three vertices");
        }
        att->vertexCount = static_cast<int>(regionUVs.size() / 2);
        if (att->vertexCount > 65535) {
            fail(where + ": too many vertices");
        }
        if (triList->size() % 3 != 0 || triList->size() == 0) {
            fail(where + ": \"triangles\" must hold three indices per triangle");
        }
        att->triangles.reserve(triList->size());
        for (const Json& v : *triList) {
            if (!v.isInteger() || v.asNumber() < 0 || v.asNumber() >= att->vertexCount) {
                fail(where + ": \"triangles\" holds an index that is not a vertex");
            }
            att->triangles.push_back(static_cast<std::uint16_t>(v.asNumber()));
        }
        std::vector<float> raw;
        raw.reserve(vertList->size());
        for (const Json& v : *vertList) {
            if (!v.isNumber()) {
                fail(where + ": \"vertices\" must hold numbers");
            }
            raw.push_back(static_cast<float>(v.asNumber()));
        }
        if (raw.size() == regionUVs.size()) {
            att->vertices.resize(raw.size());
            for (std::size_t i = 0; i < raw.size(); ++i) {
                att->vertices[i] = raw[i] * m_scale;
            }
        } else {
            // Weighted: per vertex a bone count, then bone index, bind x, bind y, weight per bone.
            const int boneCount = m_boneCount;
            std::size_t i = 0;
            for (int v = 0; v < att->vertexCount; ++v) {
                if (i >= raw.size()) {
                    fail(where + ": weighted \"vertices\" end early");
                }
                const float countValue = raw[i++];
                const int n = countValue >= 1.0f && countValue <= 1024.0f ? static_cast<int>(countValue) : 0;
                if (countValue != static_cast<float>(n) || n < 1 ||
                    i + static_cast<std::size_t>(n) * 4 > raw.size()) {
                    fail(where + ": weighted \"vertices\" are malformed");
                }
                att->bones.push_back(n);
                for (int k = 0; k < n; ++k) {
                    const bool inRange = raw[i] >= 0.0f && raw[i] < static_cast<float>(boneCount);
                    const int bone = inRange ? static_cast<int>(raw[i]) : -1;
                    if (!inRange || raw[i] != static_cast<float>(bone)) {
                        fail(where + ": weighted \"vertices\" name a bone that does not exist");
                    }
                    att->bones.push_back(bone);
                    att->weights.push_back(raw[i + 1] * m_scale);
                    att->weights.push_back(raw[i + 2] * m_scale);
                    att->weights.push_back(raw[i + 3]);
                    i += 4;
                }
            }
            if (i != raw.size()) {
                fail(where + ": weighted \"vertices\" do not match the \"uvs\"");
            }
        }
        setMeshUVs(*att, regionUVs);
        m_regionUVs[att.get()] = std::move(regionUVs);
        return att;
    }

    if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping") {
        att->type = AttachmentType::Other;
        return att;
    }
    fail(where + " has unknown type " + inQuotes(type));
}

void Reader::resolveLinkedMeshes(const std::vector<std::unique_ptr<Skin>>& skins) {
    for (const LinkedMesh& link : m_linked) {
        const Skin* skin = nullptr;
        for (const auto& s : skins) {
            if (s->getName() == link.skin) {
                skin = s.get();
            }
        }
        if (skin == nullptr) {
            fail(link.where + ": linked mesh names unknown skin " + inQuotes(link.skin));
        }
        const Attachment* parent = skin->find(link.slot, link.parent);
        const auto uvs = m_regionUVs.find(parent);
        if (parent == nullptr || parent->type != AttachmentType::Mesh || uvs == m_regionUVs.end()) {
            fail(link.where + ": linked mesh names unknown parent mesh " + inQuotes(link.parent));
        }
        Attachment& mesh = *link.mesh;
        mesh.vertices = parent->vertices;
        mesh.bones = parent->bones;
        mesh.weights = parent->weights;
        mesh.triangles = parent->triangles;
        mesh.vertexCount = parent->vertexCount;
        setMeshUVs(mesh, uvs->second);
    }
}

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
    tl.curves.assign(n, CurveType::Linear);
    tl.bezierStart.assign(n, -1);
    std::vector<Bezier>& beziers = m_beziers;
    beziers.clear();
    float v[4];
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
        values(key, v);
        for (int c = 0; c < ch; ++c) {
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
                if (k < bezier.c.size()) {
                    bezier.c[k++] = static_cast<float>(x.asNumber());
                }
            }
        } else if (curve.isNumber()) {
            // Older exports: the first control value here, the other three beside it.
            count = 4;
            bezier.c[0] = static_cast<float>(curve.asNumber());
            bezier.c[1] = number(key, "c2", 0.0f, where);
            bezier.c[2] = number(key, "c3", 1.0f, where);
            bezier.c[3] = number(key, "c4", 1.0f, where);
        } else {
            fail(at() + ": \"curve\" must be \"stepped\" or an array");
        }
        const bool normalised = m_major < 4;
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
        std::array<float, 16> controls{};
        const float t0 = tl.times[frame], t1 = tl.times[frame + 1];
        for (int k = 0; k < ch; ++k) {
            const std::size_t o = static_cast<std::size_t>(4 * k);
            if (m_major < 4) {
                const float v0 =
                    tl.values[frame * static_cast<std::size_t>(ch) + static_cast<std::size_t>(k)];
                const float v1 =
                    tl.values[(frame + 1) * static_cast<std::size_t>(ch) + static_cast<std::size_t>(k)];
                controls[o] = t0 + c[0] * (t1 - t0);
                controls[o + 1] = v0 + c[1] * (v1 - v0);
                controls[o + 2] = t0 + c[2] * (t1 - t0);
                controls[o + 3] = v0 + c[3] * (v1 - v0);
            } else {
                std::copy_n(c.begin() + static_cast<long>(o), 4, controls.begin() + static_cast<long>(o));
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

void Reader::readDeforms(const Json& map, const std::string& at, const SkeletonData& data,
                         std::vector<Timeline>& timelines, float& duration) {
    // Current exports: "attachments" > skin > slot > attachment > {"deform": keys}; older ones:
    // "deform" > skin > slot > attachment > keys.
    for (const char* section : {"attachments", "deform"}) {
        const bool current = section[0] == 'a';
        const std::optional<Json> skins = objectMember(map, section, at);
        if (!skins) {
            continue;
        }
        for (const Json slots : *skins) {
            const std::string_view skinName = slots.key();
            const Skin* skin = nullptr;
            for (const auto& s : data.skins()) {
                if (s->getName() == skinName) {
                    skin = s.get();
                }
            }
            if (skin == nullptr) {
                fail(at + " deforms in unknown skin " + inQuotes(skinName));
            }
            requireObject(slots, at + ", skin " + inQuotes(skinName));
            for (const Json attachments : slots) {
                const int slot = data.findSlotIndex(attachments.key());
                const std::string sat = at + ", slot " + inQuotes(attachments.key());
                if (slot < 0) {
                    fail(at + " deforms unknown slot " + inQuotes(attachments.key()));
                }
                requireObject(attachments, sat);
                for (const Json entry : attachments) {
                    const std::string where = sat + ", attachment " + inQuotes(entry.key());
                    const Attachment* mesh = skin->find(slot, entry.key());
                    if (mesh == nullptr || mesh->type != AttachmentType::Mesh) {
                        fail(where + " is not a mesh of that slot");
                    }
                    if (!current) {
                        readDeform(entry, *mesh, slot, where, timelines, duration);
                        continue;
                    }
                    requireObject(entry, where);
                    for (const Json keys : entry) {
                        if (keys.key() == "deform") {
                            readDeform(keys, *mesh, slot, where + ", deform", timelines, duration);
                        } else {
                            duration = std::max(duration, latestTime(keys));
                        }
                    }
                }
            }
        }
    }
}

void Reader::readDeform(const Json& keys, const Attachment& mesh, int slot, const std::string& where,
                        std::vector<Timeline>& timelines, float& duration) {
    Timeline tl;
    tl.kind = TimelineKind::Deform;
    tl.target = slot;
    tl.channels = 1;
    tl.mesh = &mesh;
    tl.offsetsPerFrame = mesh.isWeighted() ? mesh.weights.size() / 3 * 2 : mesh.vertices.size();
    float frame = 0.0f;
    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
        v[0] = frame++;
        const std::size_t start = tl.offsets.size();
        tl.offsets.resize(start + tl.offsetsPerFrame, 0.0f);
        const std::optional<Json> vertices = arrayMember(key, "vertices", where);
        if (!vertices) {
            return;
        }
        const float offsetValue = number(key, "offset", 0.0f, where);
        const int offset = whole(offsetValue, 0, static_cast<int>(tl.offsetsPerFrame), where);
        if (static_cast<std::size_t>(offset) + vertices->size() > tl.offsetsPerFrame) {
            fail(where + ": deform vertices do not fit the mesh");
        }
        std::size_t i = start + static_cast<std::size_t>(offset);
        for (const Json x : *vertices) {
            if (!x.isNumber()) {
                fail(where + ": deform vertices must be numbers");
            }
            tl.offsets[i++] = static_cast<float>(x.asNumber()) * m_scale;
        }
    });
    if (!tl.times.empty()) {
        timelines.push_back(std::move(tl));
    }
}

Animation Reader::readAnimation(const std::string& name, const Json& map, const SkeletonData& data) {
    const std::string at = "animation " + inQuotes(name);
    std::vector<Timeline> timelines;
    float duration = 0.0f;
    const float scale = m_scale;

    if (const std::optional<Json> bones = objectMember(map, "bones", at)) {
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
                if (shape == nullptr) {
                    // Newer bone keys (inherit and the like) are read past.
                    duration = std::max(duration, latestTime(keys));
                    continue;
                }
                tl.kind = shape->kind;
                tl.channels = shape->channels;
                const float factor = shape->scaled ? scale : 1.0f;
                const float def = shape->def;
                if (shape->channels == 2) {
                    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                        v[0] = number(key, "x", def, where) * factor;
                        v[1] = number(key, "y", def, where) * factor;
                    });
                } else if (shape->kind == TimelineKind::Rotate) {
                    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                        const Json value = key["value"];
                        v[0] = !value.isMissing() ? numberValue(value, "value", 0.0f, where)
                                                  : number(key, "angle", 0.0f, where);
                    });
                } else {
                    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                        v[0] = number(key, "value", def, where) * factor;
                    });
                }
                if (!tl.times.empty()) {
                    timelines.push_back(std::move(tl));
                }
            }
        }
    }

    if (const std::optional<Json> slots = objectMember(map, "slots", at)) {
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
                    if (!keys.isArray()) {
                        fail(where + " must be an array of keys");
                    }
                    const Skin* skin = data.defaultSkin();
                    std::size_t i = 0;
                    for (const Json key : keys) {
                        const std::string kat = where + " key " + std::to_string(i++);
                        requireObject(key, kat);
                        const float time = number(key, "time", 0.0f, kat);
                        if (!tl.times.empty() && time < tl.times.back()) {
                            fail(kat + " is earlier than the key before it");
                        }
                        tl.times.push_back(time);
                        const std::string att = text(key, "name", "", kat);
                        tl.attachments.push_back(att.empty() || skin == nullptr ? nullptr
                                                                                : skin->find(slot, att));
                    }
                    if (!tl.times.empty()) {
                        duration = std::max(duration, tl.times.back());
                        timelines.push_back(std::move(tl));
                    }
                    continue;
                }
                const bool rgba = kind == "rgba" || kind == "color" || kind == "rgba2" || kind == "twoColor";
                const bool rgb = kind == "rgb" || kind == "rgb2";
                if (rgba || rgb) {
                    tl.kind = rgba ? TimelineKind::Rgba : TimelineKind::Rgb;
                    tl.channels = rgba ? 4 : 3;
                    // Two-colour keys tint with "light"; the dark colour is not drawn here.
                    const char* field =
                        (kind == "rgba2" || kind == "rgb2" || kind == "twoColor") ? "light" : "color";
                    readCurves(keys, tl, where, duration, [&](const Json& key, float* v) {
                        const Color c = parseColor(requiredText(key, field, where), where);
                        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                    });
                } else if (kind == "alpha") {
                    tl.kind = TimelineKind::Alpha;
                    tl.channels = 1;
                    readCurves(keys, tl, where, duration,
                               [&](const Json& key, float* v) { v[0] = number(key, "value", 1.0f, where); });
                } else {
                    duration = std::max(duration, latestTime(keys));
                    continue;
                }
                if (!tl.times.empty()) {
                    timelines.push_back(std::move(tl));
                }
            }
        }
    }

    std::optional<Json> order = arrayMember(map, "drawOrder", at);
    if (!order) {
        order = arrayMember(map, "draworder", at);
    }
    if (order) {
        Timeline tl;
        tl.kind = TimelineKind::DrawOrder;
        const int slotCount = static_cast<int>(data.slots().size());
        std::size_t i = 0;
        for (const Json key : *order) {
            const std::string kat = at + ", draw order key " + std::to_string(i++);
            requireObject(key, kat);
            const float time = number(key, "time", 0.0f, kat);
            if (!tl.times.empty() && time < tl.times.back()) {
                fail(kat + " is earlier than the key before it");
            }
            tl.times.push_back(time);
            std::vector<int> drawOrder;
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
                    if (slot < original) {
                        fail(kat + ": offsets are not in slot order");
                    }
                    while (original != slot) {
                        unchanged.push_back(original++);
                    }
                    const int target =
                        original + whole(number(off, "offset", 0.0f, kat), -slotCount, slotCount, kat);
                    if (target < 0 || target >= slotCount ||
                        drawOrder[static_cast<std::size_t>(target)] != -1) {
                        fail(kat + ": offset of slot " + inQuotes(slotName) + " is out of range");
                    }
                    drawOrder[static_cast<std::size_t>(target)] = original++;
                }
                while (original < slotCount) {
                    unchanged.push_back(original++);
                }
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
            tl.orders.push_back(std::move(drawOrder));
        }
        if (!tl.times.empty()) {
            duration = std::max(duration, tl.times.back());
            timelines.push_back(std::move(tl));
        }
    }

    readDeforms(map, at, data, timelines, duration);

    // Constraint and event keys are not applied, but they still make the animation longer.
    for (const char* section : {"ik", "transform", "path", "physics", "events"}) {
        const Json keys = map[section];
        if (!keys.isAbsent()) {
            duration = std::max(duration, latestTime(keys));
        }
    }
    return Animation(name, duration, std::move(timelines));
}

}  // namespace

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
        Reader reader(*atlas, scale);
        reader.readStructure(root, data->m_bones, data->m_slots, data->m_skins, data->m_version);
        reader.readIk(root, data->m_bones, data->m_ik);
        reader.readAnimations(root, *data, data->m_animations);
    } catch (const ReadError& e) {
        return {nullptr, e.text};
    } catch (const std::exception& e) {
        return {nullptr, std::string("cannot read the skeleton: ") + e.what()};
    }
    data->m_atlas = std::move(atlas);
    return {std::move(data), {}};
}

}  // namespace skeleton
