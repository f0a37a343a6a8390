/*
 * Shows one of up to three child pictures according to the enabled and selected flags of the base
 * item. Each state change first updates the base flag and then calls showImages, which reads it,
 * so that order must stay.
 */
#include "engine/nodes/MenuItemSprite.h"

namespace engine {

namespace {
// Puts the picture's bottom-left corner on the item's origin, so the normal picture covers exactly
// the rectangle tested for hits.
void placeImage(Node* image) {
    if (image) {
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2{});
    }
}
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (normal == nullptr || !initWithCallback(std::move(callback))) {
        return false;
    }
    m_normal = normal;
    m_selectedImage = selected;
    m_disabled = disabled;
    for (Node* image : {normal, selected, disabled}) {
        if (image) {
            placeImage(image);
            // The child list holds the references; the three members are plain pointers. addChild
            // refuses a node with a parent, so each picture must come without one.
            addChild(image);
        }
    }
    setContentSize(normal->getContentSize());
    showImages();
    return true;
}

void MenuItemSprite::showImages() {
    Node* shown = m_normal;
    // A disabled item without a disabled picture falls back to the normal one, even while it is
    // still selected.
    if (!isEnabled() && m_disabled) {
        shown = m_disabled;
    } else if (isEnabled() && isSelected() && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

}  // namespace engine
