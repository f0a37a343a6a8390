/*
 * Passes the game's requests to the Android host by class name, method name and JNI signature, and
 * scales the running scene to make room for a banner. Requests without arguments share
 * callActivity, while those that carry text give the bridge their own signature.
 */
#include "toolkit/demoClass.h"

#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/services/UserDefault.h"
#include "host/Bridge.h"
#include "shell/GameGlobals.h"

namespace {

constexpr const char* activityClass = "AppActivity";
constexpr const char* bridgeClass = "AndroidJNI";
// JNI finds a method by name and signature together, so these strings must match the host's
// declarations exactly.
constexpr const char* returnsActivity = "()Lorg/pebblewick/app/AppActivity;";
constexpr const char* textArgument = "(Ljava/lang/String;)V";

void callActivity(const char* method) {
    host::Bridge::get().call(activityClass, method, returnsActivity);
}

}  // namespace

void demoClass::Promotion_ShowMoreButton() {
    callActivity("showMore");
}

void demoClass::Promotion_HideMoreButton() {
    callActivity("hideMore");
}

void demoClass::Promotion_ShowHomeScreenPopup(bool show) {
    callActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::getInstance() {
    callActivity("getInstance");
}

void demoClass::My_LanguageCodeIs(int id) {
    // The longest int, -2147483648, needs 11 characters and a terminator, so 16 bytes hold any id.
    char text[16];
    std::snprintf(text, sizeof text, "%d", id);
    host::Bridge::get().call(activityClass, "call_multilang", textArgument, {std::string(text)});
}

void demoClass::Open_Share_Sheet() {
    host::Bridge::get().call(bridgeClass, "SaveImageAndroidJNI", textArgument,
                             {std::string("Image_Save.png")});
}

void demoClass::ShowFullScreenAd() {
    if (auto* app = engine::Application::getInstance()) {
        app->ShowFullScreenAd();
    }
}

void demoClass::Initialize_AdmobBanner() {}

void demoClass::LoadPromotion() {}

void demoClass::ScaleMyView_Global() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    auto* store = engine::UserDefault::getInstance();
    // ScalePixels is a percentage: 92 gives 0.92 with the bottom setting on and 0.91 with it off.
    float scale = ScalePixels / 100.0f;
    if (store->getBoolForKey("Ad_Gravity_Bottom")) {
        scene->setAnchorPoint({0.5f, 1.0f});
    } else {
        scene->setAnchorPoint({0.5f, 0.0f});
        scale -= 0.01f;
    }
    engine::log("Scale : %f", static_cast<double>(scale));
    // A scene already at this scale is neither animated nor recorded. Otherwise it jumps to full
    // height first, so the animation starts from 1 whatever scale the scene had.
    if (scene->getScaleY() != scale) {
        scene->setScaleY(1.0f);
        scene->runAction(engine::ScaleTo::create(0.5f, 1.0f, scale));
        store->setFloatForKey("Scale_Ratio", scale);
        store->flush();
    }
}
