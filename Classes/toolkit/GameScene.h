#pragma once

#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/base/Vec2.h"
#include "engine/nodes/Layer.h"
#include "shell/GameGlobals.h"
#include "toolkit/CreatePattern.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

class CommonClass;
class ExitPopup;
class OwnedSound;
class HintAnimation;
class ParticleSetup;

// The shape every scene of the day shares, written once.
//
// A scene class derives from `SceneBase<ItsOwnClass>`, declares no constructor (so it starts zero-filled)
// and defines one `static const SceneSetup setup` in its source: the data in which it departs from the
// others (class name, overlays, purges, opening-clip delay, narrow layout, back key). `init()` then runs
// the common steps in their order and calls the scene's own hooks in between:
//
//   layer init -> screen view -> promotion calls -> texture purges -> addOverlays() -> Create_Background()
//   -> Start_Vocal scheduled -> Create_PlayArea() -> EnabledKeyBack scheduled after 1 s -> touch listener
//   -> per-frame update (if set up) -> applyNarrowLayout() (if set up and isIphone5) -> true
//
// The touch listener converts every touch into `touchPoint` before the scene's `onTouchesBegan`,
// `onTouchesMoved` and `onTouchesEnded` run; in exit-question scenes a tap is dropped while the question
// (child tag 555) is open; a set `movedSprite` follows the finger; the end of a touch is logged. So a
// scene's handlers hold only its own tap and drag logic. A scene with a per-frame check overrides
// `update` and calls `GameScene::update(delta)` first (the menu-button visibility); a scene with an
// extra back-key test overrides `onKeyReleased` and calls `GameScene::onKeyReleased` when it passes.

/// What the back key does in a scene.
enum class BackKey {
    /// Opens the exit question (tag 555), or closes it with a 0.7 s rest of the cool-down node.
    ExitQuestion,
    /// Round fade of 1 s to `SceneSetup::backTarget`, with input switched back on.
    ToScene,
    /// Pops the scene at once.
    Pop,
    /// Nothing (the ride home; scenes with a back key of their own override `onKeyReleased`).
    Nothing,
};

/// The framework departures of one scene class.
struct SceneSetup {
    static constexpr int kNoLayer = INT_MIN;

    /// The class name; the screen view is "pebblewick : " followed by it.
    const char* className = "";
    /// The full-window picture put at the window centre as `background`; null: the scene makes its own.
    const char* background = nullptr;
    /// z of the menu-button overlay, hint layer and particle layer, or kNoLayer for none.
    int commonLayerZ = kNoLayer;
    int hintLayerZ = kNoLayer;
    int particleLayerZ = kNoLayer;
    /// The menu-button overlay takes `BtnScaleY` as its x scale.
    bool narrowOverlay = false;
    /// The particle layer is added before the hint layer (so a hint draws over a burst at equal z).
    bool particleLayerBeforeHint = false;
    /// Some scenes add their overlays before purging the texture cache.
    bool overlaysBeforePurge = false;
    /// How many times the texture cache is purged (0, 1 or 2).
    int texturePurges = 1;
    /// Schedules `update` every frame.
    bool perFrameUpdate = false;
    /// Seconds after creation at which `Start_Vocal` runs.
    float startVocalDelay = 1.0f;
    /// The narrow layout: layer x scale 0.85, background x scale 1.2.
    bool narrow = false;
    BackKey backKey = BackKey::Nothing;
    /// The scene's own exit-question global, written when the question opens.
    ExitPopup** exitPopup = nullptr;
    /// Where `BackKey::ToScene` leads.
    engine::Scene* (*backTarget)() = nullptr;
    /// Stops every sound effect before the scene builds anything.
    bool stopEffectsAtCreation = false;
    /// Logs "Vec2(POSX*%.0f,POSY*%.0f)" of `loggedTouchPoint()` at the end of every touch.
    bool logTouchEnd = true;
};

/// One character whose idle reactions `randomAnimation` plays.
struct IdleCharacter {
    skeleton::SkeletonNode* skeleton = nullptr;
    /// Reactions picked at random; an empty list leaves the character alone.
    std::vector<std::string> reactions;
    /// Queued after each pick (one or two names).
    std::vector<std::string> idleNames;
    /// Queued after the first pick instead of `idleNames`; empty: `idleNames` from the start.
    std::vector<std::string> firstIdleNames;
    /// Set once the first pick is queued.
    bool picked = false;
    /// The voice file for an animation name; empty: the character has no voice.
    std::function<std::string(const std::string&)> voiceFile;
    /// Only an opaque skeleton speaks (the hidden ones of character selection animate silently).
    bool speaksOnlyWhenOpaque = false;
    /// When set, the voice plays through it, so the scene can cut the clip later (it must outlive the scene's
    /// reactions: a member of the scene).
    OwnedSound* voice = nullptr;
    /// The track-1 animation last seen.
    std::string lastAnimation;
};

/// "%s_%s.mp3" of the prefix and the animation name.
std::string playerVoiceFile(const std::string& prefix, const std::string& animation);

/// The player child's voice: `playerVoiceFile` of `prefixes[Which_character]` (read at each reaction) and
/// the animation name. The table must outlive the scene (the voice-prefix tables are process globals).
template <class Table>
std::function<std::string(const std::string&)> playerVoice(const Table& prefixes) {
    return [&prefixes](const std::string& animation) {
        const bool inTable =
            Which_character >= 0 && static_cast<std::size_t>(Which_character) < std::size(prefixes);
        return playerVoiceFile(inTable ? std::string(prefixes[Which_character]) : std::string(), animation);
    };
}
/// A voice named by `format` with one "%s" for the animation name, such as "Teacher_%s.mp3".
std::function<std::string(const std::string&)> namedVoice(const std::string& format);

/// Busy locks: a node that runs any action is busy.
bool isBusy(const engine::Node* node);
/// Keeps the node busy for `seconds` (a DelayTime on it).
void lockFor(engine::Node* node, float seconds);
/// One-use pictures: opacity 255 means unused, 254 used.
bool isUnused(const engine::Node* picture);
void markUsed(engine::Node* picture);

/// The touch in the node's space: view coordinates, to GL through the director, then into the node.
engine::Vec2 touchInNodeSpace(const engine::Node* node, const engine::Touch* touch);
/// The developer log line "Vec2(POSX*%.0f,POSY*%.0f)" of a point.
void logTouchPoint(const engine::Vec2& point);

using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
using TouchStep = std::function<void(engine::Touch*, engine::Event*)>;
/// A single-touch listener registered with scene-graph priority for `owner`, swallowing nothing; moves
/// and the end follow only a touch that `began` claims.
engine::EventListenerTouchOneByOne* listenToTouches(engine::Node* owner, TouchBegan began, TouchStep moved,
                                                    TouchStep ended);
/// The same bound to the layer's own `onTouchesBegan`, `onTouchesMoved` and `onTouchesEnded`.
template <class Layer>
engine::EventListenerTouchOneByOne* listenToTouches(Layer* layer) {
    return listenToTouches(
        layer,
        [layer](engine::Touch* touch, engine::Event* event) { return layer->onTouchesBegan(touch, event); },
        [layer](engine::Touch* touch, engine::Event* event) { layer->onTouchesMoved(touch, event); },
        [layer](engine::Touch* touch, engine::Event* event) { layer->onTouchesEnded(touch, event); });
}

/// Tag of the open exit question among a scene's children.
constexpr int kExitQuestionTag = 555;

/// Where a cancelled touch is said to end: outside every target of every scene.
inline const engine::Vec2 kOutsideEveryTarget{-100000.0f, -100000.0f};

/// `Which_character` when it is 1-4; otherwise one log line and 1, so no table is indexed out of range.
int checkedCharacter();

/// The scene layer: the common steps of creation, input and the back key (see above).
class GameScene : public engine::Layer {
public:
    bool init() override;
    /// In exit-question scenes: the menu button shows exactly while no question is open.
    void update(float delta) override;
    /// The back key as `SceneSetup::backKey` says; other keys do nothing.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    /// The scene's tap: `touchPoint` already holds the touch. Its result is ignored (always claimed).
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    /// The scene's drag: `touchPoint` holds the touch and `movedSprite` has followed it.
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    /// The end of a touch, before its point is logged.
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    /// The scene's pictures, skeletons and buttons; called once from `init`.
    virtual void Create_PlayArea();
    /// The opening voice clip; nothing unless the scene has one.
    virtual void Start_Vocal();
    /// Registers the back-key listener (once; later calls add nothing).
    void EnabledKeyBack();

    /// Switches all input of every node on / off (the shared event dispatcher).
    static void Touch_Enable();
    static void Touch_Disable();
    /// An input pause: input off now and on again after `seconds`; a second call restarts the wait. The
    /// switch-on belongs to the dispatcher, not to the scene, so no push, pop or replace can lose it.
    static void Touch_Method(float seconds);

    // -- one navigation per scene --------------------------------------------
    // The first navigation wins: a delayed step that would navigate after the menu tap, "Yes" or another
    // navigation is dropped. A push holds the scene only until it runs again (its task popped).

    bool pushSceneOnce(engine::Scene* scene);
    bool popSceneOnce();
    /// `scene` may be a transition.
    bool replaceSceneOnce(engine::Scene* scene);
    bool isLeaving() const { return m_navigation != Navigation::Free; }
    /// Marks the scene as leaving by a way of another node (the menu, "Yes"): its own input and scene loops
    /// stop and its later navigations are dropped. False when it is already leaving.
    bool beginLeaving();
    /// A delayed step that is dropped once the scene is leaving, for `scheduleOnce`.
    std::function<void(float)> unlessLeaving(std::function<void()> step);
    /// The same as a call step of an action sequence.
    engine::CallFunc* callUnlessLeaving(std::function<void()> step);
    /// The scene layer that holds `node` (the node itself, or its nearest ancestor), or null.
    static GameScene* holding(engine::Node* node);

    // -- sounds the scene owns -------------------------------------------------

    /// A looping effect that stops when the scene leaves or goes, whichever way.
    unsigned playSceneLoop(const std::string& file);
    /// Stops one of them early; 0 or an id that is not the scene's is ignored.
    void stopSceneLoop(unsigned id);

    // -- touches ---------------------------------------------------------------

    /// The engine cancelled the touch: by default it ends like a release outside every target, with
    /// `touchPoint` at `kOutsideEveryTarget` and `isTouchCancelled()` true during the call.
    virtual void onTouchesCancelled(engine::Touch* touch, engine::Event* event);
    /// Another finger went down while the first is still down; ignored unless a scene answers it. The
    /// touch is not claimed, so its moves and end come to nobody.
    virtual void onOtherTouchBegan(engine::Touch* touch, engine::Event* event);
    bool isTouchCancelled() const { return m_touchCancelled; }
    /// The point the end-of-touch line logs.
    virtual engine::Vec2 loggedTouchPoint() const { return touchPoint; }

    /// The exit question closed without leaving ("No" or the back key): the menu button shows again.
    virtual void onExitQuestionClosed();

    void onEnter() override;
    void cleanup() override;

    /// The random idle reactions of `idleCharacters`; schedule it every frame with
    /// `schedule(&GameScene::randomAnimation)`.
    void randomAnimation(float delta);
    /// Adds one of `idleCharacters`: its reactions, the idle names queued after each pick, and its voice.
    IdleCharacter& addIdleCharacter(skeleton::SkeletonNode* skeleton, std::vector<std::string> reactions,
                                    std::vector<std::string> idleNames,
                                    std::function<std::string(const std::string&)> voiceFile);

    /// The last touch in the layer's space.
    engine::Vec2 touchPoint;
    /// When set, it is placed at every moved touch.
    engine::Sprite* movedSprite = nullptr;
    CommonClass* commonLayer = nullptr;
    HintAnimation* hintLayer = nullptr;
    ParticleSetup* particleLayer = nullptr;
    /// The full-window picture; the cool-down node unless `coolDownNode` says otherwise.
    engine::Sprite* background = nullptr;
    /// Filled in `Create_PlayArea` for `randomAnimation`.
    std::vector<IdleCharacter> idleCharacters;

protected:
    /// The scene's departures (from `SceneBase`).
    virtual const SceneSetup& getSceneSetup() const = 0;

    /// Creates the overlays the set-up names, in the order menu, hint, particle (or menu, particle, hint).
    virtual void addOverlays();
    /// Puts `SceneSetup::background` at the window centre, scaled to the window, as `background`.
    virtual void Create_Background();
    /// Squeezes the layer to 0.85 and widens the background to 1.2.
    virtual void applyNarrowLayout();
    /// The node whose running actions make the back key wait.
    virtual engine::Node* coolDownNode() const;

    /// True while the exit question is open.
    bool isExitQuestionOpen() const;
    /// The back keys of the set-up's kinds, for scenes that add a test of their own first.
    void openOrCloseExitQuestion();
    void leaveToBackTarget();

    /// The scene's own listeners, for scenes that switch only their own input (the key listener exists
    /// once `EnabledKeyBack` has run).
    engine::EventListenerTouchOneByOne* touchListener() const { return m_touchListener; }
    engine::EventListenerKeyboard* keyListener() const { return m_keyListener; }

private:
    void touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void purgeTextures(int times);

    bool leave(bool touchesNow);
    void stopSceneLoops();

    enum class Navigation { Free, Pushed, Leaving };

    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::EventListenerKeyboard* m_keyListener = nullptr;
    Navigation m_navigation = Navigation::Free;
    int m_activeTouchId = -1;
    bool m_touchCancelled = false;
    std::vector<unsigned> m_sceneLoops;
};

/// Gives a scene class its `create` and `createScene`. Twin scenes put the class they share, itself
/// derived from `GameScene`, as `Base`.
template <class Derived, class Base = GameScene>
class SceneBase : public Base {
public:
    /// A new layer of the class (release pool), or null when its initialiser fails.
    static Derived* create() { return createZeroFilled<Derived>(); }
    /// A new engine scene holding one new layer of the class at z 0.
    static engine::Scene* createScene() { return wrapInScene(create()); }

protected:
    const SceneSetup& getSceneSetup() const override { return Derived::setup; }
};

/// A new engine scene with the layer (if any) added at z 0.
engine::Scene* wrapInScene(engine::Layer* layer);
