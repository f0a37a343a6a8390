#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace desktop {

/// Where frames are drawn: a resizable window with its renderer, or SDL's software renderer into a
/// picture in memory (no video device needed).
class SdlDisplay {
public:
    /// A picture in memory of the given size; null when it cannot be made.
    static std::unique_ptr<SdlDisplay> createOffscreen(int width, int height);
    /// A resizable window titled `title`; null when there is no display.
    static std::unique_ptr<SdlDisplay> createWindow(const std::string& title, int width, int height);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    /// Null for a picture in memory.
    SDL_Window* window() const { return m_window; }
    bool isWindow() const { return m_window != nullptr; }
    /// The picture in memory drawn into; null for a window.
    SDL_Surface* surface() const { return m_surface; }
    /// The size of the drawing area in pixels.
    void outputSize(int& width, int& height) const;

private:
    SdlDisplay() = default;

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_videoStarted = false;
};

}  // namespace desktop
