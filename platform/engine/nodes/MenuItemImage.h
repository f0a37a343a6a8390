#pragma once

#include <string>

#include "engine/nodes/MenuItemSprite.h"

namespace engine {

/// A menu item from picture files (normal, selected, optionally disabled). Null when the normal picture
/// cannot load.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
