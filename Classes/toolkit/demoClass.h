#pragma once

/// The game's calls to the host application. Every call is fire-and-forget: it looks the host method up
/// anew, does nothing when the host lacks it, and reads no result.
class demoClass {
public:
    demoClass() = delete;

    /// Shows the host's cross-promotion button ("showMore").
    static void Promotion_ShowMoreButton();
    /// Hides the host's cross-promotion button ("hideMore").
    static void Promotion_HideMoreButton();
    /// Tells the host whether the home screen is showing ("mainScreenTrue" / "mainScreenFalse").
    static void Promotion_ShowHomeScreenPopup(bool show);
    /// Hands the main screen's back key to the host ("getInstance").
    static void getInstance();
    /// Tells the host the chosen language index, as decimal text ("call_multilang").
    static void My_LanguageCodeIs(int id);
    /// Asks the host to share the screenshot "Image_Save.png" of the writable folder ("SaveImageAndroidJNI").
    static void Open_Share_Sheet();
    /// Asks the application object to show a full-screen advertisement.
    static void ShowFullScreenAd();
    /// Does nothing.
    static void Initialize_AdmobBanner();
    /// Does nothing.
    static void LoadPromotion();
    /// Makes room for the host's banner: anchors the running scene at the edge away from the banner and
    /// scales it to `ScalePixels` percent of its height over 0.5 s. Main thread only.
    static void ScaleMyView_Global();
};
