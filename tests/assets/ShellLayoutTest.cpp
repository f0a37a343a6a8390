// The main screen's and character selection's figures and title, placed as those scenes place them: feet on
// the shadows, seats under the swingers, and a title that stays clear of the children and the school.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using assettest::assetDir;
using assettest::readSkeleton;
using Json = nlohmann::json;

namespace {

struct Box {
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    void add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
    void add(const Box& b) { add(b.left, b.bottom), add(b.right, b.top); }
    double midX() const { return (left + right) / 2; }
    bool empty() const { return left > right; }
    bool meets(const Box& o, double slack) const {
        return left <= o.right + slack && o.left <= right + slack && bottom <= o.top + slack &&
               o.bottom <= top + slack;
    }
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // (a c x; b d y)
    Affine then(const Affine& local) const {
        return {a * local.a + c * local.b, b * local.a + d * local.b,     a * local.c + c * local.d,
                b * local.c + d * local.d, a * local.x + c * local.y + x, b * local.x + d * local.y + y};
    }
    std::pair<double, double> apply(double px, double py) const {
        return {a * px + c * py + x, b * px + d * py + y};
    }
};

Affine placed(double x, double y, double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
}

// A skeleton node in a scene: root position, node scales and the slots the scene hides.
struct Placement {
    std::string skeleton;
    double x, y, scaleX, scaleY;
    std::vector<std::string> hidden;
    std::string hiddenSubstring;
};

// The setup pose as the scene shows it: each visible slot's box in design units, and the bones' places.
struct Figure {
    std::map<std::string, Box> slots;
    std::map<std::string, std::pair<double, double>> bones;
    Box all() const {
        Box out;
        for (const auto& [name, box] : slots) out.add(box);
        return out;
    }
};

Figure pose(const Placement& p) {
    const Json json = readSkeleton(p.skeleton);
    const Affine node{p.scaleX, 0, 0, p.scaleY, p.x, p.y};
    std::map<std::string, Affine> world;
    Figure figure;
    for (const Json& bone : json["bones"]) {
        const Affine parent = bone.contains("parent") ? world.at(bone["parent"]) : node;
        const Affine w =
            parent.then(placed(bone.value("x", 0.0), bone.value("y", 0.0), bone.value("rotation", 0.0)));
        world[bone["name"]] = w;
        figure.bones[bone["name"]] = w.apply(0, 0);
    }
    const Json& attachments = json["skins"][0]["attachments"];
    for (const Json& slot : json["slots"]) {
        const std::string name = slot["name"];
        const bool hidden = std::find(p.hidden.begin(), p.hidden.end(), name) != p.hidden.end() ||
                            (!p.hiddenSubstring.empty() && name.find(p.hiddenSubstring) != std::string::npos);
        if (hidden || !slot.contains("attachment"))
            continue;
        const Json& region = attachments[name][slot["attachment"].get<std::string>()];
        const Affine at =
            world.at(slot["bone"])
                .then(placed(region.value("x", 0.0), region.value("y", 0.0), region.value("rotation", 0.0)));
        const double hw = region["width"].get<double>() / 2, hh = region["height"].get<double>() / 2;
        Box box;
        for (const auto& [cx, cy] : {std::pair{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}}) {
            const auto [sx, sy] = at.apply(cx, cy);
            box.add(sx, sy);
        }
        figure.slots[name] = box;
    }
    return figure;
}

// A picture placed with its anchor at (x, y), the anchor given as fractions of its size.
Box picture(const std::string& name, double x, double y, double scale = 1, double anchorY = 0.5) {
    const auto png = assettest::decodePng(assetDir / name);
    EXPECT_TRUE(png) << name;
    if (!png)
        return {};
    Box box;
    box.add(x - png->width * scale / 2, y - png->height * scale * anchorY);
    box.add(x + png->width * scale / 2, y + png->height * scale * (1 - anchorY));
    return box;
}

constexpr double kSkeletonX = 0.8;  // the figures' x scales are multiplied by the squeeze of the play area

const std::vector<std::string> kSecondSwingerHides = {
    "swing",           "Face/Back_Hair",  "Face/Up_Hair",        "Character/L_Slivs", "Character/R_Slivs",
    "Character/L_Leg", "Character/R_Lef", "Character/T_Shirt_2", "Character/T_Shirt"};

const Placement kFirstSwinger{"Girl_Swing_1", 316, 312, 0.17 * kSkeletonX, 0.17, {}, "Boy"};
const Placement kSecondSwinger{"Girl_Swing_1", 243, 313, 0.17 * kSkeletonX, 0.17, kSecondSwingerHides, ""};

// The main screen's standing children.
const std::vector<Placement>& mainScreenChildren() {
    static const std::vector<Placement> children = {
        {"Post_Boy_1", 770, 121, 0.7 * kSkeletonX, 0.7, {}, ""},
        {"Boy_4", 770, 121, 0.7 * kSkeletonX, 0.7, {}, ""},
        {"giirl2", 546, 205, 0.17 * kSkeletonX, 0.17, {}, ""},
    };
    return children;
}

}  // namespace

TEST(SkeletonLayout, StandingFiguresHaveTheirFeetOnTheirShadows) {
    struct Case {
        Placement figure;
        double shadowX, shadowY, shadowScale;
    };
    std::vector<Case> cases = {
        {mainScreenChildren()[0], 781, 135, 0.7},
        {mainScreenChildren()[1], 781, 135, 0.7},
        {mainScreenChildren()[2], 543, 210, 0.7},
    };
    for (const char* child : {"Front_Boy_1", "Front_Boy_2", "Front_Girl_1", "Front_Girl_2"}) {
        // Shoes reach lowest whatever else the line-up hides.
        cases.push_back({{child, 805, -125, kSkeletonX, 1.0, {}, "Bag"}, 767, 33, 1.4});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure.skeleton);
        const Box body = pose(c.figure).all();
        ASSERT_FALSE(body.empty());
        const Box shadow = picture("Common_Shadow.png", c.shadowX, c.shadowY, c.shadowScale);
        EXPECT_GE(body.bottom, shadow.bottom) << "feet below the shadow";
        EXPECT_LE(body.bottom, shadow.top) << "feet above the shadow";
        EXPECT_GE(body.midX(), shadow.left);
        EXPECT_LE(body.midX(), shadow.right);
    }
    // The two boys share a root but stand side by side.
    const Box first = pose(mainScreenChildren()[0]).all(), second = pose(mainScreenChildren()[1]).all();
    EXPECT_LT((first.right - first.left) * 0.5, std::abs(second.midX() - first.midX()));
}

TEST(SkeletonLayout, BothSwingersHangOnSeatsFromTheFirstOnesFrame) {
    const Figure first = pose(kFirstSwinger), second = pose(kSecondSwinger);
    for (const Figure* f : {&first, &second}) {
        // Something visible runs from under the hip up to the bar the seat hangs from.
        const auto [hipX, hipY] = f->bones.at("hip");
        const auto pivotY = f->bones.at("pivot").second;
        EXPECT_TRUE(std::any_of(f->slots.begin(), f->slots.end(), [&](const auto& slot) {
            const Box& b = slot.second;
            return slot.first != "swing" && b.left < hipX && hipX < b.right && b.bottom < hipY &&
                   b.top >= pivotY - 2;
        })) << "a swinger without a seat";
    }
    auto shows = [](const Figure& f, const std::string& part) {
        return std::any_of(f.slots.begin(), f.slots.end(),
                           [&](const auto& slot) { return slot.first.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(shows(first, "Character/")) << "the first swinger is a girl";
    EXPECT_TRUE(shows(second, "Boy")) << "the second swinger is a boy";
    EXPECT_FALSE(shows(second, "Character/"));

    // One frame, shown by the first swinger, holds both seats from one bar and stands on the ground where
    // the swings' shadows lie.
    ASSERT_TRUE(first.slots.count("swing"));
    const Box frame = first.slots.at("swing");
    for (const Figure* f : {&first, &second}) {
        const auto [pivotX, pivotY] = f->bones.at("pivot");
        EXPECT_LT(frame.left, pivotX - 20);
        EXPECT_GT(frame.right, pivotX + 20);
        EXPECT_NEAR(frame.top, pivotY, 6);
    }
    for (const auto& [x, y] : {std::pair{311.0, 339.0}, {240.0, 341.0}}) {
        const Box shadow = picture("Common_Shadow.png", x, y, 0.15);
        EXPECT_GE(frame.bottom, shadow.bottom - 2);
        EXPECT_LE(frame.bottom, shadow.top + 2);
    }
}

TEST(MainscreenTitle, StaysOneSignAboveTheChildrenAndBesideTheSchool) {
    // Pieces 2, 3 and 5 hang from their place; 1 and 4 are centred on it.
    const std::vector<Box> pieces = {
        picture("MS_title_part1.png", 541, 613), picture("MS_title_part2.png", 548, 759, 1, 1),
        picture("MS_title_part3.png", 505, 698, 1, 1), picture("MS_title_part4.png", 652, 650),
        picture("MS_title_part5.png", 563, 640, 1, 1)};
    Box english;
    for (const Box& b : pieces) english.add(b);
    // Every piece touches the rest, so they read as one title.
    std::set<size_t> joined = {0};
    for (size_t round = 0; round < pieces.size(); ++round) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t j : std::set<size_t>(joined)) {
                if (pieces[i].meets(pieces[j], 2))
                    joined.insert(i);
            }
        }
    }
    EXPECT_EQ(joined.size(), pieces.size());

    std::vector<std::pair<std::string, Box>> titles = {{"English pieces", english}};
    for (int language = 0; language < 55; ++language) {
        const std::string name = "MS_title" + std::to_string(language) + ".png";
        titles.push_back({name, picture(name, 554, 614)});
    }
    Box below = pose(kFirstSwinger).all();
    for (const Placement& child : mainScreenChildren()) below.add(pose(child).all());
    Box school;
    for (const auto& asset : assettest::manifest().pictures) {
        if (asset.name != "MS_school-bg.png")
            continue;
        // The yard is drawn top-down over the whole design space.
        for (const Json& part : asset.style.value("parts", Json::array())) {
            const Json& b = part["box"];
            school.add(b[0].get<double>(), 768 - b[1].get<double>());
            school.add(b[0].get<double>() + b[2].get<double>(),
                       768 - b[1].get<double>() - b[3].get<double>());
        }
    }
    ASSERT_FALSE(school.empty());
    for (const auto& [name, box] : titles) {
        SCOPED_TRACE(name);
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, 1024);
        EXPECT_LE(box.top, 768);
        EXPECT_GT(box.bottom, below.top + 15) << "the title covers a child or the swing";
        EXPECT_FALSE(box.meets(school, 0)) << "the title covers the school";
    }
}
