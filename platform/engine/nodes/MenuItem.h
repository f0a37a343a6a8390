#pragma once

#include <functional>

#include "engine/nodes/Node.h"

namespace engine {

/// Something a menu can press: an enabled item that the finger went down and came up on calls its
/// callback with itself as the sender.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    /// An item of no size with the callback.
    static MenuItem* create(Callback callback = nullptr);

    bool initWithCallback(Callback callback);
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// Calls the callback (when enabled).
    virtual void activate();
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item or came up.
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    /// The item's content rectangle in its own space, where hits are tested.
    Rect rect() const;

protected:
    MenuItem();

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
