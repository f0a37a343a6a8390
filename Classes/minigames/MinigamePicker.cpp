/*
 * Builds a row of three game entries and turns a tap into a delayed change of scene. A tap stores
 * the entry's number and locks the background, and a timer later asks the derived class for the
 * matching scene. The back button takes the same path but leaves the destination wholly to the
 * derived class.
 */
#include "minigames/MinigamePicker.h"

#include "engine/nodes/Sprite.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

constexpr int kEntryCount = 3;
const engine::Vec2 kEntryPlaces[kEntryCount + 1] = {{}, {174, 404}, {512, 399}, {854, 403}};
// Covers the 1 s before the change and the 1 s round fade after it.
constexpr float kBusySeconds = 2.0f;
constexpr float kRedirectAfter = 1.0f;
constexpr float kBurstDelay = 0.1f;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

void MinigamePicker::Create_PlayArea() {
    for (int k = 1; k <= kEntryCount; ++k) {
        // The derived class supplies the picture through a pure virtual call, so this must not run
        // from the base constructor.
        entries[k] = createSprite(this, entryPicture(k), 4544, 454, 1);
        entries[k]->setPosition(kEntryPlaces[k]);
    }
    backButton = createSprite(this, "Minigame_back-button.png", 61.0f - 2.0f * I5_Width, 710, 5);
}

bool MinigamePicker::onTouchesBegan(engine::Touch*, engine::Event*) {
    // While the lock lasts, a further tap can neither choose another game nor start the way back.
    if (isBusy(background)) {
        return true;
    }
    for (int k = 1; k <= kEntryCount; ++k) {
        // The first entry tapped locks the background, so the later entries of the loop fail this test.
        if (entries[k]->getBoundingBox().containsPoint(touchPoint) && !isBusy(background)) {
            selectedGame = k;
            lockFor(background, kBusySeconds);
            ScaleInOutEffectOnce(entries[k]);
            scheduleOnce(unlessLeaving([this] { Redirect(); }), kRedirectAfter, "Redirect");
            if (particleLayer != nullptr) {
                particleLayer->ResetParticle(false, entries[k]->getPosition(), kBurstDelay);
            }
        }
    }
    if (backButton->getBoundingBox().containsPoint(touchPoint)) {
        lockFor(background, kBusySeconds);
        TapButtonSound();
        // The input comes back on before the scene changes: its switch-on is scheduled first.
        Touch_Method(kRedirectAfter);
        scheduleOnce(unlessLeaving([this] { backRedirect(); }), kRedirectAfter, "backRedirect");
    }
    return true;
}

void MinigamePicker::Redirect() {
    if (selectedGame < 1 || selectedGame > kEntryCount) {
        return;
    }
    // On null the picker stays, and once the lock has run out another entry can be tapped.
    if (engine::Scene* game = createGame(selectedGame)) {
        replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, game));
    }
}
