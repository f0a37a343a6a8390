#pragma once

#include "engine/nodes/Scene.h"

namespace engine {

class FiniteTimeAction;

/// A scene that takes the director from the running scene (outgoing) to another (incoming) over a
/// duration; hand it to `Director::replaceScene`. While it runs it is the director's running scene.
///
/// Enter: the transition enters, the shared event dispatcher is switched off, the outgoing scene is told
/// its exit transition starts, and the incoming scene enters (its timers and actions count from now,
/// while it may still be hidden). The outgoing scene keeps running. Subclasses run their effect in
/// `onEnter` and end it with `finish`.
/// Exit (once finished): the dispatcher is switched on whatever its state, the outgoing scene exits (and
/// is cleaned up), the incoming scene is told its entrance finished and becomes the running scene
/// without entering again.
/// Drawing: the outgoing and incoming scenes (each only when visible), then the transition's children.
class TransitionScene : public Scene {
public:
    /// Null when `scene` is null.
    static TransitionScene* create(float duration, Scene* scene);

    /// Takes the incoming scene; the outgoing one is the director's running scene now.
    virtual bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;

    /// Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();
    /// Ends the transition: the director makes the incoming scene the running scene between frames.
    void finish();
    /// `hideOutShowIn` and `finish` as steps of an action sequence.
    FiniteTimeAction* createHideOutShowInStep();
    FiniteTimeAction* createFinishStep();

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

protected:
    TransitionScene() = default;
    ~TransitionScene() override;

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.0f;
    bool m_finished = false;
};

}  // namespace engine
