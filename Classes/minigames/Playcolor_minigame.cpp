/*
 * Shows nine colour swatches and, after a tap on one, the name and an object for that colour along
 * with a voice clip. The touch stores the choice in selectedColor and schedules Color_display,
 * which hides the swatches, grows the two pictures and calls speakColor; Idle_effect follows once
 * the object has grown. Visibility and scale serve as state: swatches answer only while visible,
 * names only while scaled up. Reset, reached through closeButton, brings the swatches back.
 */
#include "minigames/Playcolor_minigame.h"

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Sprite.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Minigame_levelscreen.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Playcolor_minigame::setup{
    .className = "Playcolor_minigame",
    .background = "Numbermini_bg.png",
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen::createScene,
};

namespace {

constexpr int kColors = 9;
// Place 1 is at the top in the middle; 2 to 5 run down the left column and 6 to 9 down the right.
const engine::Vec2 kSwatchPlaces[kColors + 1] = {{},         {516, 535}, {403, 473}, {403, 401}, {403, 329},
                                                 {403, 253}, {626, 476}, {626, 399}, {626, 328}, {626, 254}};
const engine::Vec2 kBookPlaces[3] = {{874, 171}, {868, 189}, {884, 192}};

}  // namespace

// -- building ------------------------------------------------------------------

void Playcolor_minigame::Create_PlayArea() {
    balloon = createSprite(this, "colorgame_ballon.png", 837, 558, 1);
    balloon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(7.0f, {-60, 0}), engine::MoveBy::create(5.0f, {60, 0}))));
    board = createSprite(this, "colorgame_color-back.png", 513, 389, 1);
    backButton = createSprite(this, "Minigame_back-button.png", 61.0f - 2.0f * I5_Width, 710, 5);
    closeButton = createSprite(this, "MiniClose.png", 697, 547, 5);
    closeButton->setScaleX(BtnScaleY);
    closeButton->setVisible(false);
    for (int k = 1; k <= kColors; ++k) {
        swatches[k] = createSprite(this, numberedFile("colorgame_color%d.png", k), 513, 389, 1);
        swatches[k]->setPosition(kSwatchPlaces[k]);
    }
    bag = createSprite(this, "colorgame_bag.png", 161, 233, 1);
    objects[0] = createSprite(this, "colorgame_object.png", 306, 188, 1);
    objects[1] = createSprite(this, "colorgame_object.png", 355, 188, 1);
    for (int b = 0; b < 3; ++b) {
        books[b] = createSprite(this, numberedFile("colorgame_book%d.png", b + 1), 161, 233, 1);
        books[b]->setPosition(kBookPlaces[b]);
    }
    pen = createSprite(this, "colorgame_pen.png", 877, 263, 1);
    for (int k = 1; k <= kColors; ++k) {
        colorNames[k] = createSprite(this, numberedFile("Playcolor_font%d.png", k), 529, 470, 1);
        colorObjects[k] = createSprite(this, numberedFile("Playcolor_colorobject%d.png", k), 630, 319, 1);
        // Opacity 0 alone would not keep a hidden name from being hit, as the touch test goes by
        // the bounding box; scale 0 does.
        for (engine::Sprite* unseen : {colorNames[k], colorObjects[k]}) {
            unseen->setScale(0.0f);
            unseen->setOpacity(0);
        }
    }
}

void Playcolor_minigame::Start_Vocal() {
    playEffectOnce("It's Time to Learn About Colors.mp3");
}

// -- touches -------------------------------------------------------------------

bool Playcolor_minigame::onTouchesBegan(engine::Touch*, engine::Event*) {
    // Comes before the close button, because Reset makes the swatches visible again and the
    // closing touch could otherwise pick the one beneath it.
    for (int k = 1; k <= kColors; ++k) {
        if (swatches[k]->getBoundingBox().containsPoint(touchPoint) && swatches[k]->isVisible() &&
            !isBusy(background)) {
            // The pictures are fully grown 2.6 seconds after the tap (0.6 until Color_display,
            // then 1.0 of delay and 1.0 of growth), within the 3 seconds given here.
            Touch_Method(3.0f);
            ScaleInOutEffectOnce(swatches[k]);
            TapSound();
            selectedColor = k;
            scheduleOnce([this](float) { Color_display(); }, 0.6f, "Color_display");
        }
    }
    if (closeButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(closeButton) &&
        closeButton->isVisible()) {
        closeButton->setVisible(false);
        TapButtonSound();
        ScaleInOutEffectOnce(closeButton);
        Reset();
    }
    if (backButton->getBoundingBox().containsPoint(touchPoint) && !isBusy(backButton)) {
        TapButtonSound();
        // The lock outlasts the 1 second wait, so a second tap does not schedule the redirect
        // again.
        lockFor(backButton, 2.0f);
        ScaleInOutEffectOnce(backButton);
        scheduleOnce(unlessLeaving([this] { Libraryview_redirect(); }), 1.0f, "Libraryview_redirect");
    }
    // Names not shown stand at scale 0, so only the shown one answers.
    for (int k = 1; k <= kColors; ++k) {
        if (colorNames[k]->getBoundingBox().containsPoint(touchPoint) && !isBusy(background)) {
            speakColor(0.1f);
            ScaleInOutEffectOnce(colorNames[k]);
        }
    }
    return true;
}

// -- showing a colour --------------------------------------------------------------

void Playcolor_minigame::Color_display() {
    // The number indexes the arrays below, so a refused value ends the call before the swatches
    // are hidden.
    if (!checkedIndex(selectedColor, kColors, "Playcolor_minigame: selectedColor")) {
        return;
    }
    closeButton->setVisible(true);
    for (int k = 1; k <= kColors; ++k) {
        swatches[k]->setVisible(false);
    }
    // Counted from this call, the name grows from 0.5 to 1.0 seconds and the object from 1.0 to
    // 2.0, with the voice asked for at 1.5.
    colorNames[selectedColor]->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::Spawn::create(engine::FadeTo::create(0.5f, 255), engine::ScaleTo::create(0.5f, 1.0f))));
    colorObjects[selectedColor]->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(engine::FadeTo::create(1.0f, 255), engine::ScaleTo::create(1.0f, 1.0f)),
        engine::CallFunc::create([this] { Idle_effect(); })));
    speakColor(1.5f);
}

void Playcolor_minigame::speakColor(float delay) {
    if (checkedIndex(selectedColor, kColors, "Playcolor_minigame: selectedColor")) {
        runSoundStep(background, delay, numberedFile("color_vocal%d.mp3", selectedColor), 1.3f);
    }
}

// Pulses the object between 1.0 and 1.2 in rounds of two seconds until Reset stops it. It is
// called at the end of the object's growth, so the pulse and the growth do not both set the scale.
void Playcolor_minigame::Idle_effect() {
    if (!checkedIndex(selectedColor, kColors, "Playcolor_minigame: selectedColor")) {
        return;
    }
    colorObjects[selectedColor]->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f), engine::ScaleTo::create(1.0f, 1.0f))));
}

void Playcolor_minigame::Reset() {
    for (int k = 1; k <= kColors; ++k) {
        // Stopping has to come before the scale is set to 0, since a running ScaleTo would change
        // it again. It also drops an unfinished growth together with the call to Idle_effect
        // waiting behind it.
        colorObjects[k]->stopAllActions();
        // A name's pulse still running would grow it back, unseen but hit.
        colorNames[k]->stopAllActions();
        for (engine::Sprite* shown : {colorObjects[k], colorNames[k]}) {
            shown->setScale(0.0f);
            shown->setOpacity(0);
        }
        swatches[k]->setVisible(true);
    }
}

void Playcolor_minigame::Libraryview_redirect() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen::createScene()));
}
