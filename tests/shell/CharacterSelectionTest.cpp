/*
 * Drives the character-selection scene through the game harness: a test opens the scene, taps
 * screen points or presses the back key, advances game time, and then reads the nodes, globals,
 * recorded sounds and host calls. Delays are pinned from both sides, with one check shortly before
 * the moment and one shortly after it. The chosen child lives in the global Which_character, so it
 * can be set before opening and read after the scene has gone. Leaving shows up as a round fade
 * that is itself the running scene until the next scene takes over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "home/Badview.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "shell/Mainscreen.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/PatternScene.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

using harness::GameBoot;
using harness::GameHarness;

// Index 0 is a filler so that kCard[n] is the card of child n, matching the numbers 1 to 4 in
// Which_character, cards and skeletons.
const engine::Vec2 kCard[5] = {{0, 0}, {199, 496}, {199, 226}, {450, 496}, {450, 226}};
// These points serve twice: as places to tap and, in the layout test, as the expected node
// positions.
const engine::Vec2 kHome{58, 716};
const engine::Vec2 kLanguage{58, 617};
const engine::Vec2 kNext{830, 709};

// The game launched as on a device, then character selection opened over the splash.
class CharacterSelectionTest : public ::testing::Test {
protected:
    // The default argument lets plain TEST_F cases build the fixture, while the voice tests pass a
    // boot with their own assets.
    CharacterSelectionTest(GameBoot boot = {}) : game(std::move(boot)) {}

    // The step after the launch runs a first frame, so a scene is already running when open()
    // replaces it.
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.step();
    }

    // Both records are cleared before the scene is created, so calls made during its creation and
    // first frame are still counted. The step makes the replacement take effect. The result is
    // null if another scene runs, hence the ASSERT_NE in the callers.
    CharacterSelection* open() {
        game.host().clear();
        game.audio().clearCalls();
        game.director()->replaceScene(CharacterSelection::createScene());
        game.step();
        return game.runningLayer<CharacterSelection>();
    }

    int played(const std::string& file) { return timesPlayed(game, file); }
    // Counts since the last clearCalls(), which open() makes, so a call made while opening is
    // included.
    int calls(engine::AudioCallKind kind) {
        const auto& all = game.audio().calls();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [kind](const engine::AudioCall& call) { return call.kind == kind; }));
    }
    int hostCalls(const std::string& method) {
        const auto methods = game.host().methods();
        return static_cast<int>(std::count(methods.begin(), methods.end(), method));
    }
    // Null unless a round fade is in progress, because a transition is the director's running
    // scene for as long as it lasts.
    TransitionRoundFade* fade() { return dynamic_cast<TransitionRoundFade*>(game.runningScene()); }
    // All four children exist at once and are told apart by opacity alone: 255 for the shown one
    // and 0 for the rest, with any other value failing. Returns the shown child's number, or 0 if
    // none is shown.
    static int visibleChild(const CharacterSelection* scene) {
        int visible = 0;
        for (int i = 1; i <= 4; ++i) {
            if (scene->skeletons[i]->getOpacity() == 255) {
                EXPECT_EQ(visible, 0) << "two children visible";
                visible = i;
            } else {
                EXPECT_EQ(scene->skeletons[i]->getOpacity(), 0);
            }
        }
        return visible;
    }

    GameHarness game;
};

// Every flag is set to 1 first, so a zero afterwards can only come from opening the scene and not
// from a default value.
TEST_F(CharacterSelectionTest, OpeningClearsTheWholeDayButKeepsTheChosenChild) {
    for (int* flag : {&Is_alarm_stop, &Is_bathComplete, &Isclothonce, &Is_bagonce, &IsEatOnce, &Istoiletonce,
                      &IsWashonce, &Isbathonce, &Is_DishDone, &Is_canteenEatDone, &Which_foodSelect}) {
        *flag = 1;
    }
    IsPushPop = true;
    Which_character = 3;
    isMainScreen = true;

    // The flags are read again by value after this call; the pointers above were needed only for
    // writing.
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    for (int flag : {Is_alarm_stop, Is_bathComplete, Isclothonce, Is_bagonce, IsEatOnce, Istoiletonce,
                     IsWashonce, Isbathonce, Is_DishDone, Is_canteenEatDone, Which_foodSelect}) {
        EXPECT_EQ(flag, 0);
    }
    EXPECT_FALSE(IsPushPop);
    EXPECT_FALSE(isMainScreen);
    EXPECT_EQ(Which_character, 3);
    EXPECT_EQ(visibleChild(scene), 3);

    EXPECT_EQ(game.audio().musicFile(), "LEVEL SCREEN .mp3");
    EXPECT_TRUE(game.audio().isMusicLooping());
    // front() on an empty list is undefined, so the test stops here if nothing was called.
    ASSERT_FALSE(game.host().calls().empty());
    const host::Call& screen = game.host().calls().front();
    EXPECT_EQ(screen.method, "sendScreen");
    EXPECT_EQ(screen.args, (std::vector<host::Arg>{std::string("pebblewick : CharacterSelection")}));
    EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));

    // A second on, the host shows its promotion button and a full-screen advertisement.
    game.advance(0.95);
    // Together with the next step this brackets the delay: nothing at 0.95 s, both host calls by
    // 1.05 s.
    EXPECT_EQ(hostCalls("showMore"), 0);
    game.advance(0.1);
    EXPECT_EQ(hostCalls("showMore"), 1);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
}

// The table is built after opening because its node pointers come from the live scene. Children 1
// and 4 stand for the row of four, which share one spot and differ only in opacity.
TEST_F(CharacterSelectionTest, CardsButtonsAndTheFirstChildStandInTheirPlaces) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    const struct {
        const char* what;
        engine::Node* node;
        engine::Vec2 position;
        float scaleX;
        float scaleY;
        int z;
    } cases[] = {
        {"card 1", scene->cards[1], {199, 496}, 0.75f, 1.0f, 0},
        {"card 2", scene->cards[2], {199, 226}, 0.75f, 1.0f, 0},
        {"card 3", scene->cards[3], {450, 496}, 0.75f, 1.0f, 0},
        {"card 4", scene->cards[4], {450, 226}, 0.75f, 1.0f, 0},
        {"home", scene->homeButton, kHome, 0.75f, 1.0f, 0},
        {"language", scene->languageButton, kLanguage, 0.75f, 1.0f, 0},
        {"next", scene->nextButton, kNext, 0.75f, 1.0f, 0},
        {"shadow", scene->shadow, {767, 33}, 1.4f, 1.4f, 1},
        {"child 1", scene->skeletons[1], {805, -125}, 0.8f, 1.0f, 2},
        {"child 4", scene->skeletons[4], {805, -125}, 0.8f, 1.0f, 2},
        {"background", scene->background, {512, 384}, 1.0f, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing node must end the test here, since the next lines dereference it.
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getParent(), scene);
        EXPECT_EQ(c.node->getPosition(), c.position);
        EXPECT_FLOAT_EQ(c.node->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(c.node->getScaleY(), c.scaleY);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
    }
    ASSERT_NE(scene->particleLayer, nullptr);
    EXPECT_EQ(scene->particleLayer->getLocalZOrder(), 100);

    // A fresh process shows the first boy, dressed for school and without his bag.
    EXPECT_EQ(visibleChild(scene), 1);
    // Slot alpha is separate from node opacity: children 2 to 4 have opacity 0, yet their Head
    // slot still reads 1. The Head check also shows that the zeros above it are particular to the
    // hidden slots.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        skeleton::SkeletonNode* child = scene->skeletons[i];
        EXPECT_EQ(child->getCurrent(1)->getAnimationName(), "Idle");
        for (const char* hidden :
             {"N_Shirt", "N_Pent", "Character/L_Leg_WO_Shoes", "face-bubble", "foam4", "Bag"}) {
            EXPECT_EQ(child->getSlotAlpha(hidden), 0.0f) << hidden;
        }
        EXPECT_EQ(child->getSlotAlpha("Head"), 1.0f);
    }
}

TEST_F(CharacterSelectionTest, ACardChoosesItsChildAndRestsForFourSeconds) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    game.tap(kCard[3]);
    EXPECT_EQ(Which_character, 3);
    EXPECT_EQ(visibleChild(scene), 3);
    EXPECT_EQ(scene->skeletons[3]->getCurrent(1)->getAnimationName(), "Happy");
    EXPECT_EQ(played("Tap button.mp3"), 1);
    // The tap sound is checked at once, but the child's voice only after one more frame.
    game.step();
    EXPECT_EQ(played("Girl 1_Happy.mp3"), 1);
    game.advance(0.5);
    // The card rests at 0.75, so a value above 0.8 shows it in the middle of its pulse.
    EXPECT_GT(scene->cards[3]->getScaleX(), 0.8f);

    // The same card is deaf for four seconds; another card answers at once.
    game.advance(1.5);
    // About 2 s after the first tap. The count stays at 1 here and rises to 2 with the next card,
    // so the rest belongs to one card and not to the whole scene.
    game.tap(kCard[3]);
    EXPECT_EQ(played("Tap button.mp3"), 1);
    game.tap(kCard[2]);
    EXPECT_EQ(Which_character, 2);
    EXPECT_EQ(visibleChild(scene), 2);
    EXPECT_EQ(played("Tap button.mp3"), 2);

    // 0.5 + 1.5 + 2.1 gives 4.1 s since the first tap, just past the rest, and the card is back at
    // its normal scale.
    game.advance(2.1);
    EXPECT_FLOAT_EQ(scene->cards[3]->getScaleX(), 0.75f);
    game.tap(kCard[3]);
    EXPECT_EQ(Which_character, 3);
    EXPECT_EQ(played("Tap button.mp3"), 3);
}

// The first scene is really left, through the 1.2 s fade to the main screen, before a second one
// is opened. Child 3 can then come only from state kept outside the scene.
TEST_F(CharacterSelectionTest, TheChoiceOutlivesTheSceneForTheRestOfTheProcess) {
    open();
    game.tap(kCard[3]);
    game.tap(kHome);
    game.step();
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), 1.2f);
    game.advance(1.3);
    EXPECT_NE(game.runningLayer<Mainscreen>(), nullptr);

    CharacterSelection* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(visibleChild(again), 3);
}

TEST_F(CharacterSelectionTest, HiddenChildrenAnimateButNeverSpeak) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    game.advance(0.1);
    // The animation is set directly because a card tap would also make child 2 the visible one.
    // The name check proves that the reaction did start, so the missing sound is not due to a
    // missing animation.
    scene->skeletons[2]->setAnimation(1, "Happy", false);
    game.advance(0.5);
    EXPECT_EQ(scene->skeletons[2]->getCurrent(1)->getAnimationName(), "Happy");
    EXPECT_EQ(played("Boy 2_Happy.mp3"), 0);

    // The visible child's reaction is spoken once, in its own voice.
    scene->skeletons[1]->setAnimation(1, "Happy", false);
    game.advance(0.5);
    EXPECT_EQ(played("Boy 1_Happy.mp3"), 1);
}

// A reaction speaks only when its clip exists.
class CharacterSelectionVoice : public CharacterSelectionTest, public ::testing::WithParamInterface<bool> {
protected:
    // boot() runs before the base class exists. That works because it is static and the framework
    // sets the parameter before it constructs the fixture.
    CharacterSelectionVoice() : CharacterSelectionTest(boot()) {}
    static GameBoot boot() {
        GameBoot boot;
        if (GetParam()) {
            // An asset is a file name with its contents; with the parameter false the boot keeps
            // its default assets and this clip is not added.
            boot.assets = {{"Girl 2_lookarround_Idle.mp3", "clip"}};
        }
        return boot;
    }
};

TEST_P(CharacterSelectionVoice, TheVisibleChildSpeaksItsReactionOnceIfTheClipExists) {
    // Set before open(), which picks the visible child from it; a hidden child would stay silent
    // in both cases.
    Which_character = 4;
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    game.advance(0.1);
    scene->skeletons[4]->setAnimation(1, "lookarround_Idle", false);
    game.advance(1.0);
    EXPECT_EQ(played("Girl 2_lookarround_Idle.mp3"), GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(CharacterSelection, CharacterSelectionVoice, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ClipExists" : "NoClip"; });

// The back key is pressed at about 0.9 s, where it must do nothing, and again at about 1.05 s,
// where it must start the fade.
TEST_F(CharacterSelectionTest, BackKeyWaitsASecondThenFadesToTheMainScreen) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    game.advance(0.9);
    game.back();
    EXPECT_EQ(fade(), nullptr);
    EXPECT_EQ(game.runningLayer<CharacterSelection>(), scene);

    game.advance(0.15);
    game.back();
    game.step();
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), 1.0f);
    EXPECT_EQ(calls(engine::AudioCallKind::StopAllEffects), 2);  // one at opening, one on leaving
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<Mainscreen>(), nullptr);
    // Input has to work again once the fade has ended.
    EXPECT_TRUE(game.director()->getEventDispatcher()->isEnabled());
}

TEST_F(CharacterSelectionTest, LanguageButtonOpensThePickerThatTheBackKeyCloses) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    // Lets the host calls due one second after opening go by, so that the clear below removes them
    // and only the tap's own calls are counted.
    game.advance(1.1);
    game.host().clear();
    game.tap(kLanguage);
    auto* picker = dynamic_cast<LanguageSelection*>(scene->getChildByTag(2000));
    ASSERT_NE(picker, nullptr);
    // The global Multi_Level points to the open picker and must be null again once it is closed.
    EXPECT_EQ(picker, Multi_Level);
    EXPECT_EQ(picker->getLocalZOrder(), 500);
    EXPECT_FLOAT_EQ(picker->getScaleX(), 0.8f);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(hostCalls("hideMore"), 2);  // the picker's own and the button's

    // The picker takes every touch while it is open.
    game.advance(1.1);
    game.tap(kCard[4]);
    EXPECT_EQ(Which_character, 1);

    game.host().clear();
    game.back();
    EXPECT_EQ(scene->getChildByTag(2000), nullptr);
    EXPECT_EQ(Multi_Level, nullptr);
    EXPECT_EQ(game.host().methods(), std::vector<std::string>{"showMore"});
    // A scene change takes a frame to show, so this step would reveal a back key that had also
    // reached the scene below the picker.
    game.step();
    EXPECT_EQ(fade(), nullptr);
    EXPECT_EQ(game.runningLayer<CharacterSelection>(), scene);
}

// Measured from the tap, the button is near its peak at 0.2 s, no fade runs at 0.45 s, and one
// runs by 0.55 s. The ignored taps fall in between and must not start a second departure.
TEST_F(CharacterSelectionTest, NextButtonPulsesAndGoesOnOnceWhateverTheTaps) {
    CharacterSelection* scene = open();
    ASSERT_NE(scene, nullptr);
    game.advance(1.1);
    game.host().clear();
    game.tap(kNext);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(game.host().methods(), std::vector<std::string>{"hideMore"});
    game.advance(0.2);
    EXPECT_NEAR(scene->nextButton->getScaleX(), 1.1f, 0.01f);

    // Taps are off for two seconds: a second tap and a card change nothing.
    game.tap(kNext);
    game.tap(kCard[2]);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(Which_character, 1);
    game.advance(0.25);
    EXPECT_EQ(fade(), nullptr);
    game.advance(0.1);
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(scene->nextButton->getScaleX(), 0.75f);
    EXPECT_TRUE(scene->isLeaving());

    // A one-second round fade into the bedroom, built for the chosen child.
    game.advance(0.9);
    // 0.9 s into the fade the transition is still the running scene, so the bedroom is not found
    // until the next step.
    EXPECT_EQ(game.runningLayer<Badview>(), nullptr);
    game.advance(0.2);
    Badview* bedroom = game.runningLayer<Badview>();
    ASSERT_NE(bedroom, nullptr);
    EXPECT_EQ(bedroom->character, 1);
}

}  // namespace
