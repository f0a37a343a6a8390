/*
 * Leads the child through washing hands, brushing teeth and gargling, with each step opened by a
 * flag from the one before: isHandSoaped frees the tap, isTapClosed the brush, isTeethBrushed the
 * glass. onTouchesBegan picks up a tool and stores it in activeTool, 1 for soap, 2 for brush, 3
 * for glass and 0 for none; onTouchesMoved and onTouchesEnded switch on it. Soap and brush raise a
 * foam level with each move until it passes a threshold, while the glass acts on first contact
 * with the mouth. Gargling schedules view_done, which pops the scene.
 */
#include "home/WashBasin.h"

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Rect.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "home/ChildFigure.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/ZorderLocal.h"

std::string char_name_wash[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

const SceneSetup WashBasin::setup{
    .className = "WashBasin",
    .background = "Washbasin_bg.png",
    .commonLayerZ = 100,
    .hintLayerZ = 100,
    .particleLayerZ = 100,
    .particleLayerBeforeHint = true,
    .perFrameUpdate = true,
    .narrow = true,
    .backKey = BackKey::ExitQuestion,
    .exitPopup = &exit_popup15,
    .stopEffectsAtCreation = true,
};

namespace {

constexpr int kIdleTrack = 1;
// The tap's state is kept in its sprite's tag and moves only forward, from 1 to 2 to 3, so it is
// opened once and closed once.
constexpr int kNeverOpened = 1;
constexpr int kRunning = 2;
constexpr int kClosedForGood = 3;
constexpr float kTapRest = 3.0f;
constexpr float kRubRest = 1.28f;
// Foam grows per move event, not per second: starting from zero, about 80 moves carry it past 0.8.
constexpr float kFoamStep = 0.01f;
constexpr float kFoamFade = 0.02f;
constexpr float kFullFoam = 0.8f;
constexpr float kDirtInterval = 0.1f;
constexpr float kDoneAfter = 6.0f;
const engine::Vec2 kParked{100000.0f, 100000.0f};
const engine::Vec2 kGlassHome{212.0f, 225.0f};

const char* const kHandFoam[] = {"foam", "foam2", "foam3", "foam4"};

// The decoration, in creation order; w is added to the toilet's x twice.
const RoomPicture kBackPictures[] = {{"Washbasin_bottel-stand.png", 289, 519, 1},
                                     {"Washbasin_object.png", 209, 450, 1},
                                     {"Washbasin_dustbin-shadow.png", 407, 368, 1},
                                     {"Washbasin_dustbin.png", 399, 363, 1},
                                     {"Washbasin_dustbin-top.png", 399, 363, 1}};

// The levels add in double precision and are kept as floats.
float raised(float level, float step) {
    return static_cast<float>(static_cast<double>(level) + static_cast<double>(step));
}

// The four hand foam slots share one level and have to change together.
void setSlotsAlpha(skeleton::SkeletonNode* body, float alpha) {
    for (const char* slot : kHandFoam) {
        body->setSlotAlpha(slot, alpha);
    }
}

}  // namespace

// -- creation ------------------------------------------------------------------

void WashBasin::Create_PlayArea() {
    character = checkedCharacter();
    const float w = static_cast<float>(I5_Width);

    createSprite(this, "Washbasin_toilet.png", 83.0f - 2.0f * w, 355.0f, 1);
    createPictures(this, kBackPictures);
    const engine::Vec2 bottleShadows[3] = {{353, 591}, {289, 595}, {245, 595}};
    const engine::Vec2 bottles[3] = {{350, 595}, {295, 595}, {239, 595}};
    for (int i = 1; i <= 3; ++i) {
        createSprite(this, "Washbasinbottel-shadow.png", bottleShadows[i - 1], 1);
        createSprite(this, numberedFile("Washbasin_bottel-%d.png", i), bottles[i - 1], 1);
    }
    createSprite(this, "Washbasin_brush-stand-back.png", 105.0f, 109.0f, 2);
    createSprite(this, "Washbasin_tube.png", 104.0f, 110.0f, 2);
    createSprite(this, "wash_Cap.png", 104.0f, 110.0f, 2);
    brushSprite = createSprite(this, "Washbasin_brush.png", 104.0f, 111.0f, 2);
    createSprite(this, "Washbasin_brush-stand-up.png", 105.0f, 109.0f, 3);
    soapShadow = createSprite(this, "Washbasin_SOAP-shadow.png", 895.0f, 85.0f, 1);
    soapSprite = createSprite(this, "Washbasin_SOAP.png", 921.0f, 110.0f, 2);
    soapDrag = createSprite(this, "Washbasin_SOAP.png", kParked, 5);
    // Anchored at its bottom centre, the dragged soap stands above the point it is set to, so the
    // finger does not cover it.
    soapDrag->setAnchorPoint({0.5f, 0.0f});
    brushDrag = createSprite(this, "washbasin_use_brush.png", kParked, 5);
    // The brush is held near its left end, which leaves its head to the right of the finger, where
    // brush() places the probe.
    brushDrag->setAnchorPoint({0.2f, 0.5f});
    glassShadow = createSprite(this, "glass-drop-shadow.png", 212.0f, 221.0f, 1);
    glassSprite = createSprite(this, "washbasin_Glass1.png", kGlassHome, 1);

    frontSkeleton = createChild(this, frontSkeletonName(character), 1.2f, {540.0f, -225.0f}, 2);
    frontSkeleton->setAnimation(kIdleTrack, "hand_wash_position_step_2", true);
    hideUniform(frontSkeleton, character);
    for (const char* slot : {"Character/L_Leg", "Character/R_Lef", "N_Pent", "Character/L_Leg_WO_Shoes",
                             "Character/R_Leg_WO_Shoes", "face-bubble", "face-dirt", "Teeth_foam", "foam",
                             "foam2", "foam3", "foam4"}) {
        // The foam slots start hidden with the rest; soap() and brush() later bring them up
        // through their alpha.
        HideSlot(frontSkeleton, slot);
    }
    HideSlotSubStr(frontSkeleton, "Bag");
    PrintAllBones(frontSkeleton);

    // The reactions are registered here but not yet scheduled in this method, so the looping hand
    // pose goes on until turnTap calls startIdleReactions.
    idleCharacters.push_back(playerIdle(frontSkeleton, playerVoice(char_name_wash)));

    waterParticle = AddParticle(this, "washBasinParticle.plist", {510.0f, 207.0f}, false, false, 2);
    // The water is created ready but halted; turnTap restarts it with resetSystem when the tap
    // opens.
    waterParticle->stopSystem();
    tapSprite = createSprite(this, "wash-basin-2.png", 478.0f, 148.0f, 2);
    tapSprite->setTag(kNeverOpened);
    // A helper sprite whose box stands for the working end of the brush or the rim of the glass
    // when testing the mouth. Parked, it cannot touch anything.
    brushProbe = createSprite(this, "wash_brush_dummy.png", kParked, -100);

    showSoapHint();
}

void WashBasin::Start_Vocal() {
    playEffectOnce("Apply the Soap.mp3");
}

void WashBasin::hideUi() {
    commonLayer->setVisible(false);
}

void WashBasin::showUi() {
    commonLayer->setVisible(true);
}

void WashBasin::showSoapHint() {
    hintLayer->OneWayHintAnimation(1.0f, 920.0f, 100.0f, 522.0f, 178.0f, -1, 1.5f);
}

void WashBasin::showBrushHint() {
    hintLayer->OneWayHintAnimation(0.5f, 145.0f, 146.0f, 506.0f, 418.0f, -1, 1.5f);
}

void WashBasin::showGlassHint() {
    hintLayer->OneWayHintAnimation(0.5f, 221.0f, 226.0f, 514.0f, 422.0f, -1, 1.5f);
}

void WashBasin::startIdleReactions() {
    schedule(&GameScene::randomAnimation);
}

void WashBasin::stopIdleReactions() {
    unschedule(&GameScene::randomAnimation);
}

// Depends on activeTool, so it has to be set before the call. Each line is spoken once per scene,
// even if the tool is dropped and taken again; the soap has none here.
void WashBasin::Instr_vocal() {
    if (activeTool == 2 && !brushVoiceSaid) {
        brushVoiceSaid = true;
        playEffectOnce("It's Brushing Time.mp3");
    } else if (activeTool == 3 && !gargleVoiceSaid) {
        gargleVoiceSaid = true;
        playEffectOnce("Ohh Gargle.mp3");
    }
}

// -- touch began ---------------------------------------------------------------

bool WashBasin::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The soap has no condition and can be lifted at any time. Glass and brush cannot both
    // qualify, because one needs the teeth brushed and the other needs them unbrushed.
    if (hits(soapSprite, touchPoint)) {
        pickUpSoap();
    } else if (hits(glassSprite, touchPoint) && isTeethBrushed && !isGargled) {
        pickUpGlass();
    } else if (hits(brushSprite, touchPoint) && isTapClosed && !isTeethBrushed) {
        pickUpBrush();
    }
    // The tap is tested apart from the tools. It answers only between the soaping and its closing,
    // and not while its lock from the last turn is running.
    if (hits(tapSprite, touchPoint) && !isBusy(tapSprite) && isHandSoaped && !isTapClosed) {
        turnTap();
    }
    return true;
}

void WashBasin::pickUpSoap() {
    TapSound();
    hideUi();
    hintLayer->HideHint();
    activeTool = 1;
    // The basin's front covers the soap while the hands rub it.
    tapSprite->setLocalZOrder(6);
    Instr_vocal();
    soapSprite->setVisible(false);
    soapDrag->setVisible(true);
    soapDrag->setPosition(touchPoint);
    soapShadow->setVisible(false);
}

void WashBasin::pickUpGlass() {
    TapSound();
    hideUi();
    hintLayer->HideHint();
    activeTool = 3;
    Instr_vocal();
    glassSprite->setPosition(touchPoint);
    glassShadow->setVisible(false);
}

void WashBasin::pickUpBrush() {
    hideUi();
    TapSound();
    // A random reaction would replace the looping brush animation, so reactions stay off from here
    // until gargle() starts them again.
    stopIdleReactions();
    frontSkeleton->setAnimation(kIdleTrack, "Brush", true);
    hintLayer->HideHint();
    activeTool = 2;
    Instr_vocal();
    // The brush in the stand and the one in the hand are separate sprites with different pictures,
    // swapped on pickup and again on release.
    brushSprite->setVisible(false);
    brushDrag->setVisible(true);
    brushDrag->setPosition(touchPoint);
}

void WashBasin::turnTap() {
    // The tag tells opening from closing. Each turn locks the tap for 3 s, so a double tap cannot
    // open and shut it at once.
    if (tapSprite->getTag() == kNeverOpened) {
        TapSound();
        // The handle is kept so that the second turn can stop this very loop.
        waterSoundId = playSceneLoop("Water pour in sink.mp3");
        tapSprite->setTag(kRunning);
        lockFor(tapSprite, kTapRest);
        hintLayer->HideHint();
        waterParticle->resetSystem();
        frontSkeleton->setAnimation(kIdleTrack, "Hand_Wash", true);
        hintLayer->ShowTapHintHand({436.0f, 101.0f}, 0.0f, kTapRest);
        // From here the foam fades on a timer, without any touch.
        schedule(&WashBasin::remove_dirt, kDirtInterval);
    } else if (tapSprite->getTag() == kRunning) {
        TapSound();
        tapSprite->setTag(kClosedForGood);
        particleLayer->ResetParticle(false, {496.0f, 249.0f}, 0.1f);
        stopSceneLoop(waterSoundId);
        waterSoundId = 0;
        // Opens the way for the brush and at the same time shuts the tap out of onTouchesBegan.
        isTapClosed = true;
        lockFor(tapSprite, kTapRest);
        hintLayer->HideHint();
        waterParticle->stopSystem();
        // Clears the looping wash animation before the single reaction is set.
        frontSkeleton->clearTracks();
        frontSkeleton->setAnimation(kIdleTrack, "Happy", false);
        startIdleReactions();
        showBrushHint();
    }
}

// -- touch moved ---------------------------------------------------------------

void WashBasin::onTouchesMoved(engine::Touch*, engine::Event*) {
    switch (activeTool) {
        case 1:
            soap();
            break;
        case 2:
            brush();
            break;
        case 3:
            gargle();
            break;
        default:
            break;
    }
}

void WashBasin::soap() {
    // The test uses the soap's point, 60 above the finger, so the hands' area from y 153 to 208 is
    // reached with the finger between 93 and 148.
    const engine::Vec2 soapPoint{touchPoint.x, touchPoint.y + 60.0f};
    soapDrag->setPosition(soapPoint);
    const engine::Rect hands{405.0f, 153.0f, 180.0f, 55.0f};
    // Soap picked up again after the hands are done still follows the finger but adds no foam.
    if (!hands.containsPoint(soapPoint) || isHandSoaped) {
        return;
    }
    // The rub sound starts at most once per 1.28 s, while the foam below grows on every move that
    // gets here.
    if (!isBusy(background)) {
        lockFor(background, kRubRest);
        rubSound.play("soap rub.mp3");
    }
    // The resting sprite is hidden during the drag, so its new picture first shows when the soap
    // is put back.
    soapSprite->setTexture("Washbasin_SOAP-2.png");
    handFoamLevel = raised(handFoamLevel, kFoamStep);
    setSlotsAlpha(frontSkeleton, handFoamLevel);
    if (static_cast<double>(handFoamLevel) > static_cast<double>(kFullFoam) && !isHandSoaped) {
        isHandSoaped = true;
        // The slots jump to full while handFoamLevel stays just above 0.8, the value from which
        // remove_dirt later counts down.
        setSlotsAlpha(frontSkeleton, 1.0f);
        tapSprite->setLocalZOrder(2);
        soapSprite->setVisible(true);
        soapDrag->setVisible(false);
        soapShadow->setVisible(true);
        particleLayer->ResetParticle(false, {496.0f, 198.0f}, 0.1f);
        rubSound.stop();
        hintLayer->ShowTapHintHand({436.0f, 101.0f}, 0.0f, 0.5f);
        // Ends the drag while the finger is still down: later moves do nothing, and onTouchesEnded
        // has nothing left to put back.
        activeTool = 0;
        showUi();
    }
}

// The mouth, carried from the skeleton's space into the layer's, inside the probe's box.
bool WashBasin::probeTouchesLip() const {
    const engine::Vec2 lip = convertToNodeSpace(frontSkeleton->convertToWorldSpace(lipPoint));
    return brushProbe->getBoundingBox().containsPoint(lip) && !isBusy(frontSkeleton);
}

void WashBasin::brush() {
    brushDrag->setPosition(touchPoint);
    brushProbe->setPosition(touchPoint.x + 130.0f, touchPoint.y);
    // This is where lipPoint is refreshed, on every move, because the head moves with the
    // animation. gargle() reads the value left by the last brushing, which has always happened by
    // then, since the glass needs isTeethBrushed.
    lipPoint = frontSkeleton->getBoneWorldPosition("Face/Ohh_Lip");
    if (!probeTouchesLip()) {
        return;
    }
    if (!isBusy(background)) {
        lockFor(background, kRubRest);
        rubSound.play("Teeth brush.mp3");
    }
    // Like the hand foam, about 80 moves on the mouth from zero are needed, but they may be spread
    // over several pickups, as letting go does not reset the level.
    teethFoamLevel = raised(teethFoamLevel, kFoamStep);
    frontSkeleton->setSlotAlpha("Teeth_foam", teethFoamLevel);
    if (static_cast<double>(teethFoamLevel) > static_cast<double>(kFullFoam) && !isTeethBrushed) {
        showUi();
        isTeethBrushed = true;
        frontSkeleton->setSlotAlpha("Teeth_foam", 1.0f);
        particleLayer->ResetParticle(false, {496.0f, 425.0f}, 0.1f);
        brushSprite->setVisible(true);
        brushDrag->setVisible(false);
        // Takes the probe off the mouth before the glass uses it.
        brushProbe->setPosition(kParked);
        showGlassHint();
        activeTool = 0;
    }
}

void WashBasin::gargle() {
    glassSprite->setPosition(touchPoint.x, touchPoint.y + 50.0f);
    glassSprite->setLocalZOrder(5);
    brushProbe->setPosition(touchPoint.x, touchPoint.y + 20.0f);
    if (!probeTouchesLip()) {
        return;
    }
    showUi();
    glassSprite->setPosition(508.0f, 358.0f);
    // With no tool active, lifting the finger does not send the glass home early; the timed
    // actions below do that.
    activeTool = 0;

    // Plays the numbered glass pictures from 1 to 8 while the glass stays at the mouth.
    glassSprite->runAction(numberedFrames("washbasin_Glass%d.png", 1, 8, 0.2f));
    Touch_Method(2.0f);
    isGargled = true;
    brushProbe->setPosition(kParked);
    // The glass waits 1.8 s and glides home in 0.2 s, so it lands at 2.0 s, the moment its shadow
    // appears again.
    glassSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.8f), engine::MoveTo::create(0.2f, kGlassHome), ZorderLocal::create(1)));
    glassShadow->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::Show::create()));

    frontSkeleton->setAnimation(kIdleTrack, "Gargle_Step_1", false);
    // Queued on the same track after the first step, so the four play in turn, each once.
    for (const char* step : {"Gargle_Step_2", "Gargle_Step_3", "Idle", "Happy"}) {
        frontSkeleton->addAnimation(kIdleTrack, step, false, 0.0f);
    }
    // The particle layer keeps only the later of two requests: one phase-complete burst.
    particleLayer->ResetParticle(false, {496.0f, 425.0f}, 4.0f);
    particleLayer->ResetParticle(true, {0.0f, 0.0f}, 4.0f);
    playEffectOnce(numberedFile("char%d_Gargle.mp3", character));
    startIdleReactions();
    const bool girl = isGirl(character);
    // The closing line waits 4 s on the background node and differs in length by character;
    // view_done follows at 6 s.
    background->runAction(engine::Sequence::create(
        engine::DelayTime::create(4.0f),
        SoundAction::create(girl ? "she look so refreshed.mp3" : "He looks so refreshed.mp3",
                            girl ? 2.23f : 2.09f, 0)));
    scheduleOnce(unlessLeaving([this] { view_done(); }), kDoneAfter, "view_done");
    HideSlot(frontSkeleton, "Teeth_foam");
}

// -- touch ended ---------------------------------------------------------------

void WashBasin::onTouchesEnded(engine::Touch*, engine::Event*) {
    switch (activeTool) {
        case 1:
            showUi();
            soapSprite->setVisible(true);
            tapSprite->setLocalZOrder(2);
            soapDrag->setVisible(false);
            soapShadow->setVisible(true);
            rubSound.stop();
            activeTool = 0;
            // The hint returns only if the step is unfinished; the brush and glass cases follow
            // the same pattern.
            if (!isHandSoaped) {
                showSoapHint();
            }
            break;
        case 2:
            showUi();
            brushSprite->setVisible(true);
            brushDrag->setVisible(false);
            activeTool = 0;
            if (!isTeethBrushed) {
                showBrushHint();
            }
            break;
        case 3:
            showUi();
            activeTool = 0;
            glassSprite->setLocalZOrder(1);
            glassSprite->setPosition(kGlassHome);
            glassShadow->setVisible(true);
            if (!isGargled) {
                showGlassHint();
            }
            break;
        default:
            break;
    }
}

// -- timed steps ---------------------------------------------------------------

void WashBasin::remove_dirt(float) {
    // Runs every 0.1 s once the tap is open. From about 0.81, steps of 0.02 fall below 0.2 after
    // some 31 ticks, roughly 3 s, close to the tap's own lock.
    handFoamLevel = raised(handFoamLevel, -kFoamFade);
    setSlotsAlpha(frontSkeleton, handFoamLevel);
    if (handFoamLevel < 0.2f) {
        // Overrides the alpha set just above, so the last faint foam disappears at once and does
        // not linger.
        setSlotsAlpha(frontSkeleton, 0.0f);
    }
}

void WashBasin::view_done() {
    // The flags are raised before the pop, so the scene underneath finds them set when it takes
    // over.
    IsPushPop = true;
    IsWashonce = 1;
    popSceneOnce();
}
