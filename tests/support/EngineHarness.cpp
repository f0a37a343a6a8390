/*
 * Sets up a clean engine around one test, moves its clock by hand and feeds it input. Construction
 * drops the shared director and texture cache, points the log sink and assertion handler at this
 * object, then gives the new director a view and renderer; destruction undoes this. Frames run
 * only through step(), which advance(), runScene() and drag() all use, so the beforeFrame() hook
 * precedes each of them. Touches are converted to view coordinates and dispatched at once, outside
 * any frame.
 */
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/TextureCache.h"

namespace harness {

EngineHarness::EngineHarness(engine::Size frameSize) {
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    // The sink and the handler below both capture `this`, so they must be removed before the
    // object dies; the old sink is kept for that moment.
    m_previousSink = engine::setLogSink([this](const engine::LogLine& line) { m_log.push_back(line); });
    engine::setAssertHandler([this](const char* expression, const char* message, const char*, int) {
        // The text is recorded even when assertions are allowed; the flag only decides whether the
        // test also fails. A null message falls back to the expression.
        m_asserts.push_back(message ? message : expression);
        if (!m_allowAsserts) {
            ADD_FAILURE() << "engine assertion: " << (message ? message : expression);
        }
    });
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::createWithFrameSize("pebblewick", frameSize);
    view->setDesignResolutionSize(1024.0f, 768.0f, engine::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    // The director receives a pointer to a member, so it has to be destroyed before m_renderer is.
    director->setRenderer(&m_renderer);
}

EngineHarness::~EngineHarness() {
    // Teardown runs while the sink and handler are still in place, so lines and assertions raised
    // by dying objects still reach the members, which outlive this body.
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::setAssertHandler(nullptr);
    engine::setLogSink(m_previousSink);
}

engine::Director* EngineHarness::director() const {
    return engine::Director::getInstance();
}

engine::Scene* EngineHarness::runningScene() const {
    return director()->getRunningScene();
}

void EngineHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        beforeFrame();
        director()->mainLoop(kFrameSeconds);
        ++m_frames;
    }
}

void EngineHarness::advance(double seconds) {
    // Rounding matters: the float frame time is slightly above 1/60, so 0.5 s divides to just
    // under 30 and truncation would lose a frame. Anything under half a frame runs none.
    step(static_cast<int>(std::llround(seconds / static_cast<double>(kFrameSeconds))));
}

void EngineHarness::runScene(engine::Scene* scene) {
    director()->runWithScene(scene);
    step();
}

engine::Vec2 EngineHarness::toView(const engine::Vec2& point) const {
    return director()->convertToUI(point);
}

void EngineHarness::touchDown(const engine::Vec2& point, int id) {
    director()->getEventDispatcher()->dispatchTouchBegan(id, toView(point));
}

void EngineHarness::touchMove(const engine::Vec2& point, int id) {
    director()->getEventDispatcher()->dispatchTouchMoved(id, toView(point));
}

void EngineHarness::touchUp(const engine::Vec2& point, int id) {
    director()->getEventDispatcher()->dispatchTouchEnded(id, toView(point));
}

void EngineHarness::touchCancel(const engine::Vec2& point, int id) {
    director()->getEventDispatcher()->dispatchTouchCancelled(id, toView(point));
}

void EngineHarness::tap(const engine::Vec2& point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

void EngineHarness::drag(const engine::Vec2& from, const engine::Vec2& to, double seconds, int id) {
    touchDown(from, id);
    // At least one frame keeps the division below valid and guarantees a move even for zero
    // seconds. A drag of 0.05 s gives 3 frames, with moves at 1/3, 2/3 and the full distance.
    const int frames =
        std::max(1, static_cast<int>(std::llround(seconds / static_cast<double>(kFrameSeconds))));
    for (int i = 1; i <= frames; ++i) {
        // The frame comes before the move, so the game sees the touch resting at `from` first; the
        // last move and the release share one gap between frames.
        step();
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

void EngineHarness::back() {
    keyPress(engine::KeyCode::Back);
    keyRelease(engine::KeyCode::Back);
}

void EngineHarness::keyPress(engine::KeyCode key) {
    director()->getEventDispatcher()->dispatchKeyboardEvent(key, true);
}

void EngineHarness::keyRelease(engine::KeyCode key) {
    director()->getEventDispatcher()->dispatchKeyboardEvent(key, false);
}

bool EngineHarness::logged(const std::string& text) const {
    for (const auto& line : m_log) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

int EngineHarness::countLogged(const std::string& part) const {
    int count = 0;
    for (const auto& line : m_log) {
        // Counts lines, not occurrences: a line holding `part` twice adds one, and an empty `part`
        // matches every line.
        if (line.text.find(part) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

engine::Texture2D* EngineHarness::addPicture(const std::string& name, int width, int height) {
    engine::Texture2D* texture = engine::Texture2D::create(width, height);
    engine::TextureCache::getInstance()->addTexture(name, texture);
    return texture;
}

}  // namespace harness
