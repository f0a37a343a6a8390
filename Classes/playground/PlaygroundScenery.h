#pragma once

#include <span>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// A cloud's endless drift across the sky: from wherever it stands, a move to `endX` in `seconds`, then a
/// jump back to `restartX`, again and again at the same height.
struct CloudDrift {
    float seconds;
    float endX;
    float restartX;
};

/// The two clouds of the playground skies.
inline constexpr CloudDrift kCloudDrift1{13.0f, 1000.0f, -500.0f};
inline constexpr CloudDrift kCloudDrift2{17.0f, 1000.0f, -300.0f};

/// One picture of a scene's scenery, centred at (x, y); a cloud also carries its drift.
struct SceneryPicture {
    const char* file;
    float x;
    float y;
    int z;
    const CloudDrift* drift = nullptr;
};

/// The playground's clouds, at their starting points.
inline constexpr SceneryPicture kCloud1{"playground_cloud1.png", 263.0f, 758.0f, 1, &kCloudDrift1};
inline constexpr SceneryPicture kCloud2{"playground_cloud2.png", 128.0f, 756.0f, 1, &kCloudDrift2};

/// Adds the picture through `createSprite`; a cloud is made at (512, 690), put at its starting point at once
/// and set drifting.
engine::Sprite* addSceneryPicture(engine::Node* parent, const SceneryPicture& picture);
/// Adds the pictures in order (later pictures of equal z draw over earlier ones).
void addScenery(engine::Node* parent, std::span<const SceneryPicture> pictures);
