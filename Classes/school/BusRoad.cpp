/*
 * Builds the road, the bus and the classmates, and offers a ride the movements and sounds of the
 * bus as separate calls. Driving in and off moves busLayer, while the drive between the stops only
 * animates the bus and leaves the scrolling of worldLayer to the ride. The bus has one loop at a
 * time, remembered in busSoundId from call to call. Order matters: Create_RoadScenery has to run
 * before the first touch is handled, driveBusIn before createBus, and the side views must exist
 * before addRiderReactions.
 */
#include "school/BusRoad.h"

#include <iterator>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "school/SchoolFigures.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/SetAnimation.h"

namespace {

constexpr int kBusTrack = 1;
// Four tiles centred at 512, 1536, 2560 and 3584 cover x 0 to 4096 without a gap.
constexpr float kTileWidth = 1024.0f;
constexpr float kDriveInDelay = 1.5f;
constexpr float kBusMove = 5.0f;
constexpr float kSlowDownAfter = 9.0f;
// Counts only the drives queued behind the first one, so seven are played in all.
constexpr int kDrivesWhileScrolling = 6;

// The strip up to its tiles, in the order built (which is also the drawing order at equal z).
constexpr RoomPicture kBeforeTiles[] = {
    {"roadview_mountain1.png", 205, 519, 1},  {"roadview_mountain3.png", 2684, 496, 1},
    {"roadview_mountain3.png", 3272, 506, 1}, {"roadview_tree1.png", 73, 436, 2},
    {"roadview_home3.png", 182, 474, 2},      {"roadview_object3.png", 192, 340, 2},
    {"roadview_home2.png", 1026, 490, 2},     {"roadview_tree3.png", 905, 483, 2},
    {"roadview_home5.png", 1813, 490, 2},     {"roadview_home5.png", 1897, 480, 2},
    {"roadview_tree6.png", 2016, 434, 2},     {"roadview_home1.png", 1645, 498, 2},
    {"roadview_tree4.png", 1477, 490, 2},     {"roadview_object8.png", 1560, 437, 2},
    {"roadview_home1.png", 2505, 504, 2},     {"roadview_home2.png", 2651, 456, 2},
    {"roadview_tree4.png", 2595, 448, 2},     {"roadview_tree5.png", 2202, 420, 2},
    {"roadview_tree11.png", 3000, 486, 2},    {"roadview_object1.png", 2422, 361, 2},
    {"roadview_home3.png", 3104, 489, 2},     {"roadview_object4.png", 3119, 404, 2},
    {"roadview_tree9.png", 3238, 481, 2},
};

// After the school; the first tree11 stands exactly on the one before the tiles.
constexpr RoomPicture kAfterSchool[] = {
    {"roadview_tree11.png", 3000, 486, 2},     {"roadview_tree5.png", 3404, 475, 2},
    {"roadview_object1.png", 3369, 354, 2},    {"roadview_tree13.png", 4044, 487, 2},
    {"roadview_tree11.png", 3877, 447, 2},     {"roadview_tree11.png", 3958, 423, 2},
    {"roadview_school-way.png", 3633, 370, 2},
};

// Indexed by classmate, with entry 0 as filler: 1 and 3 share one skeleton, 2 and 4 the other.
const char* const kBackNames[5] = {"", "Back_Charcter", "Back_Charcter_2", "Back_Charcter",
                                   "Back_Charcter_2"};
// The two back skeletons serve both sexes: the boys go without the girl's hair and dress.
const char* const kBoyBackHidden[] = {"Girl_Hair", "Girl_Dress"};

// The repeats shift the odds: in an even draw "Happy" would come up three times in five.
const char* const kRiderReactions[] = {"Idle_Eb", "Happy", "Happy", "Happy_Eb", "Happy"};

constexpr engine::Vec2 kBackShadowPlace{0, 30};
constexpr engine::Vec2 kFrontShadowPlace{-30, 160};

}  // namespace

// -- the strip -----------------------------------------------------------------

void BusRoad::Create_RoadScenery() {
    worldLayer = engine::Layer::create();
    addChild(worldLayer, 1);
    // Files every picture in scenery as well, and returns it for the few that are also kept by
    // name.
    auto add = [this](const char* file, float x, float y, int z) {
        engine::Sprite* picture = createSprite(worldLayer, file, x, y, z);
        scenery.push_back(picture);
        return picture;
    };
    // The sky comes first because the mountains, grass and road share its z 1 and must be drawn
    // over it.
    for (int tile = 0; tile < 4; ++tile) {
        add("roadview_sky.png", 512 + kTileWidth * static_cast<float>(tile), 384, 1);
    }
    for (const RoomPicture& picture : kBeforeTiles) {
        add(picture.file, picture.x, picture.y, picture.z);
    }
    // Built after the mountains, so that at equal z the grass and road cover their lower parts;
    // the houses and trees at z 2 stay in front of both.
    for (int tile = 0; tile < 4; ++tile) {
        const float x = 512 + kTileWidth * static_cast<float>(tile);
        engine::Sprite* grass = add("roadview_grass.png", x, 384, 1);
        if (tile == 0) {
            firstGrass = grass;
        }
        add("roadview_road.png", x, 384, 1);
    }
    add("roadview_bus-stand.png", 664, 417, 2);
    add("roadview_bus-stop-icon.png", 257, 413, 2);
    // With worldLayer at x -3072 the school stands at 3653 - 3072 = 581 in the window.
    school = add("roadview_school.png", 3653, 499, 2);
    // The school starts out as already used, so a ride has to open it before it can serve as a
    // target.
    markUsed(school);
    for (const RoomPicture& picture : kAfterSchool) {
        add(picture.file, picture.x, picture.y, picture.z);
    }
}

// -- the bus -------------------------------------------------------------------

void BusRoad::driveBusIn(const engine::Vec2& start) {
    // The layer moves, not the skeleton, so everything placed in it travels along. It comes to
    // rest at (0, 0) after 1.5 + 5 = 6.5 s, and from then on positions in busLayer are window
    // positions.
    busLayer = engine::Layer::create();
    addChild(busLayer, 2);
    busLayer->setPosition(start);
    busLayer->runAction(engine::Sequence::create(engine::DelayTime::create(kDriveInDelay),
                                                 engine::MoveTo::create(kBusMove, engine::Vec2{0, 0})));
}

void BusRoad::createBus(const char* baseName, const engine::Vec2& point) {
    busSkeleton = createChild(busLayer, baseName, 1.0f, point, 1);
    // Each run is played once, not looped, so that the queue can advance; only the closing "Idle"
    // loops, and it begins when the slow-down has ended.
    busSkeleton->setAnimation(kBusTrack, "Drive", false);
    for (const char* run : {"Drive", "Drive", "Drive", "Spped_Down"}) {
        busSkeleton->addAnimation(kBusTrack, run, false, 0.0f);
    }
    busSkeleton->addAnimation(kBusTrack, "Idle", true, 0.0f);
}

void BusRoad::startDriving() {
    // Setting instead of adding drops whatever is left of the waiting queue from createBus, so the
    // bus drives off at once.
    busSkeleton->setAnimation(kBusTrack, "Drive", false);
    for (int run = 0; run < kDrivesWhileScrolling; ++run) {
        busSkeleton->addAnimation(kBusTrack, "Drive", false, 0.0f);
    }
    // The delay runs as an action of its own, apart from the animation queue, so the slow-down
    // comes at 9 s however long the seven drives last.
    busSkeleton->runAction(engine::Sequence::create(engine::DelayTime::create(kSlowDownAfter),
                                                    SetAnimation::create(busSkeleton, "Spped_Down", false),
                                                    AddAnimation::create(busSkeleton, "Idle", false)));
    playBusLoop("bus run sound.mp3");
}

void BusRoad::stopAtTheStop() {
    playBusLoop("bus Idle.mp3");
}

void BusRoad::driveBusOff(const engine::Vec2& target) {
    stopSceneLoop(busSoundId);
    // Back to its starting value, so that a later playBusLoop does not pass on the id of a loop
    // already stopped.
    busSoundId = 0;
    playEffectOnce("bus run sound.mp3");
    // Looped, so the wheels need no fixed number of runs to last through the 5 s move.
    busSkeleton->setAnimation(kBusTrack, "Drive", true);
    busLayer->runAction(engine::MoveTo::create(kBusMove, target));
}

void BusRoad::playBusArrival() {
    playEffectOnce("bus coming sound.mp3");
    playBusLoop("bus Idle.mp3");
}

void BusRoad::playAmbience() {
    playSceneLoop("Outdoor Ambiance.mp3");
}

void BusRoad::playBusLoop(const char* file) {
    // The old loop must stop before the id is overwritten: the field holds the only handle to it,
    // and without it the loop would go on sounding under the new one.
    stopSceneLoop(busSoundId);
    busSoundId = playSceneLoop(file);
}

// -- the classmates --------------------------------------------------------------

skeleton::SkeletonNode* BusRoad::createKid(Kid kid, int k, engine::Node* parent, float scale, float scaleX,
                                           const engine::Vec2& point, int z) {
    // k has to be 1 to 4, as it indexes the name table and the arrays of five below. A second call
    // for the same view and classmate replaces the stored pointer but does not remove the earlier
    // figure.
    const char* name = kid == Kid::Front  ? frontSkeletonName(k)
                       : kid == Kid::Side ? sideSkeletonName(k)
                                          : kBackNames[k];
    skeleton::SkeletonNode* body = createChild(parent, name, scale, point, z);
    body->setScaleX(BtnScaleY * scaleX);
    switch (kid) {
        case Kid::Front:
            hideMorningClothes(body);
            frontShadow[k] = createSprite(body, "Common_Shadow.png", kFrontShadowPlace, -1);
            frontKid[k] = body;
            break;
        case Kid::Side:
            if (isGirl(k)) {
                hideGirlNightClothes(body);
            }
            sideKid[k] = body;
            break;
        case Kid::Back:
            // Classmate 1 therefore uses the same back skeleton as classmate 3, only without these
            // two slots.
            if (!isGirl(k)) {
                for (const char* slot : kBoyBackHidden) {
                    HideSlot(body, slot);
                }
            }
            backShadow[k] = createSprite(body, "Common_Shadow.png", kBackShadowPlace, -1);
            backKid[k] = body;
            break;
    }
    return body;
}

void BusRoad::addRiderReactions(const std::string (&prefixes)[10]) {
    for (int k = 1; k <= 4; ++k) {
        // The callback keeps this pointer and reads the prefix each time it builds a file name, so
        // the caller's array must outlive the riders; a local array would leave it dangling.
        const std::string* prefix = &prefixes[k];
        IdleCharacter& rider = addIdleCharacter(
            sideKid[k], {std::begin(kRiderReactions), std::end(kRiderReactions)}, {"Idle", "Idle_Eb"},
            [prefix](const std::string& animation) { return playerVoiceFile(*prefix, animation); });
        rider.speaksOnlyWhenOpaque = true;
    }
}

// -- touches ---------------------------------------------------------------------

bool BusRoad::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    // Converted at the moment of the event: with worldLayer at x -3072, a touch at window x 500 is
    // stored as 3572. If the road scrolls under a resting finger, the stored point stays as it is
    // until the next event.
    worldTouchPoint = touchInNodeSpace(worldLayer, touch);
    return true;
}

void BusRoad::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    worldTouchPoint = touchInNodeSpace(worldLayer, touch);
}

void BusRoad::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    worldTouchPoint = touchInNodeSpace(worldLayer, touch);
}
