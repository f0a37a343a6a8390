#pragma once

#include "engine/nodes/Node.h"

namespace engine {

/// The root of a tree the director runs. Its content size is the window size; its position places its
/// bottom-left corner and it scales about its anchor (the centre by default).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
