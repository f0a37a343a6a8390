/*
 * Keeps a tree of reference-counted nodes and carries entering, leaving, clean-up and drawing down
 * through it. A parent holds one reference to each child, while the child's parent pointer is a
 * plain one that is reset when the two part. Actions and timed callbacks live in shared managers
 * keyed by the node; they are paused until the node is entered and resumed by onEnter. The child
 * list and the local matrix are brought up to date lazily, behind dirty flags that changes set and
 * readers clear.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"

namespace engine {

namespace {
// Gives a number larger than all earlier ones, shared by all nodes, so two siblings cannot tie
// when sorted.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

std::uint8_t multiplyOpacity(std::uint8_t a, std::uint8_t b) {
    // Adding 127 rounds to the nearest value: 100 and 2 give 327 / 255 = 1, where plain division
    // would give 0. Multiplying by 255 leaves the other value unchanged.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
}  // namespace

Node::Node() {
    Director* director = Director::getInstance();
    // Kept as plain pointers and used without null checks from here to the destructor, so the
    // director's managers must outlive the nodes.
    m_scheduler = director->getScheduler();
    m_actionManager = director->getActionManager();
    m_eventDispatcher = director->getEventDispatcher();
}

Node::~Node() {
    for (Node* child : m_children) {
        // A child may live on through someone else's reference, so it must not keep a pointer to
        // this dead parent.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // The managers know this node by its address, and the scheduled update captures it, so their
    // entries must go before the memory does.
    m_actionManager->removeAllActionsFromTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
    m_eventDispatcher->removeEventListenersForTarget(this);
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

// -- lifecycle ---------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited: a child added from inside a child's onEnter is then
    // entered by addChild itself, and the m_running test below skips it. The loop uses an index
    // because such an addition can reallocate the list.
    m_running = true;
    resume();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        if (!child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Children leave first, while this node still counts as running; its own callbacks and actions
    // pause after them.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        if (child->m_running) {
            child->onExit();
        }
    }
    pause();
    m_running = false;
}

// Drops actions, timed callbacks and event listeners for the whole subtree, unlike onExit, which
// only pauses the first two. A node added again after this has to schedule and listen anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    m_eventDispatcher->removeEventListenersForTarget(this);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->cleanup();
    }
}

// -- tree --------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild of a null node");
        return;
    }
    // Passes the child's present tag, so adding without a tag keeps one set earlier.
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild of a null node");
        return;
    }
    if (child->m_parent != nullptr || child == this) {
        ENGINE_ASSERT(false, "child already has a parent");
        return;
    }
    // Reference, parent and list entry are in place before onEnter, so the child's hook can
    // already use its parent.
    child->retain();
    child->m_parent = this;
    child->m_tag = tag;
    insertChild(child, localZOrder);
    // Under a parent that is not running the child just waits; the parent's own onEnter reaches it
    // later.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->m_localZOrder = localZOrder;
    // The fresh number places the child after siblings of equal z-order. It is appended unsorted,
    // and the dirty flag leaves the sorting to the next reader.
    child->m_orderOfArrival = nextArrival();
    m_children.push_back(child);
    m_childrenDirty = true;
}

void Node::detachChild(Node* child, bool doCleanup) {
    // Exit comes before clean-up, and both come while the parent pointer is still set, so the
    // hooks can reach the parent.
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    // The child must be in this list, since erase needs a real position; removeChild ensures it by
    // comparing the parent.
    m_children.erase(std::find(m_children.begin(), m_children.end(), child));
    // The parent's reference goes to the release pool, so a node removed inside its own callback lives
    // until the end of the frame.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Looks at the list afresh in each round, because exit hooks may change it. Taking the last
    // child means erase has nothing to shift.
    while (!m_children.empty()) {
        detachChild(m_children.back(), cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // The first one added among equals, whatever the drawing order.
    Node* found = nullptr;
    for (Node* child : m_children) {
        if (child->m_tag == tag && (found == nullptr || child->m_orderOfArrival < found->m_orderOfArrival)) {
            found = child;
        }
    }
    return found;
}

Node* Node::getChildByName(const std::string& name) const {
    // Takes the first match in the list's current order, which sorting can change, unlike the tag
    // search above.
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // Callers get the live list, not a copy, so adding or removing children while walking it
    // invalidates their iterators.
    sortAllChildren();
    return m_children;
}

void Node::sortAllChildren() const {
    if (!m_childrenDirty) {
        return;
    }
    // Lower z-order comes first, and arrival decides ties: z 0 with arrival 7 stands before z 1
    // with arrival 3. std::sort does not keep equal elements in order, so the second key is
    // needed.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::setLocalZOrder(int localZOrder) {
    m_localZOrder = localZOrder;
    // Counts as a new arrival, so the node moves above siblings of the same z-order even when the
    // value is unchanged.
    m_orderOfArrival = nextArrival();
    if (m_parent) {
        m_parent->m_childrenDirty = true;
    }
}

// -- transform ---------------------------------------------------------------

void Node::markTransformDirty() {
    // Marks only this node's matrix. Descendants need no mark, because world matrices are not
    // cached but built from the parent chain on request.
    m_transformDirty = true;
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: 0.5 of a width of 200 is 100. That is why a
    // new size also marks the matrix dirty.
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        // Positive degrees turn clockwise on a y-up screen.
        float cosine = 1.0f;
        float sine = 0.0f;
        if (m_rotation != 0.0f) {
            const double radians = static_cast<double>(m_rotation) * std::numbers::pi / 180.0;
            cosine = static_cast<float>(std::cos(radians));
            sine = static_cast<float>(std::sin(radians));
        }
        // Scale comes first, then rotation. At 90 degrees and scale 1 this gives a = 0, b = -1, c
        // = 1, d = 0, which sends (1, 0) to (0, -1), a clockwise quarter turn.
        AffineTransform t;
        t.a = cosine * m_scaleX;
        t.b = -sine * m_scaleX;
        t.c = sine * m_scaleY;
        t.d = cosine * m_scaleY;
        const Vec2 anchor = getAnchorPointInPoints();
        // Subtracting the transformed anchor makes it the fixed point of scale and rotation. For
        // size 200 x 100, middle anchor, scale 2 and position (0, 0), the translation is (-200,
        // -100), with the centre at the position. When the anchor is ignored, the offset (100, 50)
        // makes it (-100, -50), and the centre stays at (100, 50).
        const Vec2 offset = m_ignoreAnchorPointForPosition ? anchor : Vec2{};
        t.tx = m_position.x + offset.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = m_position.y + offset.y - (t.b * anchor.x + t.d * anchor.y);
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        // The parent's matrix goes on the left, so a point passes through the child's transform
        // first and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives the origin instead of a failure.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Rect Node::getBoundingBox() const {
    // Built from this node's content size alone, so children that stick out are not counted; the
    // result is in the parent's space.
    const Rect content{0.0f, 0.0f, m_contentSize.width, m_contentSize.height};
    return getNodeToParentTransform().apply(content);
}

// -- look --------------------------------------------------------------------

void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    m_opacity = opacity;
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

// -- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        ENGINE_ASSERT(false, "runAction of a null action");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and onEnter resumes it.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAction(Action* action) {
    m_actionManager->removeAction(action);
}

void Node::stopAllActions() {
    m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    m_actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    m_actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionManager->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return m_actionManager->getNumberOfRunningActionsByTag(this, tag);
}

// -- scheduling --------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer and no reference, so scheduling does not keep the node
    // alive; the destructor removes the entry.
    m_scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !m_running);
}

void Node::unscheduleUpdate() {
    m_scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    m_scheduler->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !m_running,
                          key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    m_scheduler->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of zero gives the single run, where the open-ended schedule passes
    // REPEAT_FOREVER.
    m_scheduler->schedule(std::move(callback), this, 0.0f, 0, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) {
    m_scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    m_scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler->isScheduled(key, this);
}

void Node::pause() {
    // Affects this node's callbacks and actions only; children keep going unless they are paused
    // too, as onExit does one by one.
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void Node::resume() {
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

// -- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint8_t parentOpacity) {
    // Returning here also skips the children, so hiding a node hides its whole subtree.
    if (!m_visible) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const std::uint8_t displayed = multiplyOpacity(m_opacity, parentOpacity);
    // With cascading, opacity 128 under a parent's 128 gives 64 for this node and is handed on.
    // Without it children receive 255, so neither this node nor those above it dim them.
    const std::uint8_t passed = m_cascadeOpacity ? displayed : 255;
    // The split below relies on sorted order: negative z-orders stand at the front and are drawn
    // beneath this node, the rest on top.
    sortAllChildren();
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, world, passed);
    }
    draw(renderer, world, displayed);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, world, passed);
    }
}

// A plain node draws nothing, yet visit still goes on to its children, so it can serve as a group.
void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

}  // namespace engine
