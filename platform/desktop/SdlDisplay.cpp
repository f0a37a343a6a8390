/*
 * Sets up an SDL renderer over either a memory surface or a window. Both factories fill a new
 * object step by step and return null at the first failure; the destructor then releases just what
 * was made so far, so no failing step needs cleanup of its own. Only the window path starts SDL's
 * video subsystem and so has to quit it.
 */
#include "desktop/SdlDisplay.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace desktop {

std::unique_ptr<SdlDisplay> SdlDisplay::createOffscreen(int width, int height) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // This format keeps the bytes in R, G, B, A order on any machine.
    display->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (display->m_surface == nullptr) {
        engine::log(engine::LogLevel::Error, "display", "cannot make a %dx%d picture: %s", width, height,
                    SDL_GetError());
        return nullptr;
    }
    display->m_renderer = SDL_CreateSoftwareRenderer(display->m_surface);
    if (display->m_renderer == nullptr) {
        engine::log(engine::LogLevel::Error, "display", "no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return display;
}

std::unique_ptr<SdlDisplay> SdlDisplay::createWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log(engine::LogLevel::Error, "display", "no display: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // Set straight after the start, so that every failure below still quits the subsystem.
    display->m_videoStarted = true;
    display->m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (display->m_window == nullptr) {
        engine::log(engine::LogLevel::Error, "display", "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    display->m_renderer =
        SDL_CreateRenderer(display->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (display->m_renderer == nullptr) {
        // Without an accelerated renderer the window still works through the software one.
        display->m_renderer = SDL_CreateRenderer(display->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (display->m_renderer == nullptr) {
        engine::log(engine::LogLevel::Error, "display", "no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(display->m_renderer, &info) == 0) {
        engine::log(engine::LogLevel::Info, "display", "drawing with SDL's \"%s\" renderer, %s", info.name,
                    (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? "accelerated" : "not accelerated");
    }
    // Making the renderer may hide and show the window again: no change the game should hear of. So the
    // window is shown only once it has its renderer, and what came before is dropped.
    SDL_PumpEvents();
    // Flushing drops only events already queued, hence the pump before it.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_ShowWindow(display->m_window);
    return display;
}

// The renderer goes before the surface or window it draws to, and the subsystem last.
SdlDisplay::~SdlDisplay() {
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlDisplay::outputSize(int& width, int& height) const {
    // Zeros stand when there is no renderer. On a high-density screen the result can exceed the
    // window's own size, as it counts pixels.
    width = 0;
    height = 0;
    if (m_renderer != nullptr) {
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
    }
}

}  // namespace desktop
