/*
 * Turns one finger's touches into item presses. onEnter registers a swallowing listener that calls
 * the touch methods: a claimed touch sets m_tracking and selects an item, moves shift the
 * selection, and the end fires whatever is still selected. m_selectedItem is a counted reference,
 * so a change to it must keep retain and release in balance.
 */
#include "engine/nodes/Menu.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

Menu::~Menu() {
    safeRelease(m_selectedItem);
    safeRelease(m_listener);
}

Menu* Menu::create() {
    return createWithArray({});
}

void Menu::setSelectedItem(MenuItem* item) {
    // Held while pressed, so an item removed under the finger is not used after it is gone.
    safeRetain(item);
    // Released only after the new item is retained, so passing the item already held cannot drop
    // its last reference.
    safeRelease(m_selectedItem);
    m_selectedItem = item;
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    int z = 0;
    for (MenuItem* item : items) {
        // The place in the list becomes the z-order: of three items, the last gets 2, is drawn on
        // top and is hit first.
        addChild(item, z++);
    }
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (m_listener == nullptr) {
        // Registered once; it dies with the menu's clean-up.
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->retain();
        m_listener->setSwallowTouches(true);
        m_listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        m_listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        m_listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        m_listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    } else if (!m_listener->isRegistered()) {
        // Clean-up takes the listener off the dispatcher, but the menu's own reference keeps it,
        // so a menu entered again registers the same one.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Children come sorted in drawing order, so walking backwards finds the topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->rect().containsPoint(item->convertToNodeSpace(location))) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (m_tracking || !m_enabled || !isVisible()) {
        return false;
    }
    // Hiding a node changes only its own flag, so a hidden ancestor has to be looked for here.
    for (const Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    m_tracking = true;
    setSelectedItem(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (item != m_selectedItem) {
        if (m_selectedItem) {
            m_selectedItem->unselected();
        }
        setSelectedItem(item);
        if (m_selectedItem) {
            m_selectedItem->selected();
        }
    }
}

void Menu::onTouchEnded(Touch*) {
    m_tracking = false;
    // The local takes over the member's reference before the callback runs; after activate nothing
    // here touches the menu, which the callback may have removed.
    MenuItem* item = m_selectedItem;
    m_selectedItem = nullptr;
    if (item) {
        item->unselected();
        item->activate();
        item->release();
    }
}

void Menu::onTouchCancelled(Touch*) {
    m_tracking = false;
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    setSelectedItem(nullptr);
}

}  // namespace engine
