// The pictures that take touches, placed where their scenes place them: a target's box holds the point its
// hint shows, and targets the child tells apart do not share a box, so one touch acts on one thing.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Uses the same coordinates as the position of the Target it belongs to.
struct Point {
    double x, y;
};

// A picture in its scene's layer: position, scale and anchor as the scene sets them, and the point the
// scene's hint asks the child to touch, if it has one.
struct Target {
    // The table below fills these fields by position, so their order is part of the table's
    // meaning: file, position, scale, anchor, hint. Moving a field would silently change what its
    // numbers mean.
    std::string file;
    double x, y;
    // The two scales are separate. An entry that gives only one number after its position narrows
    // the picture and leaves it at full height, as the entries with side do.
    double scaleX = 1, scaleY = 1;
    // The anchor is the fraction of the scaled picture that lies left of and below the position;
    // the default puts the position at the centre.
    double anchorX = 0.5, anchorY = 0.5;
    // Without a hint point, only the overlap check applies to the target.
    std::optional<Point> touch = std::nullopt;
};

// One set of targets to be checked against each other. Targets on different screens are not
// compared, so pictures that take touches at different times can be kept in separate entries.
struct Screen {
    const char* name;
    std::vector<Target> targets;
    // Pairs whose boxes may overlap: the scene itself orders them, or they never take touches together.
    std::vector<std::pair<std::string, std::string>> mayOverlap = {};
};

// An upright box with y growing upwards, so bottom is the smaller y.
struct Box {
    double left, bottom, right, top;
    // The edges belong to the box, so a hint exactly on the border still counts as held.
    bool holds(Point p) const { return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top; }
    bool overlaps(const Box& o) const {
        // Strict comparisons let two boxes share an edge without counting as overlapping: one that
        // ends at x 100 and one that starts there pass.
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The size comes from the decoded picture, so a redrawn picture of another size moves the box
// without a change to the table. A picture that cannot be decoded gives no box, and the caller has
// to check for that.
std::optional<Box> boxOf(const Target& t) {
    const auto png = assettest::decodePng(assettest::assetDir / t.file);
    if (!png)
        return std::nullopt;
    const double w = png->width * t.scaleX, h = png->height * t.scaleY;
    // The anchor is applied to the scaled size. A 100 by 40 picture at 300,200 with scale 1 and
    // anchor 0.5,0 has its left edge at 300 - 50 = 250 and its bottom at 200, so its box runs from
    // 250 to 350 and from 200 to 240.
    const double left = t.x - w * t.anchorX, bottom = t.y - h * t.anchorY;
    return Box{left, bottom, left + w, bottom + h};
}

// Pairs are matched by file name and in either order. A pair that names one file twice covers all
// placements of that file on the screen: the three multimini_square3.png cards may overlap one
// another, but not the other pictures there.
bool allowed(const Screen& s, const std::string& a, const std::string& b) {
    for (const auto& [first, second] : s.mayOverlap) {
        if ((first == a && second == b) || (first == b && second == a))
            return true;
    }
    return false;
}

// These factors are used as the horizontal scale alone; the entries that use them leave the
// vertical scale at 1.
constexpr double side = 0.75;  // side buttons and cards of the two unsqueezed shell screens
constexpr double btn = 0.8;    // BtnScaleY

const std::vector<Screen>& screens() {
    // In the first entry, 402, 66 is the position, btn narrows the picture to 0.8 of its width, 1
    // keeps its height, and the anchor 0.5, 0 puts the middle of its bottom edge at the position.
    // Positions may be negative or lie near the screen's edge; boxes are not clipped, so the part
    // beyond the edge counts too. The optional last list of a screen names the pairs that may
    // overlap, and it must spell the files exactly as the targets do, or the exception has no
    // effect.
    static const std::vector<Screen> all = {
        {"main screen",
         {{"MS_play.png", 402, 66, btn, 1, 0.5, 0},
          {"Setting_multi.png", 53, 421, side},
          {"Setting_share.png", 53, 518, side},
          {"soundon.png", 53, 616, side},
          {"Setting_micon.png", 53, 714, side},
          {"MS_title13.png", 554, 614}}},
        {"character selection",
         {{"Ch_1.png", 199, 496, side},
          {"Ch_2.png", 199, 226, side},
          {"Ch_3.png", 450, 496, side},
          {"Ch_4.png", 450, 226, side},
          {"Setting_home.png", 58, 716, side},
          {"Setting_multi.png", 58, 617, side},
          {"Setting_next.png", 830, 709, side}}},
        {"exit question", {{"popup_btn1.png", 359, 319}, {"popup_btn2.png", 644, 319}}},
        {"language picker",
         {{"Language_0.png", 269, 594, 0.6, 0.6},
          {"Language_1.png", 440, 594, 0.6, 0.6},
          {"Language_2.png", 605, 594, 0.6, 0.6},
          {"Language_3.png", 765, 594, 0.6, 0.6},
          {"Language_4.png", 269, 393, 0.6, 0.6},
          {"Language_5.png", 440, 393, 0.6, 0.6},
          {"Language_6.png", 605, 393, 0.6, 0.6},
          {"Language_7.png", 765, 393, 0.6, 0.6},
          {"Language_8.png", 269, 201, 0.6, 0.6},
          {"Language_9.png", 440, 201, 0.6, 0.6},
          {"Language_10.png", 605, 201, 0.6, 0.6},
          {"PopUp_Close.png", 880, 691}}},
        {"bedroom",
         {{"Badview_cupstore.png", 871, 416, 1, 1, 0.5, 0.5, Point{748, 445}},
          {"Badview_bag.png", 562, 414, 1, 1, 0.5, 0.5, Point{561, 409}},
          {"Common_Arrow.png", 17, 235}}},
        {"bathroom",
         {{"Mainbath_toilet.png", 1027, 215, 1, 1, 0.5, 0.5, Point{1003, 159}},
          {"Mainbath_mirror.png", 644, 533, 1, 1, 0.5, 0.5, Point{676, 454}},
          {"Mainbath_bath.png", 119, 211, 1, 1, 0.5, 0.5, Point{217, 225}},
          {"Common_Arrow.png", 17, 235}},
         // The arrow shows once the bath has been used, and a used bath takes no more taps.
         {{"Mainbath_bath.png", "Common_Arrow.png"}}},
        {"toilet",
         {{"Toiletview_object-5.png", 496, 433, 1, 1, 0.5, 0.5, Point{526, 411}},
          {"Toiletview_object-1.png", -42, 548, 1, 1, 0.5, 0.1, Point{-43, 470}},
          {"Toiletview_bottel-1.png", 752, 647},
          {"Toiletview_bottel-2.png", 654, 647},
          {"Toiletview_bottel-3.png", 558, 647}}},
        {"wash basin",
         {{"Washbasin_SOAP.png", 921, 110, 1, 1, 0.5, 0.5, Point{920, 100}},
          {"washbasin_Glass1.png", 212, 225, 1, 1, 0.5, 0.5, Point{221, 226}},
          {"Washbasin_brush.png", 104, 111, 1, 1, 0.5, 0.5, Point{145, 146}},
          {"wash-basin-2.png", 478, 148, 1, 1, 0.5, 0.5, Point{436, 101}}}},
        {"bath",
         {{"bath_Duck_toy.png", 740, 216},
          {"bath_shawer.png", 815, 756, 1, 1, 0.4, 0.1, Point{828, 657}},
          {"bath_bottel-1.png", 239, 103},
          {"bath_bottel-2.png", 395, 103},
          {"bath_use-soap.png", 566, 82, 1, 1, 0.5, 0.5, Point{589, 98}},
          {"bath_towel-thumb.png", 767, 79, 1, 1, 0.5, 0.5, Point{786, 78}}}},
        {"bath, what the shower rinses",
         {{"bath_leg-bubble.png", 525, 239}, {"bath_bubble-hand.png", 525, 367}}},
        {"wardrobe, a boy's clothes",
         {{"cv_cloth-1.png", 564, 560, 1, 1, 0.5, 0.5, Point{596, 540}},
          {"cv_cloth-2.png", 552, 334},
          {"cv_cloth-3.png", 560, 207}}},
        {"wardrobe, a girl's clothes",
         {{"CV_Girl-cloth.png", 545, 440, 1, 1, 0.5, 0.5, Point{555, 463}}, {"cv_cloth-3.png", 560, 207}}},
        {"school bag, closed", {{"Bagview_bag_close.png", 686, 402, 1, 1, 0.5, 0.5, Point{660, 427}}}},
        {"school bag, open",
         {{"Bagview_tableobject1.png", 305, 210, 1, 1, 0.5, 0.5, Point{348, 224}},
          {"Bagview_tableobject2.png", 316, 226},
          {"Bagview_tableobject3.png", 735, 211},
          {"Bagview_tableobject4.png", 492, 209},
          {"Bagview_tableobject5.png", 616, 206}},
         // The two books lie one on the other; the scene takes the upper one.
         {{"Bagview_tableobject1.png", "Bagview_tableobject2.png"}}},
        {"kitchen", {{"Kitchenview_chair.png", 372, 110, 1, 1, 0.5, 0.5, Point{376, 190}}}},
        {"breakfast",
         {{"Kitchenzoom_food1.png", 475, 175, 1, 1, 0.5, 0},
          {"Kitchenzoom_food2.png", 571, 164, 1, 1, 0.5, 0},
          {"Kitchenzoom_food3.png", 471, 188, 1, 1, 0.5, 0, Point{485, 196}}},
         // Foods lie on one plate; the scene takes the upper slot.
         {{"Kitchenzoom_food1.png", "Kitchenzoom_food3.png"},
          {"Kitchenzoom_food1.png", "Kitchenzoom_food2.png"}}},
        {"classroom",
         {{"Classview_board.png", 516, 504, 1, 1, 0.5, 0.5, Point{522, 505}},
          {"Common_Arrow.png", 105, 235}}},
        {"library",
         {{"Library_table-book-1.png", 534, 192, 1, 1, 0.5, 0.5, Point{510, 215}},
          {"Common_Arrow.png", 17, 235}}},
        {"food counter", {{"Canteencorner_Menu.png", 357, 219, 1, 1, 0.5, 0.5, Point{415, 223}}}},
        {"menu book",
         {{"menu_food1.png", 600, 584},
          {"menu_food2.png", 600, 461},
          {"menu_food3.png", 604, 337},
          {"menu_food4.png", 602, 208},
          {"settingclose.png", 969, 715}}},
        {"snack close-up", {{"Canteenview_onplate1.png", 540, 283, 1, 1, 0.5, 0.5, Point{525, 270}}}},
        {"game picker",
         {{"schoolMini_level1.png", 174, 404},
          {"schoolMini_level2.png", 512, 399},
          {"schoolMini_level3.png", 854, 403},
          {"Minigame_back-button.png", -27, 710}}},
        {"addition machine",
         {{"Addmini_Round.png", 355, 675, 1, 1, 0.5, 0.5, Point{398, 652}},
          {"Minigame_back-button.png", 61, 710},
          {"Addmini_button2.png", 927, 610},
          {"Addmini_button2.png", 927, 453},
          {"Addmini_button2.png", 927, 286},
          {"Addmini_machine-answer.png", 717, 543}}},
        {"multiplication cards",
         {{"multimini_square3.png", 243, 537},
          {"multimini_square3.png", 243, 618},
          {"multimini_square3.png", 243, 699},
          {"multimini_square2.png", 139, 389},
          {"multimini_square2.png", 458, 389},
          {"multimini_square2.png", 834, 389},
          {"Minigame_back-button.png", 963, 710},
          {"Minigame_back-button.png", -27, 710}},
         // Free cards stand closer than their height; the scene holds the later one.
         {{"multimini_square3.png", "multimini_square3.png"}}},
        {"number cards",
         {{"Numbermini_number1.png", 521, 378},
          {"Minigame_back-button.png", -12, 710},
          {"Minigame_back-button.png", 675, 710},
          {"Minigame_back-button.png", 1051, 710}}},
        {"puzzle",
         {{"playpuzzle_object1.png", 198, 593},
          {"playpuzzle_object2.png", 504, 593},
          {"playpuzzle_object3.png", 809, 590},
          {"playpuzzle_object4.png", 203, 349},
          {"playpuzzle_object5.png", 512, 329},
          {"playpuzzle_object6.png", 802, 334},
          {"playpuzzle_panelobject1.png", 160, 61},
          {"playpuzzle_panelobject2.png", 697, 63},
          {"playpuzzle_panelobject3.png", 846, 66},
          {"playpuzzle_panelobject4.png", 563, 62},
          {"playpuzzle_panelobject5.png", 303, 61},
          {"playpuzzle_panelobject6.png", 422, 63},
          {"setting_Reset.png", 1007, 710},
          {"Minigame_back-button.png", -27, 710}}},
        {"colour swatches",
         {{"colorgame_color1.png", 516, 535},
          {"colorgame_color2.png", 403, 473},
          {"colorgame_color3.png", 403, 401},
          {"colorgame_color4.png", 403, 329},
          {"colorgame_color5.png", 403, 253},
          {"colorgame_color6.png", 626, 476},
          {"colorgame_color7.png", 626, 399},
          {"colorgame_color8.png", 626, 328},
          {"colorgame_color9.png", 626, 254},
          {"Minigame_back-button.png", -27, 710}}},
        {"colour shown",
         {{"Playcolor_font1.png", 529, 470},
          {"MiniClose.png", 697, 547, btn},
          {"Minigame_back-button.png", -27, 710}}},
        {"playground",
         {{"Minigame_back-button.png", 61, 710, btn},
          {"playground_jumping.png", 186, 608},
          {"playground_slide.png", 530, 588},
          {"playground_slider.png", 529, 365},
          {"Playground_seasaw-centre.png", 771, 118},
          {"playground_swing.png", 830, 637},
          {"playground_horse.png", 243, 161}},
         // Both halves of the slide open the slide.
         {{"playground_slide.png", "playground_slider.png"}}},
    };
    return all;
}

}  // namespace

// For each screen the boxes are computed first and compared afterwards, since a comparison needs
// both boxes of a pair.
TEST(TouchTargets, EachHintedPointAndEachTargetBelongToOneThing) {
    for (const Screen& screen : screens()) {
        // Adds the screen's name to the failures below, which otherwise name only the pictures;
        // Minigame_back-button.png, for one, stands on many screens.
        SCOPED_TRACE(screen.name);
        // Kept in step with the screen's targets: boxes[i] belongs to targets[i].
        std::vector<Box> boxes;
        for (const Target& t : screen.targets) {
            const auto box = boxOf(t);
            // Stops the whole test when a picture does not decode. Carrying on would dereference
            // an empty result, and skipping the entry would shift the later boxes against their
            // targets.
            ASSERT_TRUE(box) << t.file << " is not a picture";
            boxes.push_back(*box);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Target& a = screen.targets[i];
            // The hint is compared with its own target's box only. That it does not fall inside
            // another target's box follows from the overlap check below, except for pairs that are
            // allowed to overlap.
            if (a.touch) {
                EXPECT_TRUE(boxes[i].holds(*a.touch))
                    << a.file << " misses its hint at " << a.touch->x << "," << a.touch->y;
            }
            // Starting after i visits each pair once and keeps a box from being compared with
            // itself. The four targets of the wash basin make six pairs.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Target& b = screen.targets[j];
                // The exception lifts only the overlap check for this pair; a hint on either
                // picture still has to lie in its own box.
                if (allowed(screen, a.file, b.file))
                    continue;
                // Whole boxes are compared, transparent margins included, so two pictures can fail
                // here although their drawn shapes do not meet. The message gives positions as
                // well as names, because a file may be placed more than once on a screen, as
                // Addmini_button2.png is.
                EXPECT_FALSE(boxes[i].overlaps(boxes[j]))
                    << a.file << " at " << a.x << "," << a.y << " overlaps " << b.file << " at " << b.x << ","
                    << b.y;
            }
        }
    }
}
