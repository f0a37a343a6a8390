/*
 * Maps between frame pixels (y down) and design units (y up). The scales come from the frame and
 * design sizes, the viewport from the scales, and both conversions from all of these. Nothing
 * derived is cached, so a new frame size or policy counts from the next call.
 */
#include "engine/GLView.h"

namespace engine {

namespace {
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

Size& defaultFrameSize() {
    static Size size{1024.0f, 768.0f};
    return size;
}
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return createWithFrameSize(viewName, defaultFrameSize());
}

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
    auto* view = new GLView();
    view->m_viewName = viewName;
    view->m_frameSize = frameSize;
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

// Affects views created later; existing ones keep the size they copied.
void GLView::setDefaultFrameSize(const Size& frameSize) {
    defaultFrameSize() = frameSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A rejected size leaves the earlier size and policy both in place.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_designSize = Size{width, height};
    m_policy = policy;
    m_hasDesignResolution = true;
}

Size GLView::getDesignResolutionSize() const {
    return m_hasDesignResolution ? m_designSize : m_frameSize;
}

Size GLView::getVisibleSize() const {
    return getDesignResolutionSize();
}

Vec2 GLView::getVisibleOrigin() const {
    return Vec2{};
}

Vec2 GLView::scales() const {
    const Size design = getDesignResolutionSize();
    const float x = design.width > 0.0f ? m_frameSize.width / design.width : 1.0f;
    const float y = design.height > 0.0f ? m_frameSize.height / design.height : 1.0f;
    // The smaller scale makes both axes fit: a 1024x768 frame over a 480x320 design gives 2.13 and
    // 2.4, so both become 2.13.
    if (m_policy == ResolutionPolicy::ShowAll && m_hasDesignResolution) {
        const float both = x < y ? x : y;
        return {both, both};
    }
    return {x, y};
}

float GLView::getScaleX() const {
    return scales().x;
}

float GLView::getScaleY() const {
    return scales().y;
}

Rect GLView::getViewportRect() const {
    const Size design = getDesignResolutionSize();
    const float width = design.width * getScaleX();
    const float height = design.height * getScaleY();
    // Centres the area: in that example it is about 682.7 pixels high, leaving bars of about 42.7
    // above and below.
    return {(m_frameSize.width - width) * 0.5f, (m_frameSize.height - height) * 0.5f, width, height};
}

Vec2 GLView::convertToGL(const Vec2& viewPoint) const {
    const Rect viewport = getViewportRect();
    const Size design = getDesignResolutionSize();
    const float x = (viewPoint.x - viewport.origin.x) / getScaleX();
    const float yDown = (viewPoint.y - viewport.origin.y) / getScaleY();
    // The flip uses the design height because yDown is already in design units.
    return {x, design.height - yDown};
}

Vec2 GLView::convertToView(const Vec2& glPoint) const {
    const Rect viewport = getViewportRect();
    const Size design = getDesignResolutionSize();
    return {glPoint.x * getScaleX() + viewport.origin.x,
            (design.height - glPoint.y) * getScaleY() + viewport.origin.y};
}

}  // namespace engine
