#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

/// The road both bus rides play on: a strip of scenery four screens wide (the bus stop at its left end,
/// the school at its right end) in `worldLayer`, the bus in `busLayer` over it, and the four classmates,
/// each present three times (from the front, as a rider from the side, from behind).
///
/// A ride derives from it through `SceneBase<Ride, BusRoad>`, builds the strip, the bus and the
/// classmates with the calls below in its `Create_PlayArea`, and writes its own script around the bus's
/// four moves: drive in, wait, drive (the road scrolls under the standing bus), drive off. Classmate k is
/// always the same child, 1 "Boy 1", 2 "Boy 2", 3 "Girl 1", 4 "Girl 2", whoever the player is.
class BusRoad : public GameScene {
public:
    /// The three ways a classmate is seen.
    enum class Kid { Front, Side, Back };

    /// Stores `worldTouchPoint`; a ride calls it first from its own handlers.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The camera: at x 0 the window shows the bus-stop end, at x -3072 the school end (z 1).
    engine::Layer* worldLayer = nullptr;
    /// The bus, its shadow and its riders, always over the road (z 2).
    engine::Layer* busLayer = nullptr;
    skeleton::SkeletonNode* busSkeleton = nullptr;
    /// The bus loop now sounding.
    unsigned busSoundId = 0;
    /// Indexed by classmate, 1 to 4.
    skeleton::SkeletonNode* frontKid[5] = {};
    skeleton::SkeletonNode* sideKid[5] = {};
    skeleton::SkeletonNode* backKid[5] = {};
    engine::Sprite* frontShadow[5] = {};
    engine::Sprite* backShadow[5] = {};
    /// The last touch in `worldLayer`'s space, for what scrolls with the road.
    engine::Vec2 worldTouchPoint;
    /// Every picture of the strip in the order built.
    std::vector<engine::Sprite*> scenery;
    /// The one-use target of the ride to school (opacity 254 until a ride allows it).
    engine::Sprite* school = nullptr;
    /// The first grass tile (the ride to school's back-key cool-down node).
    engine::Sprite* firstGrass = nullptr;

protected:
    /// Adds `worldLayer` at z 1 with the whole strip.
    void Create_RoadScenery();
    /// Adds `busLayer` at z 2 at `start`; after 1.5 s it drives to (0, 0) in 5 s.
    void driveBusIn(const engine::Vec2& start);
    /// Adds the bus skeleton to `busLayer` at z 1, scale 1, with its waiting queue: four drives, a slow
    /// down and a looping idle, all on track 1.
    void createBus(const char* baseName, const engine::Vec2& point);
    /// Seven drives on track 1 and, 9 s in, a slow-down and idle on track 0; the bus's run loop replaces
    /// its idle loop. The ride scrolls `worldLayer` itself.
    void startDriving();
    /// At the stop: the idle loop replaces the run loop.
    void stopAtTheStop();
    /// Drives off to `target` in 5 s, looping "Drive", with one last run sound that nobody stops.
    void driveBusOff(const engine::Vec2& target);
    /// The bus coming in, then its idle loop.
    void playBusArrival();
    /// The outdoor ambience, looping until the ride leaves.
    void playAmbience();

    /// Classmate k as seen `kid`: the skeleton at `point` and z in `parent`, scale `scale` with x scale
    /// `BtnScaleY` x `scaleX`, the slots that view does not show hidden, and (front and back) a shadow
    /// child. Stored in the matching array.
    skeleton::SkeletonNode* createKid(Kid kid, int k, engine::Node* parent, float scale, float scaleX,
                                      const engine::Vec2& point, int z);
    /// The riders' reactions: each rider speaks "%s_%s.mp3" of `prefixes[k]` only while in sight.
    /// Schedule `randomAnimation` to run them.
    void addRiderReactions(const std::string (&prefixes)[10]);

private:
    void playBusLoop(const char* file);
};
