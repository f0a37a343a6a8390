// A 1024x768 picture in memory drawn by SDL's software renderer, with the engine's director drawing into
// it through the SDL renderer, as a headless run of the program does.
#pragma once

#include <memory>

#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/services/TextureCache.h"

namespace bench {

struct OffscreenStage {
    static constexpr int width = 1024;
    static constexpr int height = 768;

    std::unique_ptr<desktop::SdlDisplay> display = desktop::SdlDisplay::createOffscreen(width, height);
    desktop::SdlRenderer renderer{display->renderer()};
    engine::Director* director = engine::Director::getInstance();

    OffscreenStage() {
        renderer.setPresents(false);
        renderer.setCanvas(display->surface());
        director->setOpenGLView(engine::GLView::create("bench"));
        director->getOpenGLView()->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ExactFit);
        director->setRenderer(&renderer);
    }
    ~OffscreenStage() {
        director->setRenderer(nullptr);
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
    }
    OffscreenStage(const OffscreenStage&) = delete;
    OffscreenStage& operator=(const OffscreenStage&) = delete;

    /// Runs the scene until it has entered and draws it once, so every texture is uploaded.
    void show(engine::Scene* scene) {
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60.0f);
        director->drawScene();
    }
    SDL_Renderer* sdl() const { return display->renderer(); }
};

}  // namespace bench
