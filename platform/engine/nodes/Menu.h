#pragma once

#include <type_traits>
#include <vector>

#include "engine/nodes/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// A full-window layer of menu items with its own touch listener. It claims a touch that starts on an
/// enabled, visible item (tested in the item's own space, so scale counts) and swallows it; the pressed
/// item shows its selected picture while held and fires when the finger comes up on it. A disabled menu
/// claims nothing, so the touch falls through.
class Menu : public Layer {
public:
    /// An empty menu.
    static Menu* create();
    /// `Menu::create(a, b)`; a trailing nullptr is accepted and ignored.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    void onEnter() override;
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// The item being held, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

protected:
    Menu() = default;
    ~Menu() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    void setSelectedItem(MenuItem* item);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

template <class... Items>
Menu* Menu::create(MenuItem* first, Items... rest) {
    std::vector<MenuItem*> items;
    if (first) {
        items.push_back(first);
    }
    auto add = [&](auto item) {
        if constexpr (!std::is_same_v<decltype(item), std::nullptr_t>) {
            if (item) {
                items.push_back(item);
            }
        }
    };
    (add(rest), ...);
    return createWithArray(items);
}

}  // namespace engine
