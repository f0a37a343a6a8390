/*
 * Carries a scene from creation to departure, steered by its `SceneSetup` and by hooks that
 * derived scenes override. `init` builds overlays, background and play area in a fixed order and
 * then attaches the touch listener; the back key follows a second later. One finger at a time is
 * turned into `touchPoint` before a hook sees it. Departures go through `leave`, which can succeed
 * only once and then silences the scene's input and looping sounds. Input pauses work on the
 * shared dispatcher and so reach beyond the scene that asked for them.
 */
#include "toolkit/GameScene.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/TextureCache.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/OwnedSound.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/demoClass.h"

namespace {

// Goes before the class name in the reported screen name, as in "pebblewick : Mainscreen".
constexpr const char* kScreenPrefix = "pebblewick : ";
// The pending switch-on of an input pause is keyed on the dispatcher itself: nothing pauses or cleans
// up that target, so a push, pop or replace of the scene that asked for the pause cannot lose it.
constexpr const char* kInputSwitchOnKey = "Touch_Enable";
constexpr float kBackKeyDelay = 1.0f;
constexpr float kExitQuestionRest = 0.7f;
constexpr float kLeaveRest = 1.0f;
constexpr float kRoundFadeSeconds = 1.0f;
constexpr int kExitQuestionZ = 100;
// Scenes have to play their idle animations on this track for the random reactions to follow them.
constexpr int kIdleTrack = 1;

// The director's one dispatcher serves all scenes, so switching it off stops touches and keys
// together.
engine::EventDispatcher* sharedDispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Finds the timer by key and target, so both must match what `Touch_Method` schedules.
void cancelInputSwitchOn() {
    engine::Director::getInstance()->getScheduler()->unschedule(kInputSwitchOnKey, sharedDispatcher());
}

}  // namespace

// -- free helpers --------------------------------------------------------------

std::string playerVoiceFile(const std::string& prefix, const std::string& animation) {
    return prefix + "_" + animation + ".mp3";
}

// Keeps its own copy of the format, so the function may outlive the caller's string. Only the
// first "%s" is replaced: "%s.mp3" with "Laugh" gives "Laugh.mp3". A format without "%s" comes
// back unchanged.
std::function<std::string(const std::string&)> namedVoice(const std::string& format) {
    return [format](const std::string& animation) {
        std::string file = format;
        const std::size_t slot = file.find("%s");
        if (slot != std::string::npos) {
            file.replace(slot, 2, animation);
        }
        return file;
    };
}

// Counts every kind of action, not just locks, so a node with an endless action is busy for good.
// A null node is never busy.
bool isBusy(const engine::Node* node) {
    return node != nullptr && node->getNumberOfRunningActions() != 0;
}

// The lock is a plain delay that `isBusy` sees as a running action. Locks overlap without cutting
// each other short: with 5 s from the start and 2 s begun at 1 s, the node is free at 5 s. On a
// null node nothing is locked.
void lockFor(engine::Node* node, float seconds) {
    if (node != nullptr) {
        node->runAction(engine::DelayTime::create(seconds));
    }
}

// The opacity doubles as the flag: 255 means unused, and `markUsed` lowers it by one step that the
// eye cannot see. A picture in the middle of a fade therefore counts as used as well.
bool isUnused(const engine::Node* picture) {
    return picture != nullptr && picture->getOpacity() == 255;
}

void markUsed(engine::Node* picture) {
    if (picture != nullptr) {
        picture->setOpacity(254);
    }
}

// View coordinates count down from the top and the scene's count up from the bottom, so the point
// is flipped first and then freed of the node's own position and scale.
engine::Vec2 touchInNodeSpace(const engine::Node* node, const engine::Touch* touch) {
    const engine::Vec2 gl = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    return node->convertToNodeSpace(gl);
}

// Rounds to whole numbers: (12.6, 40.2) is logged as "Vec2(POSX*13,POSY*40)".
void logTouchPoint(const engine::Vec2& point) {
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", point.x, point.y);
}

// The listener is returned so that the caller can add a cancel handler or switch it off later, as
// `GameScene` does.
engine::EventListenerTouchOneByOne* listenToTouches(engine::Node* owner, TouchBegan began, TouchStep moved,
                                                    TouchStep ended) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

// Values from 1 to 4 pass; 0 or 5 gives 1. The global itself is left as it is.
int checkedCharacter() {
    if (Which_character >= 1 && Which_character <= 4) {
        return Which_character;
    }
    engine::log("Which_character %d is not a child of the day; character 1 stands in", Which_character);
    return 1;
}

// A null layer gives an empty scene rather than null, so a failed layer does not stop the scene
// change.
engine::Scene* wrapInScene(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (scene != nullptr && layer != nullptr) {
        scene->addChild(layer, 0);
    }
    return scene;
}

// -- creation ------------------------------------------------------------------

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const SceneSetup& setup = getSceneSetup();
    if (setup.stopEffectsAtCreation) {
        engine::AudioEngine::getInstance()->stopAllEffects();
    }
    GoogleAnalytics::sendScreen(std::string(kScreenPrefix) + setup.className);
    // Each scene starts with the host's popup and promotion button off; one that wants them, such
    // as the main screen, asks for them later.
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    if (setup.overlaysBeforePurge) {
        addOverlays();
        purgeTextures(setup.texturePurges);
    } else {
        purgeTextures(setup.texturePurges);
        addOverlays();
    }
    // Runs before `Create_PlayArea`, so the play area can rely on the background and draws over it
    // at equal z.
    Create_Background();
    // A scene already on its way out (the menu in its first second) says nothing more.
    scheduleOnce(unlessLeaving([this] { Start_Vocal(); }), setup.startVocalDelay, "Start_Vocal");
    Create_PlayArea();
    scheduleOnce([this](float) { EnabledKeyBack(); }, kBackKeyDelay, "EnabledKeyBack");

    m_touchListener = listenToTouches(
        this,
        [this](engine::Touch* touch, engine::Event* event) {
            // A second finger is turned away only while the first is still among the claimed
            // touches. If the end of the first never arrived, its stale id does not keep the scene
            // deaf and the new finger takes over.
            const bool firstStillDown = m_activeTouchId >= 0 && touch->getId() != m_activeTouchId &&
                                        m_touchListener->getClaimedTouches().count(m_activeTouchId) != 0;
            if (firstStillDown) {
                onOtherTouchBegan(touch, event);
                // Returning false leaves this finger unclaimed, so its moves and its end do not
                // reach the scene.
                return false;
            }
            m_activeTouchId = touch->getId();
            touchBegan(touch, event);
            return true;
        },
        [this](engine::Touch* touch, engine::Event* event) { touchMoved(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { touchEnded(touch, event); });
    m_touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        m_activeTouchId = -1;
        m_touchCancelled = true;
        // Moved away before the hook runs, so code that checks where a finger was lifted finds no
        // target under a cancelled touch. `m_touchCancelled` is true only during that call.
        touchPoint = kOutsideEveryTarget;
        onTouchesCancelled(touch, event);
        m_touchCancelled = false;
    };

    if (setup.perFrameUpdate) {
        scheduleUpdate();
    }
    // Comes last because it widens the background, which has to exist by then.
    if (setup.narrow && isIphone5) {
        applyNarrowLayout();
    }
    return true;
}

// With 0 `times` the cache is left alone.
void GameScene::purgeTextures(int times) {
    auto* cache = engine::TextureCache::getInstance();
    for (int i = 0; i < times; ++i) {
        cache->removeAllTextures();
        cache->removeUnusedTextures();
    }
}

// A layer whose z is `kNoLayer` is not made. One that cannot be created stays null, and the scene
// goes on without it.
void GameScene::addOverlays() {
    const SceneSetup& setup = getSceneSetup();
    if (setup.commonLayerZ != SceneSetup::kNoLayer) {
        commonLayer = CommonClass::create();
        if (commonLayer != nullptr) {
            addChild(commonLayer, setup.commonLayerZ);
            if (setup.narrowOverlay) {
                commonLayer->setScaleX(BtnScaleY);
            }
        }
    }
    const auto addHintLayer = [this, &setup] {
        if (setup.hintLayerZ != SceneSetup::kNoLayer) {
            hintLayer = HintAnimation::create();
            if (hintLayer != nullptr) {
                addChild(hintLayer, setup.hintLayerZ);
            }
        }
    };
    const auto addParticleLayer = [this, &setup] {
        if (setup.particleLayerZ != SceneSetup::kNoLayer) {
            particleLayer = ParticleSetup::create();
            if (particleLayer != nullptr) {
                addChild(particleLayer, setup.particleLayerZ);
            }
        }
    };
    // Among equal z the later layer draws on top.
    if (setup.particleLayerBeforeHint) {
        addParticleLayer();
        addHintLayer();
    } else {
        addHintLayer();
        addParticleLayer();
    }
}

void GameScene::Create_Background() {
    const SceneSetup& setup = getSceneSetup();
    // Without a picture in the setup `background` stays null, unless the scene overrides this
    // method and sets it.
    if (setup.background == nullptr) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    background = engine::Sprite::create(setup.background);
    if (background == nullptr) {
        engine::log("%s: cannot load \"%s\"; an empty picture stands in", setup.className, setup.background);
        // An empty sprite keeps `background` usable: the cool-down locks run on it, and on null
        // they would hold nothing.
        background = engine::Sprite::create();
    }
    background->setPosition(window.width / 2.0f, window.height / 2.0f);
    background->setScale(POSX, POSY);
    addChild(background, 0);
}

// The background is widened against the narrowed layer: 0.85 x 1.2 = 1.02, so it still spans the
// full width while everything else gets slimmer.
void GameScene::applyNarrowLayout() {
    setScaleX(0.85f);
    if (background != nullptr) {
        background->setScaleX(1.2f);
    }
}

void GameScene::Create_PlayArea() {}

void GameScene::Start_Vocal() {}

void GameScene::EnabledKeyBack() {
    // A repeated call must not add a second listener, or one key press would be handled twice.
    if (m_keyListener != nullptr) {
        return;
    }
    m_keyListener = engine::EventListenerKeyboard::create();
    m_keyListener->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyListener, this);
    // The scene may have begun to leave during its first second, before there was a key listener
    // for `leave` to switch off.
    if (m_navigation == Navigation::Leaving) {
        m_keyListener->setEnabled(false);
    }
}

// -- input switches ------------------------------------------------------------

void GameScene::Touch_Enable() {
    sharedDispatcher()->setEnabled(true);
}

void GameScene::Touch_Disable() {
    sharedDispatcher()->setEnabled(false);
}

// Pauses all input for `seconds`. The latest call decides, even when it is the shorter one: 3 s
// asked at the start and 1 s asked one second later give input back at 2 s, because the earlier
// timer is cancelled.
void GameScene::Touch_Method(float seconds) {
    engine::EventDispatcher* dispatcher = sharedDispatcher();
    Touch_Disable();
    cancelInputSwitchOn();
    // Interval 0 and repeat 0 make it fire once, after `seconds`. The callback captures nothing,
    // so it still works when the scene that asked is gone.
    engine::Director::getInstance()->getScheduler()->schedule([](float) { Touch_Enable(); }, dispatcher, 0.0f,
                                                              0, seconds, false, kInputSwitchOnKey);
}

// -- touches -------------------------------------------------------------------

void GameScene::touchBegan(engine::Touch* touch, engine::Event* event) {
    // Set before any hook runs, since the hooks test this point rather than the touch.
    touchPoint = touchInNodeSpace(this, touch);
    // Only the start of a touch is kept from the scene while the question is open; moves and ends
    // still get through.
    if (getSceneSetup().backKey == BackKey::ExitQuestion && isExitQuestionOpen()) {
        return;
    }
    onTouchesBegan(touch, event);
}

void GameScene::touchMoved(engine::Touch* touch, engine::Event* event) {
    touchPoint = touchInNodeSpace(this, touch);
    // The dragged sprite is moved first, so the hook sees it at its new place and may correct it.
    if (movedSprite != nullptr) {
        movedSprite->setPosition(touchPoint);
    }
    onTouchesMoved(touch, event);
}

void GameScene::touchEnded(engine::Touch* touch, engine::Event* event) {
    // Cleared before the hook, so the next finger is accepted whatever the hook does.
    m_activeTouchId = -1;
    touchPoint = touchInNodeSpace(this, touch);
    onTouchesEnded(touch, event);
    if (getSceneSetup().logTouchEnd) {
        logTouchPoint(loggedTouchPoint());
    }
}

void GameScene::onTouchesCancelled(engine::Touch* touch, engine::Event* event) {
    // Calls the hook and not `touchEnded`, which would work out `touchPoint` from the touch again
    // and lose the point outside every target.
    onTouchesEnded(touch, event);
}

void GameScene::onOtherTouchBegan(engine::Touch*, engine::Event*) {}

bool GameScene::onTouchesBegan(engine::Touch*, engine::Event*) {
    return true;
}

void GameScene::onTouchesMoved(engine::Touch*, engine::Event*) {}

void GameScene::onTouchesEnded(engine::Touch*, engine::Event*) {}

// -- back key ------------------------------------------------------------------

engine::Node* GameScene::coolDownNode() const {
    // This node's running actions are the pause between back-key presses. A scene whose background
    // moves endlessly has to name another node, or the key would never be accepted.
    return background;
}

bool GameScene::isExitQuestionOpen() const {
    // The child itself is the state, so no separate flag can disagree with what is on the screen.
    return getChildByTag(kExitQuestionTag) != nullptr;
}

void GameScene::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::Back) {
        return;
    }
    switch (getSceneSetup().backKey) {
        case BackKey::ExitQuestion:
            openOrCloseExitQuestion();
            break;
        case BackKey::ToScene:
            leaveToBackTarget();
            break;
        case BackKey::Pop:
            popSceneOnce();
            break;
        case BackKey::Nothing:
            break;
    }
}

// One key both opens and closes the question. Only closing starts a rest, of 0.7 s, during which
// further presses are ignored.
void GameScene::openOrCloseExitQuestion() {
    engine::Node* coolDown = coolDownNode();
    if (isBusy(coolDown)) {
        return;
    }
    if (engine::Node* question = getChildByTag(kExitQuestionTag)) {
        removeChild(question, true);
        lockFor(coolDown, kExitQuestionRest);
        onExitQuestionClosed();
        return;
    }
    ExitPopup* question = ExitPopup::create();
    if (question == nullptr) {
        return;
    }
    // Setups that name a global get the new question stored there.
    if (ExitPopup** global = getSceneSetup().exitPopup) {
        *global = question;
    }
    addChild(question, kExitQuestionZ, kExitQuestionTag);
    if (commonLayer != nullptr) {
        commonLayer->menuButton->setVisible(false);
    }
}

void GameScene::leaveToBackTarget() {
    engine::Node* coolDown = coolDownNode();
    if (isBusy(coolDown)) {
        return;
    }
    const SceneSetup& setup = getSceneSetup();
    if (setup.backTarget == nullptr) {
        return;
    }
    // Asked before the target is built: `replaceSceneOnce` would refuse too, but only after a
    // whole new scene had been created for nothing.
    if (isLeaving()) {
        return;
    }
    engine::AudioEngine::getInstance()->stopAllEffects();
    lockFor(coolDown, kLeaveRest);
    replaceSceneOnce(TransitionRoundFade::create(kRoundFadeSeconds, setup.backTarget()));
    // An input pause of this scene must not carry over into the next one.
    cancelInputSwitchOn();
    Touch_Enable();
}

void GameScene::onExitQuestionClosed() {
    if (commonLayer != nullptr && commonLayer->menuButton != nullptr) {
        commonLayer->menuButton->setVisible(true);
    }
}

// -- navigation ----------------------------------------------------------------

bool GameScene::pushSceneOnce(engine::Scene* scene) {
    // A refused push leaves the navigation state untouched. After a successful one, `onEnter` sets
    // it back to free when this scene returns.
    if (isLeaving() || scene == nullptr) {
        return false;
    }
    m_navigation = Navigation::Pushed;
    engine::Director::getInstance()->pushScene(scene);
    return true;
}

bool GameScene::popSceneOnce() {
    if (!leave(true)) {
        return false;
    }
    engine::Director::getInstance()->popScene();
    return true;
}

bool GameScene::replaceSceneOnce(engine::Scene* scene) {
    // Null is tested first. After `leave` there is no way back, so a scene that could not be built
    // would otherwise strand the player with touches and keys off.
    if (scene == nullptr || !leave(true)) {
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

bool GameScene::beginLeaving() {
    // The overlay's tap that leaves is still the scene's own touch too (overlays never swallow), so the
    // scene's touches stop from the next frame on.
    return leave(false);
}

// The one-way step shared by pop, replace and `beginLeaving`: the first call wins and later ones
// return false. `onEnter` resets only the pushed state, never this one.
bool GameScene::leave(bool touchesNow) {
    if (isLeaving()) {
        return false;
    }
    m_navigation = Navigation::Leaving;
    if (m_keyListener != nullptr) {
        m_keyListener->setEnabled(false);
    }
    // There is no listener yet when a scene leaves during its own creation.
    if (m_touchListener == nullptr) {
    } else if (touchesNow) {
        m_touchListener->setEnabled(false);
    } else {
        scheduleOnce([this](float) { m_touchListener->setEnabled(false); }, 0.0f, "stopOwnTouches");
    }
    stopSceneLoops();
    return true;
}

// The question is asked when the timer fires, not when it is set. The wrapper holds `this`, so it
// belongs on timers of the scene itself.
std::function<void(float)> GameScene::unlessLeaving(std::function<void()> step) {
    return [this, step = std::move(step)](float) {
        if (!isLeaving()) {
            step();
        }
    };
}

// The same guard as an action, for use inside sequences.
engine::CallFunc* GameScene::callUnlessLeaving(std::function<void()> step) {
    return engine::CallFunc::create([this, step = std::move(step)] {
        if (!isLeaving()) {
            step();
        }
    });
}

// Climbs from the node itself, so a scene passed in is its own answer. Null comes back when no
// parent is a `GameScene`.
GameScene* GameScene::holding(engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (auto* scene = dynamic_cast<GameScene*>(node)) {
            return scene;
        }
    }
    return nullptr;
}

void GameScene::onEnter() {
    Layer::onEnter();
    // Back from a pushed task: the scene may navigate again.
    if (m_navigation == Navigation::Pushed) {
        m_navigation = Navigation::Free;
    }
}

void GameScene::cleanup() {
    // Catches scenes that are removed without `leave`; their loops would otherwise play on, since
    // the audio engine knows nothing of scenes.
    stopSceneLoops();
    Layer::cleanup();
}

// -- sounds --------------------------------------------------------------------

unsigned GameScene::playSceneLoop(const std::string& file) {
    const unsigned id = engine::AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    // Id 0 means that nothing was started, so there is nothing to stop later.
    if (id != 0) {
        m_sceneLoops.push_back(id);
    }
    return id;
}

void GameScene::stopSceneLoop(unsigned id) {
    auto found = std::find(m_sceneLoops.begin(), m_sceneLoops.end(), id);
    // Only loops started by this scene are stopped here; an unknown id, or one already stopped
    // this way, is ignored.
    if (found == m_sceneLoops.end()) {
        return;
    }
    m_sceneLoops.erase(found);
    engine::AudioEngine::getInstance()->stopEffect(id);
}

void GameScene::stopSceneLoops() {
    auto* audio = engine::AudioEngine::getInstance();
    for (unsigned id : m_sceneLoops) {
        // A loop may have ended already, for example through `stopAllEffects`. Clearing the list
        // afterwards makes the second call, from `cleanup` after `leave`, do nothing.
        if (audio->isEffectPlaying(id)) {
            audio->stopEffect(id);
        }
    }
    m_sceneLoops.clear();
}

// -- per frame -----------------------------------------------------------------

void GameScene::update(float) {
    // Sets the button from the question's presence on each frame, so it comes back however the
    // question was closed. Runs only for setups with `perFrameUpdate`.
    if (getSceneSetup().backKey == BackKey::ExitQuestion && commonLayer != nullptr) {
        commonLayer->menuButton->setVisible(!isExitQuestionOpen());
    }
}

// Returns the stored entry so that the caller can fill in the optional parts, such as
// `firstIdleNames` or a `voice` of its own.
IdleCharacter& GameScene::addIdleCharacter(skeleton::SkeletonNode* skeleton,
                                           std::vector<std::string> reactions,
                                           std::vector<std::string> idleNames,
                                           std::function<std::string(const std::string&)> voiceFile) {
    IdleCharacter& character = idleCharacters.emplace_back();
    character.skeleton = skeleton;
    character.reactions = std::move(reactions);
    character.idleNames = std::move(idleNames);
    character.voiceFile = std::move(voiceFile);
    return character;
}

void GameScene::randomAnimation(float) {
    for (IdleCharacter& character : idleCharacters) {
        skeleton::SkeletonNode* body = character.skeleton;
        // An empty list is skipped here, which also keeps the remainder below from dividing by
        // zero.
        if (body == nullptr || character.reactions.empty()) {
            continue;
        }
        const skeleton::TrackEntry* current = body->getCurrent(kIdleTrack);
        // Queues more only when nothing waits behind the current entry. A draw of "Laugh" with
        // idles "Idle" and "Idle" adds three entries, and the next draw waits until the last of
        // them is playing.
        if (current == nullptr || current->getNext() == nullptr) {
            const std::size_t pick = arc4random() % static_cast<unsigned int>(character.reactions.size());
            body->addAnimation(kIdleTrack, character.reactions[pick], false, 0.0f);
            // The special idles follow the first draw only; without any, the usual ones serve from
            // the start.
            const bool first = !character.picked && !character.firstIdleNames.empty();
            for (const std::string& idle : first ? character.firstIdleNames : character.idleNames) {
                body->addAnimation(kIdleTrack, idle, false, 0.0f);
            }
            character.picked = true;
        }
        // Queuing on an empty track starts the pick at once, so the current entry is read afresh.
        current = body->getCurrent(kIdleTrack);
        // A change is noticed by name, so the voice sounds once as an animation begins and not on
        // each call. Two "Idle" entries in a row count as one.
        if (current == nullptr || current->getAnimationName() == character.lastAnimation) {
            continue;
        }
        // Skipped before the name is noted, so a character that becomes opaque during the same
        // animation can still speak.
        if (character.speaksOnlyWhenOpaque && body->getOpacity() != 255) {
            continue;
        }
        character.lastAnimation = current->getAnimationName();
        if (!character.voiceFile) {
            continue;
        }
        const std::string file = character.voiceFile(character.lastAnimation);
        // Most animations need no sound of their own; a missing file just means silence.
        if (!engine::FileUtils::getInstance()->isFileExist(file)) {
            continue;
        }
        // A character with its own sound object plays through that; the others use the shared
        // effects.
        if (character.voice != nullptr) {
            character.voice->play(file);
        } else {
            engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
        }
    }
}
