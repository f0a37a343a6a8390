#pragma once

#include <string>

namespace engine {

/// The application base: one instance per process, which constructing it makes the singleton. The
/// platform program calls the hooks: the GL-context-attributes hook, then the launch hook, at start;
/// enter-background and enter-foreground as the app is hidden and shown.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The instance, or null before one is made.
    static Application* getInstance();

    /// Launch; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// Seconds per frame; passed on to the director.
    virtual void setAnimationInterval(float interval);
    /// Sets the GL context attributes before the view is made; does nothing here.
    virtual void initGLContextAttrs();

    /// The device language's index as the game counts languages; the game overrides it (13 here).
    virtual int getCurrentLanguageID();
    /// Asks the host to show a full-screen advertisement; the game overrides it (nothing here).
    virtual void ShowFullScreenAd();

    /// The device language as a two-letter code ("" when unknown), read afresh on every call.
    static std::string getCurrentLanguageCode();
    /// Sets what `getCurrentLanguageCode` answers (the desktop passes --lang or the environment's).
    static void setCurrentLanguageCode(const std::string& code);

    /// Calls the GL-context-attributes hook, then the launch hook; returns what the launch returned.
    bool launch();
};

}  // namespace engine
