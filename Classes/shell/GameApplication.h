#pragma once

#include "engine/Application.h"

/// The game's application object: one per process, made by the native entry and never deleted.
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;

    /// Launch: view, language, cache records, texts, layout globals, ad settings, analytics, director,
    /// then the splash. Always true.
    bool applicationDidFinishLaunching() override;
    /// Pauses the director and the effects and silences both volumes; the music keeps playing.
    void applicationDidEnterBackground() override;
    /// Resumes, restoring the volumes that `music` and `effects` allow.
    void applicationWillEnterForeground() override;
    /// Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;

    /// The device language's index in the code table, 13 when the code is not in it.
    int getCurrentLanguageID() override;
    /// Asks the host's engine activity for a full-screen advertisement ("showInterstitialAd").
    void ShowFullScreenAd() override;

    /// The process's application object, or null before the native entry ran.
    static GameApplication* getInstance();
};
