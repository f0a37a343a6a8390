/*
 * Turns picture file names into sprites and hands them to the sprite-based item, which does the
 * layout and switching. The shorter create overloads fill in an empty disabled name or a null
 * callback and end in the four-argument one.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/nodes/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    // An empty name means no picture. For the selected and disabled ones that is allowed; a null
    // normal picture makes the init below fail, and create returns null.
    Node* normalImage = normal.empty() ? nullptr : Sprite::create(normal);
    Node* selectedImage = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledImage = disabled.empty() ? nullptr : Sprite::create(disabled);
    auto* item = new MenuItemImage();
    if (!item->initWithNormalSprite(normalImage, selectedImage, disabledImage, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace engine
