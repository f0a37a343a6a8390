#pragma once

#include <array>

#include "engine/base/Vec2.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

/// The exit question the back key opens in a scene of the day: "Yes" leaves for character selection,
/// "No" closes it. The scene adds it at z 100 with tag 555. Its touch listener never swallows.
class ExitPopup : public engine::Layer {
public:
    /// A new question (release pool), or null when the layer cannot initialise.
    static ExitPopup* create();
    bool init() override;
    /// Never scheduled.
    void update(float delta) override;
    /// The question ignores keys; the scene's back key closes it.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;
    /// Closing the question forgets it in every exit-question global.
    void cleanup() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    /// Round fade of 1 s to character selection.
    void redirect();

    engine::Label* yesLabel = nullptr;
    engine::Label* noLabel = nullptr;
    engine::Label* questionLabel = nullptr;
    /// The last touch in the question's space.
    engine::Vec2 touchPoint;
    /// The dimmed screen; while it runs an action the question takes no tap.
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* box = nullptr;
    engine::Sprite* yesButton = nullptr;
    engine::Sprite* noButton = nullptr;

protected:
    ~ExitPopup() override;

private:
    void forgetInGlobals();
};

// Each exit-question scene keeps the question it opened in one of these; a closed question is cleared
// from them, so none ever points at a freed question.
extern ExitPopup* exit_popup;
extern ExitPopup* exit_popup1;
extern ExitPopup* exit_popup2;
extern ExitPopup* exit_popup3;
extern ExitPopup* exit_popup4;
extern ExitPopup* exit_popup5;
extern ExitPopup* exit_popup6;
extern ExitPopup* exit_popup7;
extern ExitPopup* exit_popup8;
extern ExitPopup* exit_popup9;
extern ExitPopup* exit_popup10;
extern ExitPopup* exit_popup11;
extern ExitPopup* exit_popup12;
extern ExitPopup* exit_popup13;
extern ExitPopup* exit_popup14;
extern ExitPopup* exit_popup15;

/// Every exit-question global above, `exit_popup` first.
std::array<ExitPopup**, 16> exitQuestionGlobals();
