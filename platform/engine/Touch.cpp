/*
 * Stores a finger's start, previous and current points in view coordinates and converts them
 * through the director on each request.
 */
#include "engine/Touch.h"

#include "engine/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewLocation) {
    auto* touch = new Touch();
    touch->m_id = id;
    touch->m_point = viewLocation;
    // With all points equal, the delta is zero until the finger moves.
    touch->m_previousPoint = viewLocation;
    touch->m_startPoint = viewLocation;
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(m_point);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(m_previousPoint);
}

Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(m_startPoint);
}

Vec2 Touch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(const Vec2& viewLocation) {
    // Must precede the overwrite, or the previous point would equal the new one.
    m_previousPoint = m_point;
    m_point = viewLocation;
}

}  // namespace engine
