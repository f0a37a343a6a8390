#pragma once

#include <array>

#include "engine/base/Size.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class Menu;
class MenuItemImage;
class Node;
class Ref;
}  // namespace engine

/// The popup in which the child picks one of the eleven languages. The main screen and character
/// selection add it at z 500 with tag 2000. A language button stores the choice, tells the host and
/// restarts at a new main screen 0.3 s later; the close button removes the popup 0.3 s later. Its two
/// menus take every touch, so nothing underneath can be touched while it is open.
class LanguageSelection : public engine::Layer {
public:
    static constexpr int kTag = 2000;
    static constexpr int kBackdropTag = 1000;
    static constexpr int kCloseTag = 1001;
    static constexpr int kLanguageCount = 11;

    /// A new popup (release pool), or null when the layer cannot initialise.
    static LanguageSelection* create();
    /// A new popup added to the scene layer at z 500 with tag 2000 and x scale `BtnScaleY`, as the main
    /// screen and character selection open it; null when it cannot be made.
    static LanguageSelection* openOver(engine::Node* scene);
    /// The language index that button `button` (0 to 10) stands for, or -1.
    static int languageOfButton(int button);

    bool init() override;
    /// The popup ignores keys; the scene that opened it closes it on the back key.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;
    /// A removed popup is forgotten by the globals that hold it.
    void cleanup() override;

    /// The callback of the close button and of every language button, told apart by the sender's tag.
    void Button_TouchMethod(engine::Ref* sender);
    /// Replaces the running scene with a new main screen, without a transition.
    void navigate();
    /// Shows the host's promotion button (and its home-screen popup on the main screen), then goes.
    void removeFromParentTHIS();

    /// The close button and the eleven language buttons.
    engine::Menu* buttonsMenu = nullptr;
    /// The window size when the popup was built.
    engine::Size winSize;
    /// The dimmed full-window backdrop, in a menu of its own, that absorbs every other touch.
    engine::MenuItemImage* backdropItem = nullptr;
    engine::MenuItemImage* closeBtn = nullptr;
    std::array<engine::MenuItemImage*, kLanguageCount> languageBtn{};

protected:
    ~LanguageSelection() override;

private:
    void pulse(engine::MenuItemImage* button);
    void forgetInGlobals();
};

// The popup opened from the main screen and from character selection; the popup clears the one that
// holds it when it goes. Multi_Level is defined with the popup; isMainScreen and Multi_Main are the main
// screen's.
extern bool isMainScreen;
extern LanguageSelection* Multi_Main;
extern LanguageSelection* Multi_Level;
