/*
 * Drives a director frame by frame through the harness and checks what pushing, popping, replacing
 * and pausing do to the scenes on its stack. Two probes show the effects: HubLayer counts updates,
 * timer shots and touches while its sprite walks, and JournalScene records the enter and exit
 * hooks. Navigation calls only ask for a change, so the tests step a frame before they look at the
 * result. The last test sets up a director of its own to check sizes and coordinates.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/EngineHarness.h"
#include "support/JournalScene.h"

using namespace engine;
using harness::Journal;
using harness::JournalScene;

namespace {

/// A layer that counts its frames, its timer and its taps.
class HubLayer : public Layer {
public:
    // The layer comes back autoreleased. It lives on only if a parent or a retain takes hold of it
    // before the pool is emptied.
    static HubLayer* create() {
        auto* layer = new HubLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        Layer::init();
        scheduleUpdate();
        // Three seconds is longer than the running time before the push below, so a shot during
        // the freeze would show that the timer had kept counting.
        scheduleOnce([this](float) { ++timerFired; }, 3.0f, "later");
        walker = Sprite::create();
        addChild(walker);
        // 200 units in 2 seconds is 100 a second, so the sprite's x also tells how long the layer
        // has run.
        walker->runAction(MoveTo::create(2.0f, Vec2{200, 0}));
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            // Claims the touch without swallowing it. The count goes up on the press.
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    void update(float) override { ++updates; }

    int updates = 0;
    int timerFired = 0;
    int touches = 0;
    Sprite* walker = nullptr;
};

// Wraps the layer in a fresh scene, which then owns it.
Scene* sceneWith(Node* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

class DirectorTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose teardown still calls the hooks
    harness::EngineHarness h;
};

// Running time is about one second before the push and the rest after the pop. The five seconds
// between must not count for updates, actions or timers.
TEST_F(DirectorTest, APushFreezesTheSceneBelowWithoutCatchUpAndThePopResumesIt) {
    HubLayer* hub = HubLayer::create();
    h.runScene(sceneWith(hub));
    h.advance(1.0);
    h.director()->pushScene(Scene::create());
    h.step();  // the push takes effect at the end of this frame
    // Taken after the step, because the hub still runs during the frame in which the push is asked
    // for.
    const float xAtPush = hub->walker->getPositionX();
    const int updatesAtPush = hub->updates;
    h.advance(5.0);
    h.tap(Vec2{100, 100});
    EXPECT_EQ(hub->updates, updatesAtPush);
    EXPECT_FLOAT_EQ(hub->walker->getPositionX(), xAtPush);
    // About six seconds have passed in total, twice the timer's delay, yet the hub itself has run
    // for only about one.
    EXPECT_EQ(hub->timerFired, 0);
    EXPECT_EQ(hub->touches, 0);

    h.director()->popScene();
    h.step();
    EXPECT_EQ(h.runningScene(), hub->getParent());
    EXPECT_EQ(hub->updates, updatesAtPush);  // the hub's check runs first on the next frame
    h.step();
    EXPECT_EQ(hub->updates, updatesAtPush + 1);
    h.tap(Vec2{100, 100});
    EXPECT_EQ(hub->touches, 1);
    EXPECT_LT(hub->walker->getPositionX(), 200.0f);  // about a second of walking is left
    // This brings the hub to about two seconds of its own time: the walk is done and the
    // three-second timer is still waiting.
    h.advance(1.0);
    EXPECT_FLOAT_EQ(hub->walker->getPositionX(), 200.0f);
    EXPECT_EQ(hub->timerFired, 0);
    h.advance(1.0);
    EXPECT_EQ(hub->timerFired, 1);
}

TEST_F(DirectorTest, APoppedOrReplacedSceneDropsItsTimersAndActions) {
    // A base scene keeps the pop below legal, since the last scene cannot be popped.
    h.runScene(Scene::create());
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "pop");
        HubLayer* task = HubLayer::create();
        // Leaving the stack releases the scene and its layer. The extra reference keeps the layer
        // readable for the checks after that.
        task->retain();
        h.director()->pushScene(sceneWith(task));
        h.step();
        h.advance(1.0);
        if (replace) {
            h.director()->replaceScene(Scene::create());
        } else {
            h.director()->popScene();
        }
        h.step();
        // The walk takes two seconds and only about one has passed, so a zero here means the
        // action was dropped, not finished.
        EXPECT_EQ(task->getNumberOfRunningActions() + task->walker->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(task->isScheduled("later"));
        EXPECT_FALSE(task->isRunning());
        // Balances the retain above.
        task->release();
    }
}

TEST_F(DirectorTest, ReplaceSwapsOnlyTheTopAndChangesTakeEffectBetweenFrames) {
    Scene* hub = JournalScene::create("hub", &journal);
    h.runScene(hub);
    Scene* picker = JournalScene::create("picker", &journal);
    h.director()->pushScene(picker);
    EXPECT_EQ(h.runningScene(), hub);  // not before the frame boundary
    h.step();
    Scene* game = nullptr;
    int sameFrame = 0;
    picker->scheduleOnce(
        [&](float) {
            game = JournalScene::create("game", &journal);
            h.director()->replaceScene(game);
        },
        0.5f, "go");
    // Due in the same frame as "go" but scheduled after it. It must still run, because the
    // replacement waits until the frame is over.
    picker->scheduleOnce([&](float) { ++sameFrame; }, 0.5f, "after");
    h.advance(0.5);
    EXPECT_EQ(sameFrame, 1);
    EXPECT_EQ(h.runningScene(), game);
    // Listed from bottom to top. The hub stays in place although it is not running.
    EXPECT_EQ(h.director()->getSceneStack(), (std::vector<Scene*>{hub, game}));
    // The old scene leaves and exits before the new one enters. The hub does not enter again
    // between picker and game, as the replacement never uncovers it.
    EXPECT_EQ(journal,
              (Journal{"hub enter", "hub entered", "hub leaving", "hub exit", "picker enter",
                       "picker entered", "picker leaving", "picker exit", "game enter", "game entered"}));
}

// Six calls are refused: one pop of the last scene, two calls while a replacement is pending, and
// three while a transition runs.
TEST_F(DirectorTest, NavigationThatWouldCorruptTheStackIsRefusedAndLogged) {
    Scene* first = Scene::create();
    h.runScene(first);
    h.director()->popScene();  // the last scene
    h.step();
    EXPECT_EQ(h.runningScene(), first);

    Scene* second = Scene::create();
    h.director()->replaceScene(second);
    h.director()->pushScene(Scene::create());  // another change is pending
    h.director()->popScene();
    h.step();
    EXPECT_EQ(h.runningScene(), second);
    EXPECT_EQ(h.director()->getSceneStack().size(), 1u);

    Scene* third = Scene::create();
    // The transition lasts a second and only one frame passes before the next calls, so it is
    // still running then.
    h.director()->replaceScene(TransitionScene::create(1.0f, third));
    h.step();
    h.director()->replaceScene(Scene::create());  // a transition runs
    h.director()->pushScene(Scene::create());
    h.director()->popScene();
    h.step();
    EXPECT_EQ(h.director()->getSceneStack().size(), 1u);
    EXPECT_EQ(h.countLogged("refused"), 6);
}

TEST_F(DirectorTest, APausedDirectorAdvancesNothing) {
    HubLayer* hub = HubLayer::create();
    h.runScene(sceneWith(hub));
    h.director()->pause();
    h.advance(10.0);
    EXPECT_EQ(hub->updates, 0);
    EXPECT_FLOAT_EQ(hub->walker->getPositionX(), 0.0f);
    h.director()->resume();
    // Had the 30 seconds counted in full, the three-second timer would have fired at once.
    h.director()->mainLoop(30.0f);  // a host that passes the whole pause counts one frame only
    EXPECT_EQ(hub->timerFired, 0);
    h.advance(3.0);
    EXPECT_EQ(hub->timerFired, 1);
}

TEST_F(DirectorTest, WindowSizeAndViewToGlConversion) {
    // The harness has already set its director up. A new instance is needed to see the window size
    // before a design size is set.
    Director::destroyInstance();
    Director* director = Director::getInstance();
    GLView* view = GLView::createWithFrameSize("AndroidSampleProject", Size{1334, 750});
    director->setOpenGLView(view);
    EXPECT_EQ(director->getWinSize(), (Size{1334, 750}));  // the device frame until a design size is set
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(director->getWinSize(), (Size{1024, 768}));
    // View y runs down and GL y runs up, and the two axes scale separately. For (667, 375): x is
    // 667 * 1024 / 1334 = 512, and y is 768 - 375 * 768 / 750 = 384.
    const struct {
        Vec2 view;
        Vec2 gl;
    } cases[] = {{{0, 0}, {0, 768}}, {{1334, 750}, {1024, 0}}, {{667, 375}, {512, 384}}};
    for (const auto& c : cases) {
        const Vec2 gl = director->convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3f);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3f);
    }
}

}  // namespace
