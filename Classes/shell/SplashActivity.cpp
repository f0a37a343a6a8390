/*
 * Shows one stretched picture and hands over to the main screen by a timer; it has no touch or key
 * handling.
 */
#include "shell/SplashActivity.h"

#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "shell/Mainscreen.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/GameScene.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/demoClass.h"

SplashActivity* SplashActivity::create() {
    return createZeroFilled<SplashActivity>();
}

engine::Scene* SplashActivity::createScene() {
    return wrapInScene(create());
}

bool SplashActivity::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    visibleSize = engine::Director::getInstance()->getWinSize();
    demoClass::Promotion_HideMoreButton();

    const float width = visibleSize.width;
    const float height = visibleSize.height;
    // A square window gets no picture, only the timer.
    if (height != width) {
        // Each axis is stretched on its own to fill the window: 1536 x 2048 gives 2.0 and 2.0,
        // while 1920 x 1080 gives 1.875 and about 1.41.
        if (height > width) {
            scaleX = width / 768.0f;
            scaleY = height / 1024.0f;
        } else {
            scaleX = width / 1024.0f;
            scaleY = height / 768.0f;
        }
        splashSprite = createSprite(this, "Default.png", width / 2.0f, height / 2.0f, 0);
        splashSprite->setScaleX(scaleX);
        splashSprite->setScaleY(scaleY);
    }

    scheduleOnce([this](float) { Navigate(); }, 0.2f, "Navigate");
    return true;
}

void SplashActivity::Navigate() {
    engine::Director::getInstance()->replaceScene(Mainscreen::createScene());
}
