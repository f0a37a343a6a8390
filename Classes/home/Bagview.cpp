/*
 * Lets the child drag five things into the school bag and reports back when all are in. Each thing
 * has two sprites, one lying on the table and one that is carried, and picking up or dropping
 * swaps which of them shows. pickedObject links the touch methods: pickUp() sets it,
 * onTouchesMoved() follows it, and pack() or onTouchesEnded() returns it to 0. packedCount decides
 * when the hint stops and when the closing steps View_done() and redirect() begin.
 */
#include "home/Bagview.h"

#include <string>

#include "engine/Director.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Rect.h"
#include "engine/nodes/Sprite.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

const SceneSetup Bagview::setup{
    .className = "Bagview",
    .background = "Bagview_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 10,
    .particleLayerZ = 10,
    .texturePurges = 0,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup2,
};

namespace {

// Far outside the screen: the carried sprites wait here, still visible, until pickUp() brings them
// to the finger.
const engine::Vec2 kParked{100000.0f, 100000.0f};
const engine::Vec2 kBag{686.0f, 402.0f};
// The bag's opening, tested against the finger (not the carried picture).
const engine::Rect kOpening{533.0f, 429.0f, 285.0f, 110.0f};
// A packed thing jumps to this point in the opening and then slides down to kInBag.
const engine::Vec2 kIntoBag{671.0f, 446.0f};
const engine::Vec2 kInBag{675.0f, 291.0f};
const engine::Vec2 kPackBurst{666.0f, 423.0f};
constexpr int kEraser = 3;
// The eraser is small; it rides above the finger so the child sees it.
constexpr float kEraserLift = 50.0f;
constexpr int kObjects = 5;

struct TableThing {
    engine::Vec2 home;
    const char* line;
};

// By slot 1 to 5 (index 0 unused).
const TableThing kThings[kObjects + 1] = {
    {},
    {{305.0f, 210.0f}, "Arrange the Books.mp3"},
    {{316.0f, 226.0f}, "Arrange the Books.mp3"},
    {{735.0f, 211.0f}, "Eraser.mp3"},
    {{492.0f, 209.0f}, "Don't Forget Pencil.mp3"},
    {{616.0f, 206.0f}, "Scale.mp3"},
};

}  // namespace

void Bagview::Start_Vocal() {
    playEffectOnce("It's time to pack the School Bag.mp3");
}

// -- play area -----------------------------------------------------------------

void Bagview::Create_Background() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    backgroundBack = createSprite(this, "Bagview_bg_back.png", window.width / 2.0f, window.height / 2.0f, 0);
    GameScene::Create_Background();
}

void Bagview::Create_PlayArea() {
    tableSprite = createSprite(this, "Bagview_table.png", 509.0f, 160.0f, 1);
    clockSprite = createSprite(this, "Bagview_clock.png", 176.0f, 364.0f, 1);

    for (int k = 1; k <= kObjects; ++k) {
        objectHome[k] = kThings[k].home;
    }
    for (int k = 1; k <= kObjects; ++k) {
        tableObject[k] = createSprite(this, numberedFile("Bagview_tableobject%d.png", k), kParked, 1);
        if (k >= 2) {
            // Half a pulse lasts 0.2 s times the slot, 0.4 s for slot 2 and 1.0 s for slot 5, so
            // the things do not swell in step. Slot 1 stays still.
            const float half = 0.2f * static_cast<float>(k);
            tableObject[k]->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(half, 1.1f), engine::ScaleTo::create(half, 1.0f))));
        }
        tableObject[k]->setPosition(objectHome[k]);
        moveObject[k] = createSprite(this, numberedFile("Bagview_move_object%d.png", k), kParked, 5);
        // The anchor near the bottom edge puts most of the picture above the finger, where it is
        // not covered.
        moveObject[k]->setAnchorPoint({0.5f, 0.1f});
    }

    bagUp = createSprite(this, "Bagview_bag_up.png", kBag, 1);
    bagClose = createSprite(this, "Bagview_bag_close.png", kBag, 2);
    bagDown = createSprite(this, "Bagview_bag_down.png", kBag, 2);
    bagUp->setVisible(false);
    bagDown->setVisible(false);

    hintLayer->ShowTapHintHand(engine::Vec2{660.0f * POSX, 427.0f * POSY}, 0.0f, 1.0f);
}

void Bagview::showDragHint() {
    // The hand moves from beside the books at (348, 224) to (692, 450), a point inside kOpening.
    hintLayer->OneWayHintAnimation(0.5f, 348.0f, 224.0f, 692.0f, 450.0f, -1, 2.0f);
}

// -- touches -------------------------------------------------------------------

bool Bagview::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The count check matters after View_done(): the closed bag is visible again for 1 s before
    // the pop, and a tap must not reopen it.
    if (bagClose->getBoundingBox().containsPoint(touchPoint) && bagClose->isVisible() &&
        packedCount != kObjects) {
        openBag();
    }
    // The higher slot wins where two table pictures overlap (the books).
    for (int k = kObjects; k >= 1; --k) {
        // Things cannot be picked up while the bag is closed. A hidden table sprite means that the
        // thing is in the hand or already packed, so it is passed over.
        if (tableObject[k]->getBoundingBox().containsPoint(touchPoint) && !bagClose->isVisible() &&
            tableObject[k]->isVisible()) {
            pickUp(k);
            break;
        }
    }
    return true;
}

void Bagview::openBag() {
    playEffectOnce("Bag Open.mp3");
    bagClose->setVisible(false);
    bagUp->setVisible(true);
    bagDown->setVisible(true);
    hintLayer->HideHint();
    showDragHint();
}

// Sets pickedObject before instr_vocal(), which reads the slot from it. The table sprite is only
// hidden, so onTouchesEnded() can put the thing back by showing it again.
void Bagview::pickUp(int slot) {
    TapSound();
    pickedObject = slot;
    instr_vocal();
    tableObject[slot]->setVisible(false);
    moveObject[slot]->setVisible(true);
    moveObject[slot]->setPosition(touchPoint);
    hintLayer->HideHint();
    hideUi();
}

void Bagview::instr_vocal() {
    const int slot = pickedObject;
    // The range check keeps the index inside kThings. lineSaid counts by slot and not by line, so
    // the two books, which share a recording, can each play it once.
    if (slot < 1 || slot > kObjects || lineSaid[slot] != 0) {
        return;
    }
    lineSaid[slot] = 1;
    lineSoundId.stop();
    lineSoundId.play(kThings[slot].line);
}

void Bagview::onTouchesMoved(engine::Touch*, engine::Event*) {
    // 0 means an empty hand. That is also the case for the rest of a drag after pack(), so the
    // packed thing no longer follows the finger.
    const int slot = pickedObject;
    if (slot < 1) {
        return;
    }
    if (slot == kEraser) {
        moveObject[slot]->setPosition(touchPoint.x, touchPoint.y + kEraserLift);
    } else {
        moveObject[slot]->setPosition(touchPoint);
    }
    // The opening reaches from x 533 to 818 and y 429 to 539. With the finger at (600, 450) the
    // thing is packed at once, without waiting for the release.
    if (kOpening.containsPoint(touchPoint)) {
        pack(slot);
    }
}

// The table sprite stays hidden from pickUp(), so a packed thing cannot be picked up and counted
// again. Five calls therefore mean five different things.
void Bagview::pack(int slot) {
    ++packedCount;
    playEffectOnce("Put Sound.mp3");
    engine::Sprite* packed = moveObject[slot];
    packed->setPosition(kIntoBag);
    // Above the bag's back, below its front and the closed bag.
    packed->setLocalZOrder(1);
    packed->runAction(
        engine::Spawn::create(engine::MoveTo::create(0.5f, kInBag), engine::ScaleTo::create(0.5f, 0.6f)));
    // Cleared here so that the coming onTouchesEnded() does not hide the packed thing and return
    // it to the table.
    pickedObject = 0;
    showUi();
    particleLayer->ResetParticle(false, kPackBurst, 0.6f);
    if (packedCount == kObjects) {
        playEffectOnce("School Bag is Ready.mp3");
        // The fifth thing slides for 0.5 s, so it has come to rest before the bag closes at 1 s.
        scheduleOnce(unlessLeaving([this] { View_done(); }), 1.0f, "View_done");
    }
}

void Bagview::onTouchesEnded(engine::Touch*, engine::Event*) {
    const int slot = pickedObject;
    if (slot > 0) {
        tableObject[slot]->setVisible(true);
        moveObject[slot]->setVisible(false);
        pickedObject = 0;
        showUi();
    }
    // Until the first thing is packed, a release with the bag open brings the drag hint back,
    // since pickUp() hid it.
    if (packedCount == 0 && !bagClose->isVisible()) {
        showDragHint();
    }
}

// -- timed steps ---------------------------------------------------------------

void Bagview::View_done() {
    // The packed things stay visible at z 1; the closed bag at z 2 is what covers them.
    bagClose->setVisible(true);
    bagUp->setVisible(false);
    bagDown->setVisible(false);
    particleLayer->ResetParticle(true, engine::Vec2{0.0f, 0.0f}, 0.5f);
    playEffectOnce("Bag  Close.mp3");
    scheduleOnce(unlessLeaving([this] { redirect(); }), 1.0f, "redirect");
}

void Bagview::redirect() {
    // Both values have to be set before the pop: the bedroom's update() needs IsPushPop to look at
    // the flags at all, and Is_bagonce to choose packed().
    Is_bagonce = 1;
    IsPushPop = true;
    popSceneOnce();
}

void Bagview::hideUi() {
    commonLayer->setVisible(false);
}

void Bagview::showUi() {
    commonLayer->setVisible(true);
}
