#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

/// How the design space covers the frame.
enum class ResolutionPolicy {
    /// Stretched over the whole frame without keeping the aspect ratio.
    ExactFit,
    /// The whole design space visible, letterboxed.
    ShowAll,
};

/// Bits per channel the GL context should have; headless runs accept and ignore them.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// The drawing surface: a frame (window pixels) and the design resolution stretched over it.
class GLView : public Ref {
public:
    /// A view of the default frame size (1024x768).
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    /// The frame size new views get (the desktop sets it from its window before the launch runs).
    static void setDefaultFrameSize(const Size& frameSize);

    const std::string& getViewName() const { return m_viewName; }
    void setFrameSize(const Size& frameSize) { m_frameSize = frameSize; }
    const Size& getFrameSize() const { return m_frameSize; }
    /// Sets the design space; the window size the game reads becomes this size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size once set, else the frame size.
    Size getDesignResolutionSize() const;
    bool hasDesignResolution() const { return m_hasDesignResolution; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// The part of the design space that shows (the whole of it under exact fit).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Frame pixels per design unit.
    float getScaleX() const;
    float getScaleY() const;
    /// A point of the frame (y down) in design units (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    /// A design point (y up) in frame pixels (y down).
    Vec2 convertToView(const Vec2& glPoint) const;
    /// Where the design space lands in the frame, in frame pixels (y down).
    Rect getViewportRect() const;

protected:
    GLView() = default;

private:
    /// Frame pixels per design unit in x and y (equal under show-all).
    Vec2 scales() const;

    std::string m_viewName;
    Size m_frameSize{1024.0f, 768.0f};
    Size m_designSize;
    bool m_hasDesignResolution = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
};

}  // namespace engine
