/*
 * Keeps four hint sprites for the life of the layer: `init` creates them out of sight, and the
 * later methods only move, show, fade and animate them. A method that starts a hint first stops
 * that sprite's running actions, then resets its state and queues a sequence that begins with the
 * delay. The drag hand and the ring are concealed by opacity 0, the tap hand by its visible flag,
 * and parking far outside the window works for all of them. Because the delay is part of the
 * action, stopping the actions also cancels a hint that has not appeared yet.
 */
#include "toolkit/HintAnimation.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/nodes/Sprite.h"
#include "toolkit/CreatePattern.h"
#include "toolkit/HelperFunctions.h"

namespace {

const engine::Vec2 kFarAway{1000000.0f, 1000000.0f};
const engine::Vec2 kParked{10000.0f, 10000.0f};
// The drag hand and the ring park higher up than the rest.
const engine::Vec2 kParkedHigh{10000.0f, 100000.0f};
// At one second per pulse this lasts about 136 years, so in practice the tap hand pulses until its
// actions are stopped.
constexpr unsigned int kTapPulses = 4294967294u;
constexpr int kRingZ = 100000;

// One factor for both axes keeps the hint pictures undistorted. A 1280 x 768 window gives POSX
// 1.25 and POSY 1, so the result is 1.125.
float averageScale() {
    return (POSX + POSY) / 2.0f;
}

// A picture that cannot be loaded becomes an empty sprite, so the other methods can use the sprite
// pointers without a null check.
engine::Sprite* pictureOrEmpty(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

}  // namespace

HintAnimation* HintAnimation::create() {
    return createZeroFilled<HintAnimation>();
}

bool HintAnimation::init() {
    if (!Layer::init()) {
        return false;
    }
    const float avg = averageScale();

    handSprite = pictureOrEmpty("Indication_Hand.png");
    handSprite->setScale(avg);
    handSprite->setPosition(kFarAway);
    addChild(handSprite, 0);
    handSprite->setOpacity(0);

    roundSprite = pictureOrEmpty("Indication.png");
    roundSprite->setScale(avg);
    roundSprite->setPosition(kFarAway);
    addChild(roundSprite, 0);
    roundSprite->setOpacity(0);

    // Takes its texture from the drag hand, which therefore has to be created first.
    tapHandSprite = engine::Sprite::createWithTexture(handSprite->getTexture());
    if (tapHandSprite == nullptr) {
        tapHandSprite = engine::Sprite::create();
    }
    tapHandSprite->setAnchorPoint({0.0f, 1.0f});
    tapHandSprite->setScale(avg);
    addChild(tapHandSprite, 0);
    tapHandSprite->setVisible(false);

    // `createSprite` scales the arrow by POSX and POSY separately, unlike the averaged scale of
    // the others. No method of this class animates it.
    arrowSprite = createSprite(this, "Common_hint_Arrow.png", kParked, 20);
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        int repeat, float moveTime) {
    // The 50 units are design units, so they are scaled here although the points already are: with
    // POSX 2, a `fromX` of 300 becomes 400.
    const engine::Vec2 from{fromX + 50.0f * POSX, fromY};
    const engine::Vec2 to{toX + 50.0f * POSX, toY};
    // An earlier drag may have been stopped between its Hide and Show steps, which would leave the
    // hand invisible for this one.
    handSprite->setVisible(true);
    handSprite->stopAllActions();
    handSprite->setRotation(static_cast<float>(rotation));
    handSprite->setPosition(from);

    // The hand is hidden while it jumps back to the start, so only the forward move is seen. A
    // round takes `moveTime` + 0.2 seconds: three rounds of 1 second end 3.6 seconds after the
    // delay.
    auto* drag = engine::Sequence::create(engine::MoveTo::create(moveTime, to), engine::Hide::create(),
                                          engine::MoveTo::create(0.0f, from), engine::DelayTime::create(0.2f),
                                          engine::Show::create());
    // The instant FadeIn undoes the opacity 0 left by `init` or `HideHint`. The last round ends
    // with the hand shown at its start point, so Place then moves it out of the window.
    handSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::FadeIn::create(0.0f),
        engine::Repeat::create(drag, static_cast<unsigned int>(repeat)), engine::Place::create(kParked)));
}

void HintAnimation::ShowTapHintHand(const engine::Vec2& point, float handRotation, float delay) {
    const float avg = averageScale();
    tapHandSprite->stopAllActions();
    // The hand is put on the point at once, so it must stay invisible until the Show step that
    // follows the delay.
    tapHandSprite->setVisible(false);
    tapHandSprite->setAnchorPoint({0.0f, 1.0f});
    tapHandSprite->setRotation(handRotation);
    tapHandSprite->setPosition(point);

    // 0.3 + 0.1 + 0.3 + 0.3 seconds make one pulse of exactly a second, between 0.8 and 1 times
    // the average scale.
    auto* pulse =
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.8f * avg), engine::DelayTime::create(0.1f),
                                 engine::ScaleTo::create(0.3f, avg), engine::DelayTime::create(0.3f));
    tapHandSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(), engine::Repeat::create(pulse, kTapPulses)));
}

void HintAnimation::HideHint() {
    handSprite->stopAllActions();
    handSprite->setPosition(kParkedHigh);
    handSprite->setOpacity(0);

    roundSprite->stopAllActions();
    roundSprite->setPosition(kParkedHigh);
    roundSprite->setOpacity(0);

    arrowSprite->stopAllActions();
    arrowSprite->setPosition(kParked);
    arrowSprite->setAnchorPoint({0.5f, 0.5f});

    // Parking alone takes the tap hand out of view here; its visible flag is left as it was and is
    // reset by `ShowTapHintHand`.
    tapHandSprite->stopAllActions();
    tapHandSprite->setPosition(kParked);
}

void HintAnimation::RoundHint(const engine::Vec2& point, float delay) {
    const float avg = averageScale();
    roundSprite->setScale(avg);
    roundSprite->stopAllActions();
    roundSprite->setLocalZOrder(kRingZ);
    // Runs side by side with the endless pulse started below, so the ring is already pulsing when
    // the delay ends and this makes it opaque.
    roundSprite->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                    engine::FadeTo::create(0.01f, 255),
                                                    engine::ScaleTo::create(0.0f, 0.8f * avg)));
    roundSprite->setRotation(static_cast<float>(rotation));
    roundSprite->runAction(engine::Show::create());
    roundSprite->setPosition(point);
    // One cycle takes 1.02 seconds, shrinking to 0.3 and growing back to 0.8 times the average
    // scale.
    roundSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.3f * avg), engine::DelayTime::create(0.01f),
        engine::ScaleTo::create(0.5f, 0.8f * avg), engine::DelayTime::create(0.01f))));
}

// Treats the ring as `HideHint` does but leaves the hands and the arrow running.
void HintAnimation::HideRoundHint() {
    roundSprite->stopAllActions();
    roundSprite->setPosition(kParkedHigh);
    roundSprite->setOpacity(0);
}
