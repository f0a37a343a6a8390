#pragma once

#include "engine/nodes/MenuItem.h"

namespace engine {

/// A menu item made of a normal picture, and optionally pictures shown while pressed and while disabled.
/// Its content size is the normal picture's.
class MenuItemSprite : public MenuItem {
public:
    /// Null when `normal` is null.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

protected:
    MenuItemSprite() = default;

private:
    void showImages();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine
