#pragma once

#include "engine/base/Vec2.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

/// The menu-button overlay a scene of the day lays over itself: one button in the top-left corner that
/// leads back to character selection. Its taps start 1.1 s after creation; it never swallows a touch.
class CommonClass : public engine::Layer {
public:
    /// A new overlay (release pool), or null when the layer cannot initialise.
    static CommonClass* create();
    bool init() override;
    /// Never scheduled.
    void update(float delta) override;
    /// The overlay ignores keys.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    /// Switch only the overlay's own touch listener.
    void EnableTouch();
    void DisableTouch();
    /// Round fade of 1 s to character selection.
    void Redirect();

    /// "Setting_menu.png", tag 10; hidden or busy (running an action) it ignores taps.
    engine::Sprite* menuButton = nullptr;
    /// The last touch in the overlay's space.
    engine::Vec2 touchPoint;

private:
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    float m_menuScaleX = 0.0f;
};

/// Leaves the day: the running scene is replaced through a 1 s round fade by a new character selection,
/// and every scene below the running one is dropped at the same change, so the stack then holds
/// character selection alone.
void leaveForCharacterSelection();
