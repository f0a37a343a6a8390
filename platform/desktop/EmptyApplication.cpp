/*
 * Starts the director with a view, a design size, a frame interval and an empty scene, then pauses
 * and resumes it as the application leaves and regains the foreground.
 */
#include "desktop/EmptyApplication.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/nodes/Scene.h"

namespace desktop {

bool EmptyApplication::applicationDidFinishLaunching() {
    engine::Director* const director = engine::Director::getInstance();
    // A view set before launch is kept; only the design size below is applied to it.
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create("pebblewick"));
    }
    director->getOpenGLView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    director->setAnimationInterval(1.0f / 60.0f);
    director->runWithScene(engine::Scene::create());
    return true;
}

void EmptyApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
}

void EmptyApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
}

}  // namespace desktop
