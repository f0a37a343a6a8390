#pragma once

#include <cstdint>

#include "engine/nodes/Node.h"

namespace engine {

/// The root of a tree the director runs. Its content size is the window size; its position places its
/// bottom-left corner and it scales about its anchor (the centre by default).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    /// How many scenes (transitions included) this process has constructed; a frame that raises it is a
    /// frame that built a scene.
    static std::uint64_t getConstructedCount();

protected:
    Scene();
};

}  // namespace engine
