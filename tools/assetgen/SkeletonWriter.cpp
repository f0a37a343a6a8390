/*
 * Turns a skeleton entry and its rig into the three files of a Spine skeleton: JSON, atlas text
 * and a PNG page. renderSkeleton first builds the bones, then collects the slots and lets
 * packRegions give them places on the page; atlasText and drawPage read those places, so they run
 * after it. Animations come from named motions, resolved by collectAnimations and turned into
 * keyframes by keysFor. A slot's name also serves as attachment and atlas region name, which ties
 * the three files together. Unknown bones, shown slots or motions throw.
 */
#include "SkeletonWriter.h"

#include "Drawing.h"
#include "Things.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

using Ordered = nlohmann::ordered_json;

constexpr int pageWidth = 1024;
// Longest side of a region on the page; the runtime stretches it. A large slot (a bus, a swing frame)
// keeps half its size at least, so that it is not drawn blocky several times over.
constexpr double regionCap = 160;

// x and y are the slot's centre relative to its bone, and w and h its size, already scaled; px to
// ph are page pixels and are set by packRegions.
struct Slot {
    std::string name;
    std::string bone;
    double x = 0, y = 0, w = 0, h = 0, rotation = 0;
    Rgba color;
    std::string shape;
    bool empty = false;
    Json look;  // the slot's other drawing keys ("shoe", "toes", "variant"), palette colours resolved
    // Place on the page.
    int px = 0, py = 0, pw = 0, ph = 0;
};

// An entry without a tag fits every skeleton. Otherwise one match is enough: ["hat", "cap"] fits a
// skeleton whose tags hold "cap", while a skeleton without tags gets no tagged entries.
bool hasTag(const Json& tags, const Json& wanted) {
    if (wanted.is_null())
        return true;
    const Json list = wanted.is_array() ? wanted : Json::array({wanted});
    for (const Json& t : list) {
        for (const Json& have : tags) {
            if (have == t)
                return true;
        }
    }
    return false;
}

// "$skin" looks up "skin" in the palette. A name the palette lacks gives grey instead of an error.
Rgba colorOf(const std::string& text, const Json& palette) {
    if (!text.empty() && text[0] == '$') {
        const std::string key = text.substr(1);
        if (palette.contains(key))
            return parseColor(palette[key].get<std::string>());
        return parseColor("#9a9a9a");
    }
    return parseColor(text);
}

// A palette reference ("$skin") as the colour text it stands for.
std::string colorText(const std::string& text, const Json& palette) {
    // The first character is dropped unseen, so the caller checks for the "$" beforehand.
    const std::string key = text.substr(1);
    return palette.contains(key) ? palette[key].get<std::string>() : std::string("#9a9a9a");
}

Json slotObject(const Json& entry) {
    if (entry.is_object())
        return entry;
    // [name, bone, x, y, w, h, colour, {extras}?]
    Json out = {{"name", entry.at(0)}, {"bone", entry.at(1)}, {"x", entry.at(2)},    {"y", entry.at(3)},
                {"w", entry.at(4)},    {"h", entry.at(5)},    {"color", entry.at(6)}};
    if (entry.size() > 7)
        out.merge_patch(entry[7]);
    return out;
}

std::vector<Slot> collectSlots(const SkeletonSpec& asset, double scale) {
    const Json tags = asset.body.value("tags", Json::array());
    Json palette = asset.rig.value("palette", Json::object());
    // The skeleton's colours win over the rig's, and the rig's others stay.
    palette.merge_patch(asset.body.value("palette", Json::object()));
    std::set<std::string> empty;
    for (const Json* source : {&asset.rig, &asset.body}) {
        for (const Json& name : source->value("empty", Json::array())) empty.insert(name);
    }
    std::set<std::string> without;
    for (const Json& name : asset.body.value("without", Json::array())) without.insert(name);

    std::vector<Slot> slots;
    auto add = [&](const Json& raw) {
        const Json e = slotObject(raw);
        if (!hasTag(tags, e.value("tag", Json())))
            return;
        Slot s;
        s.name = e.at("name");
        if (without.count(s.name))
            return;
        s.bone = e.at("bone");
        s.x = e.at("x").get<double>() * scale;
        s.y = e.at("y").get<double>() * scale;
        s.w = e.at("w").get<double>() * scale;
        s.h = e.at("h").get<double>() * scale;
        s.rotation = e.value("rotation", 0.0);
        s.color = colorOf(e.value("color", std::string("#9a9a9a")), palette);
        s.shape = e.value("shape", std::string("round"));
        s.empty = empty.count(s.name) > 0 || e.value("empty", false);
        // Position and selection keys are left out; the rest goes to drawThing, which gets colours
        // as plain text instead of palette names.
        for (const auto& [key, value] : e.items()) {
            if (key == "name" || key == "bone" || key == "x" || key == "y" || key == "w" || key == "h" ||
                key == "tag" || key == "rotation")
                continue;
            s.look[key] =
                value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] == '$'
                    ? Json(colorText(value.get<std::string>(), palette))
                    : value;
        }
        slots.push_back(s);
    };
    // Spine draws slots in list order, so the skeleton's own slots lie in front of the rig's.
    for (const Json& raw : asset.rig.value("slots", Json::array())) add(raw);
    for (const Json& raw : asset.body.value("slots", Json::array())) add(raw);
    return slots;
}

// Shelf packing, one page.
int packRegions(std::vector<Slot>& slots) {
    int x = 2, y = 2, row = 0;
    for (Slot& s : slots) {
        const double longest = std::max(s.w, s.h);
        // A 400 x 200 slot gives k = max(160, 200) / 400 = 0.5 and a region of 200 x 100; a 200 x
        // 100 slot gives 160 / 200 = 0.8 and 160 x 80. Slots up to 160 long keep their size.
        const double k = std::min(1.0, std::max(regionCap, longest / 2) / longest);
        s.pw = std::max(4, int(std::lround(s.w * k)));
        s.ph = std::max(4, int(std::lround(s.h * k)));
        // A region that would pass the right edge starts a new shelf below the tallest region of
        // this one. The 2-pixel gaps keep linear filtering from mixing neighbours.
        if (x + s.pw + 2 > pageWidth) {
            x = 2;
            y += row + 2;
            row = 0;
        }
        s.px = x;
        s.py = y;
        x += s.pw + 2;
        row = std::max(row, s.ph);
    }
    // Rounded up to a multiple of 16: a last shelf at y 2 with height 100 gives 119 / 16 = 7, so
    // 112. An empty slot list gives 16.
    return ((y + row + 2 + 15) / 16) * 16;
}

Bytes drawPage(const std::vector<Slot>& slots, int height) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    Words drawn;  // stays empty: body parts carry no writing
    for (const Slot& s : slots) {
        const Box box{double(s.px), double(s.py), double(s.pw), double(s.ph)};
        if (!drawThing(cr.get(), s.shape, box, {s.color, s.look, "", 1}, drawn))
            drawShape(cr.get(), s.shape, box.x, box.y, box.w, box.h, s.color);
    }
    cairo_surface_flush(surface.get());
    return encodePng(surface.get(), drawn);
}

std::string atlasText(const std::string& page, int height, const std::vector<Slot>& slots) {
    std::ostringstream out;
    out << page << "\nsize: " << pageWidth << "," << height
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Slot& s : slots) {
        out << s.name << "\n  rotate: false\n  xy: " << s.px << ", " << s.py << "\n  size: " << s.pw << ", "
            << s.ph << "\n  orig: " << s.pw << ", " << s.ph << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

struct Channel {
    std::string bone;
    std::string kind;  // rotate, translate, scale
    // Orders by bone and then kind, so a map holds one value list per bone and kind.
    bool operator<(const Channel& o) const { return std::tie(bone, kind) < std::tie(o.bone, o.kind); }
};

// An animation entry is [name, motion, seconds, {extras}?]; a motion may join several with "+".
struct Animation {
    std::string name;
    double seconds = 1;
    std::map<Channel, Json> channels;  // values spaced evenly over the animation
    std::vector<std::string> show;
};

std::vector<Animation> collectAnimations(const SkeletonSpec& asset) {
    std::vector<Json> entries;
    auto merge = [&](const Json& list) {
        for (const Json& e : list) {
            const std::string name = e.at(0);
            auto same =
                std::find_if(entries.begin(), entries.end(), [&](const Json& x) { return x.at(0) == name; });
            // A skeleton's animation replaces the rig's of the same name and keeps its place in
            // the order.
            if (same != entries.end()) {
                *same = e;
            } else {
                entries.push_back(e);
            }
        }
    };
    if (!asset.body.value("animationsOnly", false))
        merge(asset.rig.value("animations", Json::array()));
    merge(asset.body.value("animations", Json::array()));
    const Json motions = asset.rig.value("motions", Json::object());

    std::vector<Animation> out;
    for (const Json& e : entries) {
        Animation a;
        a.name = e.at(0);
        a.seconds = e.at(2);
        if (a.seconds <= 0)
            throw std::runtime_error("animation " + a.name + " has no length");
        std::stringstream names(e.at(1).get<std::string>());
        for (std::string motion; std::getline(names, motion, '+');) {
            // "still" and empty pieces add no channels; renderSkeleton fills in the setup pose for
            // what is not moved.
            if (motion.empty() || motion == "still")
                continue;
            if (!motions.contains(motion))
                throw std::runtime_error("animation " + a.name + " names unknown motion " + motion);
            // Joined motions pool their channels; where two move the same bone in the same way,
            // the later one replaces the earlier, and they are not added up.
            for (const Json& ch : motions[motion]) a.channels[{ch.at(0), ch.at(1)}] = ch.at(2);
        }
        if (e.size() > 3) {
            for (const Json& slot : e[3].value("show", Json::array())) a.show.push_back(slot);
        }
        out.push_back(std::move(a));
    }
    return out;
}

// A key that leaves the bone in its setup pose: Spine adds rotation and translation to the setup
// values but multiplies the scale, hence 1 there.
Ordered identityKey(const std::string& kind, double time) {
    if (kind == "rotate")
        return {{"time", time}, {"value", 0}};
    if (kind == "scale")
        return {{"time", time}, {"x", 1}, {"y", 1}};
    return {{"time", time}, {"x", 0}, {"y", 0}};
}

double rounded(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

Ordered keysFor(const std::string& kind, const Json& values, double seconds, double scale) {
    Ordered keys = Ordered::array();
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
        // Spread from 0 to the full length: three values over 1.5 seconds fall at 0, 0.75 and 1.5.
        // With one value the test avoids dividing by zero.
        const double time = rounded(n > 1 ? seconds * double(i) / double(n - 1) : 0.0);
        if (kind == "rotate") {
            keys.push_back({{"time", time}, {"value", values[i].get<double>()}});
        } else {
            // Offsets grow with the skeleton, scale factors do not.
            const double k = kind == "translate" ? scale : 1.0;
            keys.push_back({{"time", time},
                            {"x", rounded(values[i][0].get<double>() * k)},
                            {"y", rounded(values[i][1].get<double>() * k)}});
        }
    }
    // A single value is held: it is repeated at the end, so the timeline still spans the whole
    // animation.
    if (n == 1)
        keys.push_back(keys[0]), keys[1]["time"] = rounded(seconds);
    return keys;
}

// The rig's bones, with any the skeleton moves ("move": {bone: [x, y]}) put at their new place.
Json bonesOf(const SkeletonSpec& asset) {
    // A bone is [name, parent, x, y, rotation, length], and values after the name may be left off
    // from the end; the first bone has just its name, as no parent can come before it.
    Json bones = asset.rig.at("bones");
    const Json moves = asset.body.value("move", Json::object());
    for (Json& b : bones) {
        const auto moved = moves.find(b.at(0).get<std::string>());
        if (moved == moves.end() || b.size() < 2)
            continue;  // the root stays where the node puts it
        while (b.size() < 4) b.push_back(0);
        // Offsets are relative to the parent and not yet scaled, so bones below the moved one go
        // with it.
        b[2] = (*moved)[0];
        b[3] = (*moved)[1];
    }
    return bones;
}

}  // namespace

std::vector<OutputFile> renderSkeleton(const SkeletonSpec& asset) {
    const double scale = asset.body.value("scale", 1.0);
    const Json rigBones = bonesOf(asset);
    Ordered bones = Ordered::array();
    std::set<std::string> boneNames;
    for (const Json& b : rigBones) {
        Ordered bone = {{"name", b.at(0)}};
        if (b.size() > 1) {
            // Parents must come first: Spine's loader needs that order, and the boneWorld loop
            // below adds up positions in it.
            if (!boneNames.count(b[1]))
                throw std::runtime_error("bone " + b[0].get<std::string>() + " before its parent");
            bone["parent"] = b[1];
        }
        if (b.size() > 2)
            bone["x"] = rounded(b[2].get<double>() * scale);
        if (b.size() > 3)
            bone["y"] = rounded(b[3].get<double>() * scale);
        if (b.size() > 4)
            bone["rotation"] = b[4];
        bone["length"] = rounded((b.size() > 5 ? b[5].get<double>() : 40.0) * scale);
        boneNames.insert(b.at(0));
        bones.push_back(bone);
    }

    std::vector<Slot> slots = collectSlots(asset, scale);
    const int pageHeight = packRegions(slots);
    Ordered slotList = Ordered::array();
    Ordered attachments = Ordered::object();
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    std::map<std::string, std::pair<double, double>> boneWorld;  // setup offsets, ignoring rotation
    // A position is the parent's plus the bone's own offset: a bone at y 30 on one at y 50 lies at
    // 80.
    for (const Json& b : rigBones) {
        double x = b.size() > 2 ? b[2].get<double>() * scale : 0,
               y = b.size() > 3 ? b[3].get<double>() * scale : 0;
        if (b.size() > 1)
            x += boneWorld[b[1]].first, y += boneWorld[b[1]].second;
        boneWorld[b.at(0)] = {x, y};
    }
    for (const Slot& s : slots) {
        if (!boneNames.count(s.bone))
            throw std::runtime_error("slot " + s.name + " on unknown bone " + s.bone);
        Ordered slot = {{"name", s.name}, {"bone", s.bone}};
        // An empty slot starts without a picture, but its attachment still goes in the skin, so an
        // animation's "show" can switch it on.
        if (!s.empty)
            slot["attachment"] = s.name;
        slotList.push_back(slot);
        Ordered region = {{"x", rounded(s.x)}, {"y", rounded(s.y)}};
        if (s.rotation != 0)
            region["rotation"] = s.rotation;
        region["width"] = rounded(s.w);
        region["height"] = rounded(s.h);
        attachments[s.name] = {{s.name, region}};
        const auto [bx, by] = boneWorld[s.bone];
        // x is the centre, so a bone at 10 with a slot at 5 that is 20 wide covers 5 to 25. The
        // slot's own rotation is ignored here too.
        minX = std::min(minX, bx + s.x - s.w / 2), maxX = std::max(maxX, bx + s.x + s.w / 2);
        minY = std::min(minY, by + s.y - s.h / 2), maxY = std::max(maxY, by + s.y + s.h / 2);
    }

    const std::vector<Animation> animations = collectAnimations(asset);
    // Every animation keys the same bones, so one on a higher track covers one below it entirely.
    std::set<Channel> used = {{asset.rig.at("bones")[0].at(0), "translate"}};
    // The first bone's translation is in the set from the start, so an animation made of "still"
    // alone has a timeline and keeps its length.
    for (const Animation& a : animations) {
        for (const auto& [ch, values] : a.channels) {
            if (!boneNames.count(ch.bone))
                throw std::runtime_error("animation " + a.name + " moves unknown bone " + ch.bone);
            used.insert(ch);
        }
    }
    std::set<std::string> slotNames;
    for (const Slot& s : slots) slotNames.insert(s.name);
    Ordered animationList = Ordered::object();
    for (const Animation& a : animations) {
        Ordered boneTimelines = Ordered::object();
        // Channels the animation does not move get the setup pose at start and end. If "walk"
        // moves a leg and "wave" an arm, both animations key both.
        for (const Channel& ch : used) {
            const auto moved = a.channels.find(ch);
            boneTimelines[ch.bone][ch.kind] =
                moved != a.channels.end()
                    ? keysFor(ch.kind, moved->second, a.seconds, scale)
                    : Ordered::array({identityKey(ch.kind, 0), identityKey(ch.kind, rounded(a.seconds))});
        }
        Ordered animation = {{"bones", boneTimelines}};
        if (!a.show.empty()) {
            Ordered slotTimelines = Ordered::object();
            for (const std::string& name : a.show) {
                if (!slotNames.count(name))
                    throw std::runtime_error("animation " + a.name + " shows unknown slot " + name);
                slotTimelines[name]["attachment"] = Ordered::array({{{"time", 0}, {"name", name}}});
            }
            animation["slots"] = slotTimelines;
        }
        animationList[a.name] = animation;
    }

    // No slot has touched the starting limits, and without this the width would come out as -2e9.
    if (slots.empty())
        minX = minY = maxX = maxY = 0;
    const std::string page = skeletonPageName(asset.name);
    Ordered root = Ordered::object();
    root["skeleton"] = {{"spine", "4.1.24"},
                        {"x", rounded(minX)},
                        {"y", rounded(minY)},
                        {"width", rounded(maxX - minX)},
                        {"height", rounded(maxY - minY)},
                        {"images", "./"}};
    root["bones"] = bones;
    root["slots"] = slotList;
    root["skins"] = Ordered::array({{{"name", "default"}, {"attachments", attachments}}});
    root["animations"] = animationList;
    // The hash covers the text before the hash itself is added, so it depends on the rest alone.
    const std::string json = root.dump(1);
    root["skeleton"]["hash"] = hashText(json);
    const std::string finalJson = root.dump(1) + "\n";
    const std::string atlas = atlasText(page, pageHeight, slots);
    // The atlas states the same page height that drawPage uses, since texture positions are worked
    // out from it. The names match Manifest::outputNames().
    return {{asset.name + ".json", Bytes(finalJson.begin(), finalJson.end())},
            {asset.name + ".atlas", Bytes(atlas.begin(), atlas.end())},
            {page, drawPage(slots, pageHeight)}};
}

}  // namespace assetgen
