#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Touch;

/// A node of the scene tree: a transform (position, anchor, scale, rotation), visibility, opacity and
/// colour, a z-ordered list of children it owns, the actions running on it and the callbacks scheduled
/// on it.
///
/// Lifecycle: a node is "running" while it is part of the director's running scene tree. `onEnter` runs
/// parent first, then children; `onExit` runs children first, then the parent. While a node is not
/// running, its actions, scheduled callbacks and listeners are held: they were counted from the moment
/// they were made but advance only once the node enters. A push of another scene makes the covered scene
/// exit (everything of it stands still) and the pop makes it enter again. `cleanup` drops the node's
/// actions, callbacks and listeners for good, without calling any action's stop hook.
class Node : public Ref {
public:
    /// Tag of a node that was never given one; no game tag equals it.
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // -- lifecycle -----------------------------------------------------------
    /// Initialises the node; subclasses call the base first. Returns false when the node is unusable.
    virtual bool init();
    /// The node becomes part of the running tree (parent first, then children).
    virtual void onEnter();
    /// After `onEnter`, once a transition into the node's scene has finished (at once without one).
    virtual void onEnterTransitionDidFinish();
    /// Before `onExit`, when a transition out of the node's scene starts.
    virtual void onExitTransitionDidStart();
    /// The node leaves the running tree (children first, then the node).
    virtual void onExit();
    /// Drops every action, scheduled callback and listener of the node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // -- tree ----------------------------------------------------------------
    /// Adds a child at z 0 with the child's own tag.
    virtual void addChild(Node* child);
    /// Adds a child at the given z with the child's own tag.
    virtual void addChild(Node* child, int localZOrder);
    /// Adds a child at the given z and tag. Among equal z, later children are drawn on top.
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// Removes a child; with `cleanup` its actions, callbacks and listeners (and its descendants') die.
    /// Safe from inside the child's own callbacks: the child lives on until the end of the frame.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first direct child with the tag.
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Removes the node from its parent, with clean-up.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// The first direct child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// The first direct child with the name, or null.
    Node* getChildByName(const std::string& name) const;
    /// The children in drawing order (ascending z, equal z in order of arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    /// Re-sorts the node among its siblings: it is drawn above those that already have this z.
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    /// True for layers and everything derived from them.
    virtual bool isLayer() const { return false; }

    // -- transform -----------------------------------------------------------
    /// Where the anchor point sits in the parent (for layers and scenes: where the bottom-left corner sits).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    /// The pivot of scale and rotation, as a fraction of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// With this on (layers, scenes, menus) the position places the bottom-left corner while scale and
    /// rotation still pivot on the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    /// Sets both scales; a negative scale mirrors the node and its children.
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale (the scale of a uniformly scaled node).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Degrees; positive turns clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    /// The node's own content rectangle (not its children) in the parent's space, axis-aligned.
    virtual Rect getBoundingBox() const;
    /// Maps the node's space into the parent's.
    AffineTransform getNodeToParentTransform() const;
    /// Maps the node's space into world (design, y up) space through every ancestor.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    /// A world point in the node's space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// A point of the node's space in world space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The touch's location (design units) in the node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // -- look ----------------------------------------------------------------
    /// Drawing only: a hidden node keeps its actions, its bounding box and its listeners.
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    /// 0 to 255, read back exactly as set.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_opacity; }
    /// When on, children are drawn with this node's opacity multiplied in (off by default).
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }

    // -- actions -------------------------------------------------------------
    /// Runs the action on this node; it counts as running from now on, and advances once the node runs.
    /// Returns the action.
    Action* runAction(Action* action);
    /// Takes the action off without calling its stop hook.
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Actions run on this node and not yet finished or stopped (its children's not included).
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // -- scheduling ----------------------------------------------------------
    /// Calls `update(dt)` every frame while the node runs, priority 0.
    void scheduleUpdate();
    /// Lower priorities run first in a frame.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// The per-frame hook.
    virtual void update(float delta);
    /// Calls the callback every `interval` seconds (0: every frame) until unscheduled; the first call
    /// comes one interval from now. A key already scheduled on this node adds nothing.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key);
    /// After `delay`, then every `interval`, `repeat` more times (`REPEAT_FOREVER` for no end).
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    /// Once after `delay` seconds. A key already pending adds nothing and keeps its first time.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Cancels the callback with the key; harmless when none is scheduled.
    void unschedule(const std::string& key);
    /// Cancels every callback of the node, the per-frame update included.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    /// Member-function forms: the function itself is the key.
    template <class T>
    void schedule(void (T::*selector)(float), float interval);
    template <class T>
    void schedule(void (T::*selector)(float));
    template <class T>
    void schedule(void (T::*selector)(float), float interval, unsigned int repeat, float delay);
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay);
    template <class T>
    void unschedule(void (T::*selector)(float));
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const;

    /// Holds or releases this node's actions, callbacks and listeners (children untouched).
    void pause();
    void resume();

    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

    // -- drawing -------------------------------------------------------------
    /// Draws the node and its visible subtree: children with negative z first, then the node, then the
    /// rest. `parentTransform` maps the parent's space to world space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentOpacity);
    /// Draws the node's own content with the given world transform and opacity (0-255). Draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform,
                      std::uint8_t displayedOpacity);

    // -- engine services -------------------------------------------------------
    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }

protected:
    Node();
    ~Node() override;

    /// Sorts the children by z and arrival when a change left them unsorted.
    void sortAllChildren() const;
    /// Key for a member-function callback.
    template <class T>
    static std::string selectorKey(void (T::*selector)(float));

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool doCleanup);
    void markTransformDirty();

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    int m_localZOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    bool m_running = false;
    bool m_cascadeOpacity = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
};

template <class T>
std::string Node::selectorKey(void (T::*selector)(float)) {
    std::string key = "@selector:";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&selector);
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < sizeof(selector); ++i) {
        key += hex[bytes[i] >> 4];
        key += hex[bytes[i] & 15];
    }
    return key;
}

template <class T>
void Node::schedule(void (T::*selector)(float), float interval) {
    T* self = static_cast<T*>(this);
    schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, selectorKey(selector));
}

template <class T>
void Node::schedule(void (T::*selector)(float)) {
    schedule(selector, 0.0f);
}

template <class T>
void Node::schedule(void (T::*selector)(float), float interval, unsigned int repeat, float delay) {
    T* self = static_cast<T*>(this);
    schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
             selectorKey(selector));
}

template <class T>
void Node::scheduleOnce(void (T::*selector)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, selector](float dt) { (self->*selector)(dt); }, delay, selectorKey(selector));
}

template <class T>
void Node::unschedule(void (T::*selector)(float)) {
    unschedule(selectorKey(selector));
}

template <class T>
bool Node::isScheduled(void (T::*selector)(float)) const {
    return isScheduled(selectorKey(selector));
}

}  // namespace engine
