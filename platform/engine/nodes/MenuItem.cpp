/*
 * Keeps the enabled and selected flags and the callback of a pressable node; the flags are plain
 * state here, and subclasses override the setters to change their look.
 */
#include "engine/nodes/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) {
        return false;
    }
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // The callback may remove the item (or its menu); keep it alive for the call.
        retain();
        // Runs a copy, because the callback may call setCallback on this item and so destroy the
        // function object being executed.
        Callback callback = m_callback;
        callback(this);
        release();
    }
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

Rect MenuItem::rect() const {
    return {0.0f, 0.0f, getContentSize().width, getContentSize().height};
}

}  // namespace engine
