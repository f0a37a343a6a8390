#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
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
        for (int i = 0; i < 55; ++i) {
            texts.emplace_back(std::string(key) + " " + std::to_string(i));
        }
        (*dictionary)[key] = engine::Value(std::move(texts));
    }
    return dictionary;
}

class ExitQuestion : public ::testing::Test {
protected:
    explicit ExitQuestion(const char* language = "en") : game(harness::GameBoot{.language = language}) {}

    void SetUp() override {
        towerPositions = numberedDictionary();
        PatternScene::reset();
    }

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

TEST_F(ExitQuestion, EnglishQuestionUsesTheTrueTypeFont) {
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->questionLabel->getString(), "Are You Sure You want To Exit? 13");
    for (engine::Label* label : {question->questionLabel, question->yesLabel, question->noLabel}) {
        EXPECT_EQ(label->getFontFile(), "Cookies.ttf");
    }
    EXPECT_FLOAT_EQ(question->questionLabel->getTTFFontSize(), 32.0f);
    EXPECT_FLOAT_EQ(question->yesLabel->getTTFFontSize(), 32.0f);
    EXPECT_FLOAT_EQ(question->noLabel->getTTFFontSize(), 35.0f);
    EXPECT_EQ(question->yesLabel->getParent(), question->yesButton);
    EXPECT_EQ(question->yesLabel->getPosition(), (engine::Vec2{117.0f, 38.0f}));
}

class ItalianDevice : public ExitQuestion {
protected:
    ItalianDevice() : ExitQuestion("it") {}
};

TEST_F(ItalianDevice, OneQuestionNeverMixesFontsOrLanguages) {
    LanguageID = 13;  // as the launch narrows Italian to English
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->questionLabel->getString(), "Are You Sure You want To Exit? 25");
    EXPECT_EQ(question->yesLabel->getString(), "Yes 25");
    EXPECT_EQ(question->noLabel->getString(), "No 25");
    for (engine::Label* label : {question->questionLabel, question->yesLabel, question->noLabel}) {
        EXPECT_TRUE(label->isSystemFont());
        EXPECT_EQ(label->getSystemFontName(), "Arial Rounded MT Bold");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 28.0f);
    }
}

TEST_F(ExitQuestion, AStoredChoiceGivesItsLanguageInTheSystemFont) {
    game.store().setBoolForKey("IsLocalAppLanguage", true);
    game.store().setIntegerForKey("MyMultiLanguageID", 54);
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->noLabel->getString(), "No 54");
    EXPECT_TRUE(question->questionLabel->isSystemFont());
    EXPECT_TRUE(question->noLabel->isSystemFont());
}

TEST_F(ExitQuestion, YesLeavesOnceAfterASecond) {
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    game.tap(kYes);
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
    EXPECT_EQ(exit_popup, nullptr);
}

TEST_F(ExitQuestion, NoClosesTheQuestionAndTheMenuButtonComesBack) {
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(exit_popup, question);
    game.tap(kBoxOutsideTheButtons);
    EXPECT_NE(scene->getChildByTag(kExitQuestionTag), nullptr);
    game.tap(kNo);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(scene->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(exit_popup, nullptr);
    game.step();
    EXPECT_TRUE(scene->commonLayer->menuButton->isVisible());
}

TEST_F(ExitQuestion, YesFromAPushedTaskLeavesCharacterSelectionAloneOnTheStack) {
    game.runScene(PatternScene::createScene());
    PatternScene* hub = game.runningLayer<PatternScene>();
    game.director()->pushScene(PatternScene::createScene());
    game.step();
    ExitPopup* question = open();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(scene, hub);
    game.tap(kYes);
    game.advance(2.2);
    ASSERT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    ASSERT_EQ(game.director()->getSceneStack().size(), 1u);
    EXPECT_EQ(game.director()->getSceneStack().front(), game.runningScene());
}

}  // namespace
