/*
 * Holds the process's single application object and passes calls between the platform program and
 * the game's subclass. The base constructor fills the instance slot and the destructor empties it.
 * The language code sits in its own locked static, so it can be set before an application object
 * exists.
 */
#include "engine/Application.h"

#include <mutex>

#include "engine/Director.h"
#include "engine/base/Assert.h"

namespace engine {

namespace {
Application*& instanceSlot() {
    static Application* instance = nullptr;
    return instance;
}

struct LanguageCode {
    std::mutex mutex;
    std::string code;
};

LanguageCode& languageCode() {
    static LanguageCode value;
    return value;
}
}  // namespace

Application::Application() {
    ENGINE_ASSERT(instanceSlot() == nullptr, "a second application object was made");
    instanceSlot() = this;
}

Application::~Application() {
    // Only the registered object may empty the slot; destroying another one leaves it alone.
    if (instanceSlot() == this) {
        instanceSlot() = nullptr;
    }
}

Application* Application::getInstance() {
    return instanceSlot();
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

void Application::initGLContextAttrs() {}

int Application::getCurrentLanguageID() {
    return 13;
}

void Application::ShowFullScreenAd() {}

std::string Application::getCurrentLanguageCode() {
    LanguageCode& value = languageCode();
    // The returned string is copied while the lock is held, so a concurrent set cannot change it
    // midway.
    std::lock_guard<std::mutex> lock(value.mutex);
    return value.code;
}

void Application::setCurrentLanguageCode(const std::string& code) {
    LanguageCode& value = languageCode();
    std::lock_guard<std::mutex> lock(value.mutex);
    value.code = code;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
