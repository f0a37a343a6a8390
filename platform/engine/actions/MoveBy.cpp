/*
 * Moves a node by adding a share of a fixed offset to the position captured at the start. Working
 * from m_start on each update keeps rounding from building up, but overwrites other position
 * changes made during the run.
 */
#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getPosition() : Vec2{};
}

void MoveBy::update(float t) {
    if (m_target) {
        m_target->setPosition(m_start + m_delta * t);
    }
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), m_delta);
}

MoveBy* MoveBy::reverse() const {
    // The opposite offset, applied from wherever the reversed action starts.
    return create(getDuration(), -m_delta);
}

}  // namespace engine
