/*
 * Builds the home screen in two stages: creation places the title, play button and side buttons
 * hidden or off screen, then timers bring them in, start the music and, later, the endless idle
 * motions. A tap is matched against the bounding boxes of the buttons, the title and the girl,
 * using the point the base class has already converted to this layer's space. Two locks guard the
 * taps: a running action on the school picture blocks the whole screen, while a tag blocks one
 * button. Leaving through the play button drops the timers first, pauses input and lets one last
 * timer replace the scene.
 */
#include "shell/Mainscreen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "shell/CharacterSelection.h"
#include "shell/LanguageSelection.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/TagChange.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/demoClass.h"

// Turns true while the scene is still being built and false in `Redirect` just before the
// replacement, so it is already false while the round fade plays.
bool isMainScreen = false;
LanguageSelection* Multi_Main = nullptr;

// `BackKey::Nothing` also keeps the base class from looking for an exit question on each touch;
// this class handles the back key itself.
const SceneSetup Mainscreen::setup{
    .className = "Mainscreen",
    .particleLayerZ = 100,
    .startVocalDelay = 1.5f,
    .backKey = BackKey::Nothing,
};

namespace {

constexpr int kEnglish = 13;
// Only the busy tag blocks a tap; any other tag counts as free, so the buttons need none at
// creation.
constexpr int kBusyTag = 10;
constexpr int kFreeTag = 9;
// Must stay equal to the track that `GameScene::randomAnimation` reads, or the reactions would run
// beside the animations set here instead of following them.
constexpr int kIdleTrack = 1;
constexpr const char* kShareFile = "Image_Save.png";

// Language 13 gives "MS_title13.png".
std::string titleFile(int language) {
    return "MS_title" + std::to_string(language) + ".png";
}

// The English title's pieces as they come in: place, anchor at the top, z.
struct TitlePiece {
    engine::Vec2 place;
    // A hanging piece has its anchor at its top edge, so it grows downwards from `place` when its
    // height goes from 0 to full.
    bool hangs;
    int z;
};
constexpr TitlePiece kTitlePieces[5] = {
    {{541, 613}, false, 1}, {{548, 759}, true, 1}, {{505, 698}, true, 1},
    {{652, 650}, false, 2}, {{563, 640}, true, 1},
};

}  // namespace

// -- building ------------------------------------------------------------------

void Mainscreen::addOverlays() {
    isMainScreen = true;
    // The layer stays at 1.7 for 0.3 s and reaches 1.0 at 0.8 s. The girl's drop in
    // `Create_PlayArea` uses the same two times, so change them together.
    setScale(1.7f);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.5f, 1.0f)));
    GameScene::addOverlays();
}

// The base version is not called. Sky, clouds and school all have z 0, so the order of creation is
// the order of drawing: the clouds pass in front of the sky and behind the school.
void Mainscreen::Create_Background() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre{window.width / 2.0f, window.height / 2.0f};

    skyBackground = createSprite(this, "MS_sky-bg.png", centre, 0);
    clouds[0] = createSprite(this, "playground_cloud1.png", 263, 758, 0);
    clouds[1] = createSprite(this, "playground_cloud2.png", 128, 756, 0);
    // The second move takes no time and puts the cloud back beyond the left edge. The duration is
    // fixed, not the speed: later passes cover 1500 units in 13 s, about 115 a second, while the
    // first starts further right and so drifts more slowly.
    clouds[0]->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(13.0f, {1000, 758}), engine::MoveTo::create(0.0f, {-500, 758}))));
    clouds[1]->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(17.0f, {1000, 756}), engine::MoveTo::create(0.0f, {-300, 756}))));

    schoolBackground = createSprite(this, "MS_school-bg.png", centre, 0);
    // No tap is taken while the screen comes in.
    lockFor(schoolBackground, 5.0f);
    // Gives base code that works on `background`, such as the narrow layout, this picture to work
    // on.
    background = schoolBackground;
}

engine::Node* Mainscreen::coolDownNode() const {
    return schoolBackground;
}

void Mainscreen::Create_PlayArea() {
    // Narrows the side buttons in width only; their height stays as built.
    buttonScale = isIphone5 ? 0.75f : 1.0f;

    horse = createSprite(this, "MS_horse.png", 54, 337, 1);
    shadows[0] = createSprite(this, "Common_Shadow.png", 543, 210, 1);
    shadows[1] = createSprite(this, "Common_Shadow.png", 217.0f + static_cast<float>(I5_Width), 110, 1);
    shadows[2] = createSprite(this, "Common_Shadow.png", 781, 135, 1);
    for (engine::Sprite* shadow : shadows) {
        shadow->setScale(0.7f);
    }

    // Loads "<name>.json" and "<name>.atlas", then sets the width anew. With `BtnScaleY` at 0.8, a
    // scale of 0.17 gives a width scale of 0.136 and leaves the height at 0.17.
    auto skeletonAt = [this](const char* name, float scale, const engine::Vec2& point, int z) {
        const std::string json = std::string(name) + ".json";
        const std::string atlas = std::string(name) + ".atlas";
        skeleton::SkeletonNode* body =
            createSkeletonAnimation(this, json.c_str(), atlas.c_str(), scale, point, z);
        body->setScaleX(scale * BtnScaleY);
        return body;
    };

    // Both swings load the same skeleton; the slots hidden on each and the animation it loops make
    // two different figures of it.
    swingGirls[0] = skeletonAt("Girl_Swing_1", 0.17f, {316, 312}, 2);
    swingGirls[0]->setAnimation(kIdleTrack, "PG_Mid", true);
    swingShadows[0] = createSprite(this, "Common_Shadow.png", 311, 339, 1);
    swingShadows[1] = createSprite(this, "Common_Shadow.png", 240, 341, 1);
    for (engine::Sprite* shadow : swingShadows) {
        shadow->setScale(0.15f);
    }
    HideSlotSubStr(swingGirls[0], "Boy");

    swingGirls[1] = skeletonAt("Girl_Swing_1", 0.17f, {243, 313}, 2);
    swingGirls[1]->setAnimation(kIdleTrack, "PG_Slow", true);
    for (const char* slot :
         {"swing", "Face/Back_Hair", "Face/Up_Hair", "Character/L_Slivs", "Character/R_Slivs",
          "Character/L_Leg", "Character/R_Lef", "Character/T_Shirt_2", "Character/T_Shirt"}) {
        HideSlot(swingGirls[1], slot);
    }

    girl = skeletonAt("giirl2", 0.17f, {546, 275}, 4);
    // She lands on her shadow together with the zoom-out.
    girl->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::MoveBy::create(0.5f, {0, -70})));
    girl->setAnimation(kIdleTrack, "Idle", false);

    // Both boys stand at one point and depth and act as a pair: `play_football` starts their
    // "Play" together.
    boys[0] = skeletonAt("Post_Boy_1", 0.7f, {770, 121}, 4);
    boys[0]->setAnimation(kIdleTrack, "Idle", true);
    boys[1] = skeletonAt("Boy_4", 0.7f, {770, 121}, 4);
    boys[1]->setAnimation(kIdleTrack, "Idle", true);

    auto character = [](skeleton::SkeletonNode* body, std::vector<std::string> reactions,
                        std::vector<std::string> idleNames,
                        std::function<std::string(const std::string&)> voice) {
        IdleCharacter idle;
        idle.skeleton = body;
        idle.reactions = std::move(reactions);
        idle.idleNames = std::move(idleNames);
        idle.voiceFile = std::move(voice);
        return idle;
    };
    // "Laugh" asks for "Laugh.mp3". An animation without such a file stays silent.
    const auto boyVoice = namedVoice("%s.mp3");
    // A reaction is drawn evenly by its place in the list, so repeating a name makes it likelier:
    // the first boy draws "Idle_EB" 3 times in 5 and "Laugh" once in 5. The girl has an empty
    // voice function and never speaks from here.
    idleCharacters = {
        character(boys[0], {"Laugh", "Idle_EB", "Idle", "Idle_EB", "Idle_EB"}, {"Idle", "Idle"}, boyVoice),
        character(boys[1], {"Idle_Eb", "Idle", "Laugh", "Idle_EB"}, {"Idle", "Idle"}, boyVoice),
        character(girl, {"Idle_Down", "Idle_Left", "Idle_Right", "Idle_EB", "Idle_EB"}, {"Idle", "Idle_EB"},
                  {}),
    };
    schedule([this](float delta) { randomAnimation(delta); }, "randomAnimation");

    playButton = createSprite(this, "MS_play.png", 402, 66, 5);
    // Sets both axes to 0, so the width has to be set after it. With the anchor on the lower edge,
    // the button then rises out of its base when `EntryEffect` scales it to 1.
    playButton->setScale(0.0f);
    playButton->setScaleX(BtnScaleY);
    playButton->setAnchorPoint({0.5f, 0.0f});
    playButton->setOpacity(0);

    // The side buttons wait beyond the left edge at x -53 until `EntryEffect` slides them to x 53.
    shareButton = createSprite(this, "Setting_share.png", -53, 518, 5);
    languageButton = createSprite(this, "Setting_multi.png", -53, 421, 5);
    effectsButton = createSprite(this, "Setting_micon.png", -53, 714, 5);
    musicButton = createSprite(this, "soundon.png", -53, 616, 5);
    for (engine::Sprite* button : {shareButton, languageButton, effectsButton, musicButton}) {
        button->setScaleX(buttonScale);
    }

    // The switches outlive the screen: a screen built while one is off shows it off.
    auto* audio = engine::AudioEngine::getInstance();
    if (music == 0) {
        audio->setBackgroundMusicVolume(0.0f);
        musicButton->runAction(ImageChange::create("soundof.png", 0.0f));
    }
    if (effects == 0) {
        audio->setEffectsVolume(0.0f);
        effectsButton->runAction(ImageChange::create("Setting_micof.png", 0.0f));
    }

    // Holds the five title pieces, so that one action on the layer makes them hop or bounce as a
    // whole.
    titleLayer = engine::Layer::create();
    titleLayer->setPosition(0, 0);
    addChild(titleLayer, 6);

    // A language without a title picture of its own gets the English title, so the screen stays whole.
    std::string title = titleFile(LanguageID);
    // With language 4 and no "MS_title4.png", this is true and the picture below is loaded from
    // "MS_title13.png".
    englishTitle = LanguageID == kEnglish || !engine::FileUtils::getInstance()->isFileExist(title);
    if (englishTitle) {
        title = titleFile(kEnglish);
    }
    // Made for the English title too, where it stays invisible. It still travels to its place and
    // serves as the tap area for the pieces, because a bounding box does not depend on visibility.
    titlePicture = createSprite(this, title, 554, 2000, 0);
    titlePicture->setVisible(!englishTitle);
    if (englishTitle) {
        for (int i = 0; i < 5; ++i) {
            const TitlePiece& piece = kTitlePieces[i];
            engine::Sprite* part = createSprite(titleLayer, "MS_title_part" + std::to_string(i + 1) + ".png",
                                                100000, 100000, piece.z);
            part->setPosition(piece.place);
            part->setOpacity(0);
            // A height of 0 lets `EntryEffect` unfold the piece to full size while it fades in.
            part->setScaleY(0.0f);
            if (piece.hangs) {
                part->setAnchorPoint({0.5f, 1.0f});
            }
            titleParts[i] = part;
        }
        // Two pieces enter differently: the first has its full size from the start and only fades
        // in, the fourth is opaque from the start and only grows, with a spin.
        titleParts[0]->setScale(1.0f);
        titleParts[3]->setOpacity(255);
    }

    // The title and buttons begin at 0.5 s and the last button arrives at 0.5 + 1.8 + 0.3 = 2.6 s,
    // well inside the 5 s during which taps are held.
    scheduleOnce([this](float) { EntryEffect(); }, 0.5f, "EntryEffect");
    scheduleOnce([this](float) { ShowPopup(); }, 1.0f, "ShowPopup");
}

void Mainscreen::Start_Vocal() {
    playEffectOnce("Pebblewick.mp3");
}

// -- timeline ------------------------------------------------------------------

void Mainscreen::EntryEffect() {
    using engine::DelayTime;
    using engine::FadeTo;
    using engine::ScaleTo;
    using engine::Sequence;
    using engine::Spawn;

    if (englishTitle) {
        titleParts[0]->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.5f, 255)));
        // Places 0 and 3 are fillers, since those pieces have sequences of their own. The others
        // finish at 1.2, 1.4 and 1.6 s, and the spinning piece comes last at 1.8 s.
        const float growDelays[5] = {0.0f, 0.7f, 0.9f, 0.0f, 1.1f};
        for (int i : {1, 2, 4}) {
            titleParts[i]->runAction(Sequence::create(
                DelayTime::create(growDelays[i]),
                Spawn::create(FadeTo::create(0.5f, 255), ScaleTo::create(0.5f, 1.0f, 1.0f))));
        }
        // One full turn brings the piece back to the angle it started from.
        titleParts[3]->runAction(Sequence::create(
            DelayTime::create(1.3f),
            Spawn::create(engine::RotateBy::create(0.5f, 360.0f), ScaleTo::create(0.5f, 1.0f, 1.0f))));
    }
    // Also runs when the picture is hidden behind the English pieces; without it their tap area
    // would stay far above the window.
    titlePicture->runAction(
        Sequence::create(DelayTime::create(1.2f), engine::MoveTo::create(1.0f, {554, 614})));
    playButton->runAction(Sequence::create(
        DelayTime::create(1.5f), Spawn::create(ScaleTo::create(0.5f, 1.0f), FadeTo::create(0.5f, 255))));

    // The buttons start 0.2 s apart, from the lowest to the highest. Each y repeats the one used
    // in `Create_PlayArea` and must change with it, or the slide would slant.
    const struct {
        engine::Sprite* button;
        float delay;
        float y;
    } slides[] = {{languageButton, 1.2f, 421},
                  {shareButton, 1.4f, 518},
                  {musicButton, 1.6f, 616},
                  {effectsButton, 1.8f, 714}};
    for (const auto& slide : slides) {
        slide.button->runAction(
            Sequence::create(DelayTime::create(slide.delay), engine::MoveTo::create(0.3f, {53, slide.y})));
    }

    // The first kick comes 15 s after this method ran. The repeating timer goes on until
    // `startPlay` drops it.
    schedule([this](float) { play_football(); }, 15.0f, "play_football");
    scheduleOnce([this](float) { RandomBtnEffcet(); }, 5.0f, "RandomBtnEffcet");
}

// `GameScene::init` switched the popup and the promotion button off for the new scene; this brings
// them back for the home screen.
void Mainscreen::ShowPopup() {
    demoClass::Promotion_ShowHomeScreenPopup(true);
    demoClass::Promotion_ShowHomeScreenPopup(true);
    // Also with the music switched off: it then plays at volume 0, ready to be switched on.
    engine::AudioEngine::getInstance()->playBackgroundMusic("MAIN SCREEN .mp3", true);
    demoClass::Promotion_ShowMoreButton();
}

void Mainscreen::RandomBtnEffcet() {
    using engine::DelayTime;
    using engine::RepeatForever;
    using engine::ScaleTo;
    using engine::Sequence;

    // The uneven pauses keep the buttons from pulsing in step: with its two 0.5 s moves, the
    // language button repeats every 4 s and the share button every 8 s.
    const struct {
        engine::Sprite* button;
        float delay;
    } pulses[] = {{languageButton, 3.0f}, {effectsButton, 4.0f}, {musicButton, 5.0f}, {shareButton, 7.0f}};
    for (const auto& idle : pulses) {
        // Read once, after the slides are over, so each round returns to the same size and no
        // drift builds up.
        const float sx = idle.button->getScaleX();
        const float sy = idle.button->getScaleY();
        idle.button->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(idle.delay), ScaleTo::create(0.5f, sx - 0.1f * POSX, sy - 0.1f * POSY),
            ScaleTo::create(0.5f, sx, sy))));
    }
    // A squash and a stretch of 0.2 s each, then back to normal size: one round takes 2.6 s with
    // the pause.
    playButton->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(2.0f), ScaleTo::create(0.2f, 1.1f, 1.0f),
                         ScaleTo::create(0.2f, 1.0f, 1.1f), ScaleTo::create(0.2f, 1.0f, 1.0f))));
    // Makes a new action on each call, so the picture and the layer of pieces each run their own
    // and hop in step. The jump has no displacement and lands where it began.
    auto hop = [] {
        return RepeatForever::create(
            Sequence::create(DelayTime::create(2.0f), engine::JumpBy::create(0.5f, {0, 0}, 20.0f, 2)));
    };
    titlePicture->runAction(hop());
    if (englishTitle) {
        titleLayer->runAction(hop());
    }
}

void Mainscreen::play_football() {
    for (skeleton::SkeletonNode* boy : boys) {
        // Drops the reactions and idles still waiting, so the kick starts at once. As it does not
        // loop, `randomAnimation` can queue the next reaction behind it.
        boy->clearTracks();
        boy->setAnimation(kIdleTrack, "Play", false);
    }
    playEffectOnce("play.mp3");
}

// -- taps ----------------------------------------------------------------------

void Mainscreen::pulse(engine::Node* button) {
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, sx + 0.1f * POSX, sy + 0.1f * POSY),
                                 engine::ScaleTo::create(0.5f, sx, sy)));
}

// Blocks the button by tag because the idle pulses run forever, so `isBusy` would report it as
// busy for good. The 1 s matches `pulse`: a second pulse started halfway would take the half-grown
// size as the one to return to.
void Mainscreen::debounce(engine::Node* button) {
    button->setTag(kBusyTag);
    button->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), TagChange::create(kFreeTag)));
}

bool Mainscreen::onTouchesBegan(engine::Touch*, engine::Event*) {
    // An open picker or a locked school picture swallows the tap. `startShare` uses the same lock.
    if (getChildByTag(LanguageSelection::kTag) != nullptr || isBusy(schoolBackground)) {
        return true;
    }
    // `touchPoint` was set by the base class in this layer's space, which is also the space of its
    // children's bounding boxes.
    auto hit = [this](const engine::Node* button) {
        return button->getBoundingBox().containsPoint(touchPoint);
    };
    // A blocked button fails its test and the chain below goes on to the later ones.
    auto free = [](const engine::Node* button) { return button->getTag() != kBusyTag; };

    if (hit(languageButton)) {
        openLanguagePicker();
    } else if (hit(musicButton) && free(musicButton)) {
        flipSwitch(music, musicButton, &engine::AudioEngine::setBackgroundMusicVolume, "soundof.png",
                   "soundon.png");
    } else if (hit(effectsButton) && free(effectsButton)) {
        flipSwitch(effects, effectsButton, &engine::AudioEngine::setEffectsVolume, "Setting_micof.png",
                   "Setting_micon.png");
    } else if (hit(shareButton) && free(shareButton)) {
        startShare();
    } else if (hit(playButton)) {
        startPlay();
    } else if (hit(titlePicture) && free(titlePicture)) {
        replayTitle();
    }

    // Stands outside the chain, so a tap where she overlaps a button or the title acts on both.
    if (hit(girl) && !isBusy(girl)) {
        tapGirl();
    }
    return true;
}

void Mainscreen::openLanguagePicker() {
    pulse(languageButton);
    // Input rests for the whole length of the pulse, so this button needs no `debounce`.
    Touch_Method(1.0f);
    TapButtonSound();
    demoClass::Promotion_HideMoreButton();
    Multi_Main = LanguageSelection::openOver(this);
}

// `state` refers to the global switch, so the choice outlasts the screen, and the member pointer
// selects the channel. From 1 it goes to 0, volume 0 and the off picture; from any other value it
// goes to 1, volume 1 and the on picture.
void Mainscreen::flipSwitch(int& state, engine::Sprite* button, void (engine::AudioEngine::*setVolume)(float),
                            const char* offPicture, const char* onPicture) {
    pulse(button);
    debounce(button);
    // Heard before the switch, at the volume the effects had.
    TapButtonSound();
    state = state == 1 ? 0 : 1;
    (engine::AudioEngine::getInstance()->*setVolume)(state == 1 ? 1.0f : 0.0f);
    button->runAction(ImageChange::create(state == 1 ? onPicture : offPicture, 0.0f));
}

void Mainscreen::startShare() {
    pulse(shareButton);
    // The lock outlasts the 1.5 s timer below, so the host's button is back before the next tap
    // counts.
    lockFor(schoolBackground, 2.0f);
    debounce(shareButton);
    demoClass::Promotion_HideMoreButton();
    // Set before the picture is taken and independent of its result, so the promotion button
    // returns even when the save fails.
    scheduleOnce([this](float) { share_manage(); }, 1.5f, "share_manage");
    TapButtonSound();
    ShareAction();
}

void Mainscreen::startPlay() {
    demoClass::Promotion_HideMoreButton();
    // The reactions, the football and a pending share callback stop here.
    unscheduleAllCallbacks();
    // Covers the 1 s until `Redirect`, the 1 s fade and about 1 s of the next scene. The switch-on
    // is timed on the dispatcher, so dropping this screen's callbacks does not cancel it.
    Touch_Method(3.0f);
    engine::AudioEngine::getInstance()->stopAllEffects();
    pulse(playButton);
    if (particleLayer != nullptr) {
        particleLayer->ResetParticle(false, {441, 175}, 0.2f);
    }
    // Has to come after `unscheduleAllCallbacks`, which would drop this timer too and leave the
    // player here.
    scheduleOnce([this](float) { Redirect(); }, 1.0f, "Redirect");
}

void Mainscreen::replayTitle() {
    // Uses the tag for the same reason as the buttons: the endless hop keeps the picture's action
    // count above zero. The title rests for 1.9 s although the bounce takes only 0.9 s.
    titlePicture->setTag(kBusyTag);
    titlePicture->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.9f), TagChange::create(kFreeTag)));
    playEffectOnce("Pebblewick.mp3");
    auto bounce = [] {
        return engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.9f),
                                        engine::ScaleTo::create(0.3f, 0.8f),
                                        engine::ScaleTo::create(0.3f, 1.0f));
    };
    titlePicture->runAction(bounce());
    if (englishTitle) {
        titleLayer->runAction(bounce());
    }
}

void Mainscreen::tapGirl() {
    // Plays once, after which the random reactions take over again.
    girl->setAnimation(kIdleTrack, "Tap", false);
    // Her busy time is the length of her giggle.
    lockFor(girl, GetAnimationDuration(girl, "Tap"));
    playEffectOnce("girltap.mp3");
}

// -- share ---------------------------------------------------------------------

void Mainscreen::ShareAction() {
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene != nullptr) {
        // The picture is drawn at full height. Afterwards the scene's height is worked out from
        // `ScalePixels`, not restored from a saved value: 90 gives 0.9. Both the success and the
        // failure branch have to do this.
        scene->setScaleY(1.0f);
    }

    const engine::Size window = director->getWinSize();
    engine::Sprite* const buttons[] = {shareButton, effectsButton, musicButton, languageButton, playButton};
    bool saved = false;
    // Reported when no render texture can be made; a failing save gets the address of this text to
    // put its own reason in.
    std::string error = "the picture could not be made";
    if (engine::RenderTexture* texture =
            engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height))) {
        texture->setPosition(window.width / 2.0f, window.height / 2.0f);
        // Hidden only for the drawing; the loop at the end shows them again on every path.
        for (engine::Sprite* button : buttons) {
            button->setVisible(false);
        }
        texture->begin();
        texture->drawNode(this);
        texture->end();
        if (scene != nullptr) {
            scene->setScaleY(ScalePixels / 100.0f);
        }
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kShareFile;
        // The picture goes through a temporary file, so a failed save leaves the last one whole.
        saved = texture->newImage(true).saveToFile(path, false, &error);
    } else if (scene != nullptr) {
        scene->setScaleY(ScalePixels / 100.0f);
    }

    // The share sheet opens only once the file is written.
    if (saved) {
        demoClass::Open_Share_Sheet();
    } else {
        engine::log("Mainscreen: the screenshot \"%s\" was not saved: %s", kShareFile, error.c_str());
    }
    for (engine::Sprite* button : buttons) {
        button->setVisible(true);
    }
}

void Mainscreen::share_manage() {
    demoClass::Promotion_ShowMoreButton();
}

// -- leaving -------------------------------------------------------------------

void Mainscreen::Redirect() {
    // The director is called directly here; `startPlay` has already paused input, so a second tap
    // cannot bring about another replacement.
    isMainScreen = false;
    engine::Director::getInstance()->replaceScene(
        TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
}

void Mainscreen::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::Back) {
        return;
    }
    // The open picker takes the key for itself. Its removal also brings back the promotion button
    // that `openLanguagePicker` hid.
    if (getChildByTag(LanguageSelection::kTag) != nullptr) {
        removeChildByTag(LanguageSelection::kTag, true);
        demoClass::Promotion_ShowMoreButton();
        demoClass::Promotion_ShowHomeScreenPopup(true);
        return;
    }
    demoClass::getInstance();
}
