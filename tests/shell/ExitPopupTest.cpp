/*
 * Checks the exit question that the back key opens over a PatternScene: its texts and fonts by
 * language, and what its two buttons do. The dictionary is replaced by one whose texts carry their
 * index, so a label shows which language entry it was taken from. "Yes" waits about a second and
 * then fades to character selection, while "No" removes the question at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/UserDefault.h"
#include "shell/CharacterSelection.h"
#include "shell/CommonClass.h"
#include "shell/ExitPopup.h"
#include "shell/GameGlobals.h"
#include "support/GameHarness.h"
#include "toolkit/PatternScene.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

// Turns a layer x into the screen x of a scene squeezed to 0.85 about the centre: 359 becomes
// 381.95, 644 becomes 624.2, and 512 stays put.
float onScreenX(float layerX) {
    return 512.0f + (layerX - 512.0f) * 0.85f;
}
const engine::Vec2 kYes{onScreenX(359.0f), 319.0f};
const engine::Vec2 kNo{onScreenX(644.0f), 319.0f};
const engine::Vec2 kBoxOutsideTheButtons{onScreenX(512.0f), 400.0f};

// A dictionary whose every text names its language index, e.g. "Yes 25".
engine::ValueMap* numberedDictionary() {
    auto* dictionary = new engine::ValueMap;
    for (const char* key : {"Are You Sure You want To Exit?", "Yes", "No"}) {
        engine::ValueVector texts;
        // Indexes 0 to 54 exist, so the stored choice 54 used below is the last valid one.
        for (int i = 0; i < 55; ++i) {
            texts.emplace_back(std::string(key) + " " + std::to_string(i));
        }
        (*dictionary)[key] = engine::Value(std::move(texts));
    }
    return dictionary;
}

class ExitQuestion : public ::testing::Test {
protected:
    // The language is fixed when the harness is built, so a derived fixture has to pass it through
    // the constructor.
    explicit ExitQuestion(const char* language = "en") : game(harness::GameBoot{.language = language}) {}

    void SetUp() override {
        // Set before any question is opened, since its labels take their texts from this
        // dictionary.
        towerPositions = numberedDictionary();
        PatternScene::reset();
    }

    // Runs a scene only if none is running, so a test can set up its own stack first. The question
    // is then looked up on the scene that is on top, and the result is null if the back key opened
    // none.
    ExitPopup* open() {
        if (game.runningScene() == nullptr) {
            game.runScene(PatternScene::createScene());
        }
        scene = game.runningLayer<PatternScene>();
        game.advance(1.1);
        game.back();
        return dynamic_cast<ExitPopup*>(scene->getChildByTag(kExitQuestionTag));
    }
    int played(const std::string& file) { return timesPlayed(game, file); }

    harness::GameHarness game;
    PatternScene* scene = nullptr;
};

// One question never mixes fonts or languages: English in the game's own font, every other language
// (the device's, or a stored choice) in the system font.
struct FontCase {
    // The device language given to the harness at boot.
    const char* device;
    int storedChoice;  // -1: none
    int textIndex;     // the dictionary entry every text shows
    bool systemFont;
};

class ExitQuestionFont : public ExitQuestion, public ::testing::WithParamInterface<FontCase> {
protected:
    ExitQuestionFont() : ExitQuestion(GetParam().device) {}
};

TEST_P(ExitQuestionFont, FollowsTheLanguage) {
    const FontCase& c = GetParam();
    if (c.storedChoice >= 0) {
        // A stored choice takes both keys: the flag and the index itself.
        game.store().setBoolForKey("IsLocalAppLanguage", true);
        game.store().setIntegerForKey("MyMultiLanguageID", c.storedChoice);
    } else {
        // With an Italian device this global is 13 while the texts must show 25, so the question
        // may not simply use it as the index.
        LanguageID = 13;  // as the launch narrows any unsupported device language to English
    }
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    const std::string index = " " + std::to_string(c.textIndex);
    EXPECT_EQ(question->questionLabel->getString(), "Are You Sure You want To Exit?" + index);
    EXPECT_EQ(question->yesLabel->getString(), "Yes" + index);
    EXPECT_EQ(question->noLabel->getString(), "No" + index);
    for (engine::Label* label : {question->questionLabel, question->yesLabel, question->noLabel}) {
        EXPECT_EQ(label->isSystemFont(), c.systemFont);
        if (c.systemFont) {
            EXPECT_EQ(label->getSystemFontName(), "Arial Rounded MT Bold");
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), 28.0f);
        } else {
            EXPECT_EQ(label->getFontFile(), "Cookies.ttf");
        }
    }
    if (!c.systemFont) {
        EXPECT_FLOAT_EQ(question->questionLabel->getTTFFontSize(), 32.0f);
        // The "No" label is larger than the other two, 35 against 32, but only in the game's own
        // font.
        EXPECT_FLOAT_EQ(question->yesLabel->getTTFFontSize(), 32.0f);
        EXPECT_FLOAT_EQ(question->noLabel->getTTFFontSize(), 35.0f);
    }
    EXPECT_EQ(question->yesLabel->getParent(), question->yesButton);
    EXPECT_EQ(question->yesLabel->getPosition(), (engine::Vec2{117.0f, 38.0f}));
}

INSTANTIATE_TEST_SUITE_P(ExitQuestion, ExitQuestionFont,
                         ::testing::Values(FontCase{"en", -1, 13, false},   // English
                                           FontCase{"it", -1, 25, true},    // Italian device
                                           FontCase{"en", 54, 54, true}));  // a stored choice

// Counted from the tap on "Yes", there is no fade at 0.9 s and one by 1.1 s. The two extra taps at
// 0.5 s must neither play a sound nor close the question.
TEST_F(ExitQuestion, YesLeavesOnceAfterASecond) {
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    // A looping effect would go on by itself, so its silence after the tap proves that it was
    // stopped.
    const unsigned running = engine::AudioEngine::getInstance()->playEffect("Water Tap.mp3", true);
    game.tap(kYes);
    EXPECT_FALSE(game.audio().isEffectSounding(running));  // every effect stops at "Yes"
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(0.5);
    game.tap(kYes);
    game.tap(kNo);  // a pending "Yes" also holds "No"
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.4);
    EXPECT_EQ(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    game.advance(0.2);
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    // The global must not keep pointing to a question that went away with its scene.
    EXPECT_EQ(exit_popup, nullptr);
}

TEST_F(ExitQuestion, NoClosesTheQuestionAndTheMenuButtonComesBack) {
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(exit_popup, question);
    // A tap on the box itself is no answer, so the question stays.
    game.tap(kBoxOutsideTheButtons);
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.tap(kNo);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(exit_popup, nullptr);
    // The menu button is checked one frame after the question has closed.
    game.step();
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
}

TEST_F(ExitQuestion, YesFromAPushedTaskLeavesCharacterSelectionAloneOnTheStack) {
    // open() finds this stack already running and adds no scene of its own.
    game.runScene(PatternScene::createScene());
    PatternScene* hub = game.runningLayer<PatternScene>();
    game.director()->pushScene(PatternScene::createScene());
    game.step();
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    // Proves that the question sits on the pushed task and not on the hub below it.
    ASSERT_NE(scene, hub);
    game.tap(kYes);
    // Covers the one-second wait and the one-second fade, with a little to spare.
    game.advance(2.2);
    ASSERT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    ASSERT_EQ(game.director()->getSceneStack().size(), 1u);
    EXPECT_EQ(game.director()->getSceneStack().front(), game.runningScene());
}

}  // namespace
