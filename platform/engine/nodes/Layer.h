#pragma once

#include "engine/KeyCode.h"
#include "engine/nodes/Node.h"

namespace engine {

class Event;

/// A full-window group: content size of the window, position of its bottom-left corner, scale and
/// rotation about its anchor (the window centre by default). It draws nothing itself. Game scenes derive
/// from it and override `init`, `update` and `onKeyReleased`.
class Layer : public Node {
public:
    static Layer* create();
    /// Fails only when the node cannot be initialised.
    bool init() override;
    bool isLayer() const override { return true; }

    /// Key hooks a scene class binds its keyboard listener to; they do nothing here.
    virtual void onKeyPressed(KeyCode keyCode, Event* event);
    virtual void onKeyReleased(KeyCode keyCode, Event* event);

protected:
    Layer();
};

}  // namespace engine
