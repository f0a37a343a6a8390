/*
 * Opens the language picker over a plain PatternScene that records touches, taps the buttons where
 * they appear on screen, and checks the store, the globals and the host calls that follow. The
 * Picker fixture owns the game, and its open() sets the opening's host calls aside so that later
 * checks see just what the taps cause. A choice and a close both take effect 0.3 s after the tap,
 * which is why many tests look at 0.25 s and again at 0.35 s. Other tests carry the store file
 * into a second launch or open the picker from the two real screens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "shell/Mainscreen.h"
#include "support/GameHarness.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/PatternScene.h"

namespace {

// The picker is added with x scale 0.8 about the window centre.
engine::Vec2 onScreen(float x, float y) {
    // Only x is squeezed: 269 lands at 512 - 243 * 0.8 = 317.6, 512 stays where it is, and y
    // passes through unchanged.
    return {512.0f + (x - 512.0f) * 0.8f, y};
}

// button is the index into the picker's languageBtn, language the index that the button stores. x
// and y are in the picker's own coordinates, before its 0.8 scale.
struct ButtonCase {
    int button;
    int language;
    float x;
    float y;
};

// Row i must describe button i, because button() looks a case up by its position in this list.
const std::vector<ButtonCase> kButtons = {
    {0, 54, 269, 594}, {1, 19, 440, 594}, {2, 10, 605, 594},  {3, 15, 765, 594},
    {4, 41, 269, 393}, {5, 29, 440, 393}, {6, 26, 605, 393},  {7, 34, 765, 393},
    {8, 2, 269, 201},  {9, 21, 440, 201}, {10, 13, 605, 201},
};
// Already a window coordinate, unlike the raw places in kButtons, which need at() before they can
// be tapped.
const engine::Vec2 kClose = onScreen(880, 691);
// There is no range check, so i must lie between 0 and 10.
const ButtonCase& button(int i) {
    return kButtons[static_cast<std::size_t>(i)];
}
engine::Vec2 at(const ButtonCase& b) {
    return onScreen(b.x, b.y);
}

// A scene that keeps every touch it gets, under a picker added the way the two screens add it.
class Picker {
public:
    explicit Picker(const char* language = "en", bool onMainScreen = true)
        : game(harness::GameBoot{.language = language}) {
        // The setup is static and shared by all PatternScenes, so it is reset and filled in before
        // createScene(). The extra layers are switched off and the back key does nothing, which
        // leaves the picker as the thing under test.
        PatternScene::reset();
        PatternScene::setup.commonLayerZ = SceneSetup::kNoLayer;
        PatternScene::setup.hintLayerZ = SceneSetup::kNoLayer;
        PatternScene::setup.particleLayerZ = SceneSetup::kNoLayer;
        PatternScene::setup.narrow = false;
        PatternScene::setup.backKey = BackKey::Nothing;
        game.runScene(PatternScene::createScene());
        scene = game.runningLayer<PatternScene>();
        // Set before the picker opens, because closing it brings the home-screen popup back only
        // when this is true.
        isMainScreen = onMainScreen;
        open(scene);
    }
    // Adds a picker and runs one step so that its opening is complete. The host record is cleared
    // before, to drop the calls of the scene's start, and again after the opening's calls have
    // been copied to openingCalls. A test may call it again with another parent.
    void open(engine::Node* parent) {
        game.host().clear();
        picker = LanguageSelection::create();
        Multi_Main = picker;
        parent->addChild(picker, 500, LanguageSelection::kTag);
        picker->setScaleX(0.8f);
        game.step();
        openingCalls = game.host().methods();
        game.host().clear();
    }
    // Lists the language indexes told to the host since the last clear, as text and in call order.
    // Calls without arguments are skipped.
    std::vector<std::string> languageCalls() {
        std::vector<std::string> texts;
        for (const host::Call& call : game.host().calls()) {
            if (call.method == "call_multilang" && !call.args.empty()) {
                texts.push_back(std::get<std::string>(call.args.front()));
            }
        }
        return texts;
    }
    // Counts the button sound, so it tells accepted presses from ignored ones.
    int clicks() { return timesPlayed(game, "Other button.mp3"); }

    // Owns the whole scene tree. scene and picker merely point into it, so tests look at them
    // before advancing to the moment when the main screen replaces the scene.
    harness::GameHarness game;
    PatternScene* scene = nullptr;
    LanguageSelection* picker = nullptr;
    std::vector<std::string> openingCalls;
};

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string rather than an error.
std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(LanguagePicker, OpeningHidesTheHostsPromotionAndSendsNoScreenView) {
    Picker p;
    // Comparing the full list also proves that no sendScreen call was made.
    EXPECT_EQ(p.openingCalls, (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    ASSERT_NE(p.picker->backdropItem, nullptr);
    // The wider scale makes up for the picker's own: 1.3 * 0.8 = 1.04 of the backdrop's width on
    // screen.
    EXPECT_FLOAT_EQ(p.picker->backdropItem->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(p.picker->backdropItem->getScaleY(), 1.0f);
    EXPECT_EQ(p.picker->backdropItem->getTag(), LanguageSelection::kBackdropTag);
    EXPECT_EQ(p.picker->closeBtn->getTag(), LanguageSelection::kCloseTag);
    // Buttons over the backdrop, the box between them.
    const auto& children = p.picker->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // The backdrop is a menu item, so the picker's direct child is the menu around it and not the
    // item itself.
    EXPECT_EQ(children[0], p.picker->backdropItem->getParent());
    auto* box = dynamic_cast<engine::Sprite*>(children[1]);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getRotation(), 90.0f);
    EXPECT_EQ(box->getPosition(), (engine::Vec2{512.0f, 384.0f}));
    EXPECT_EQ(children[2], p.picker->buttonsMenu);
}

// Every button, tapped where the child sees it, stores its language, tells the host and restarts at the
// main screen 0.3 s later.
TEST(LanguagePicker, EachButtonStoresItsLanguageAndRestartsAtTheMainScreen) {
    for (const ButtonCase& b : kButtons) {
        SCOPED_TRACE("button " + std::to_string(b.button));
        // A new picker for each button, since the first press blocks the others.
        Picker p("fr");
        EXPECT_FLOAT_EQ(p.picker->languageBtn[static_cast<std::size_t>(b.button)]->getScale(), 0.6f);
        p.game.tap(at(b));
        EXPECT_EQ(LanguageID, b.language);
        EXPECT_EQ(p.clicks(), 1);
        EXPECT_TRUE(p.game.store().getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(p.game.store().getIntegerForKey("MyMultiLanguageID"), b.language);
        EXPECT_EQ(p.languageCalls(), std::vector<std::string>{std::to_string(b.language)});
        // The touch must stop at the picker and not reach the scene below.
        EXPECT_TRUE(p.scene->taps.empty());
        p.game.advance(0.25);
        EXPECT_EQ(p.game.runningLayer<Mainscreen>(), nullptr);
        p.game.advance(0.1);
        EXPECT_NE(p.game.runningLayer<Mainscreen>(), nullptr);
    }
}

TEST(LanguagePicker, TheChoiceIsWrittenToTheStoreFileBeforeTheScreenChanges) {
    Picker p("de");
    p.game.tap(at(button(8)));
    // A fresh read of the file, as a crash once the tap's writes have landed would leave it.
    ASSERT_TRUE(p.game.store().waitForWrites());
    // The bytes are decoded directly, past the live store instance, whose memory would hold the
    // values even if the file did not.
    const auto stored = engine::UserDefault::decode(fileContents(engine::UserDefault::getFilePath()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at("MyMultiLanguageID"), engine::UserDefault::Value(2));
    EXPECT_EQ(stored->at("IsLocalAppLanguage"), engine::UserDefault::Value(true));
}

// A crash between the two writes must leave the index without the flag, never the flag without the index.
TEST(LanguagePicker, TheIndexReachesTheFileBeforeTheFlag) {
    Picker p("de");
    std::vector<engine::UserDefault::Entries> writes;
    p.game.store().setFlushObserver(
        [&writes](const engine::UserDefault::Entries& entries) { writes.push_back(entries); });
    p.game.tap(at(button(8)));
    // Removed before the test ends: writes is destroyed before p, and a later flush would call
    // into a dead vector.
    p.game.store().setFlushObserver({});
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0].at("MyMultiLanguageID"), engine::UserDefault::Value(2));
    // The first flush must carry the index alone. An index without the flag is ignored at launch,
    // so a crash at this point leaves the old behaviour intact.
    EXPECT_FALSE(writes[0].contains("IsLocalAppLanguage"));
    EXPECT_EQ(writes[1].at("IsLocalAppLanguage"), engine::UserDefault::Value(true));
}

// The next launch starts in the chosen language whatever the device language, English included.
TEST(LanguagePicker, TheNextLaunchStartsInTheChosenLanguage) {
    struct Case {
        int button;
        const char* deviceNow;
        const char* deviceNext;
    };
    // Button 8 stores 2 and button 0 stores 54, each followed by a foreign device language. Button
    // 10 stores English, 13, which must win over a French device although it is also the fallback.
    for (const Case c : {Case{8, "fr", "de"}, Case{10, "fr", "fr"}, Case{0, "en", "ja"}}) {
        const int language = button(c.button).language;
        SCOPED_TRACE("language " + std::to_string(language));
        std::string storeFile;
        {
            Picker p(c.deviceNow);
            p.game.tap(at(button(c.button)));
            p.game.advance(0.4);
            ASSERT_TRUE(p.game.store().waitForWrites());
            // The file's content is taken out before the block ends, because this game and its
            // store go away there and a second harness follows.
            storeFile = fileContents(engine::UserDefault::getFilePath());
        }
        harness::GameHarness next(harness::GameBoot{.language = c.deviceNext});
        engine::writeFileAtomically(engine::UserDefault::getFilePath(), storeFile);
        // Dropping the instance makes the launch load the file just written instead of values
        // already in memory.
        engine::UserDefault::destroyInstance();
        ASSERT_TRUE(next.launch());
        EXPECT_EQ(LanguageID, language);
        EXPECT_EQ(currentLookupLanguage(), language);
        const auto& calls = next.host().calls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const host::Call& call) {
            return call.method == "call_multilang" &&
                   call.args == std::vector<host::Arg>{std::to_string(language)};
        }));
    }
}

TEST(LanguagePicker, AChoiceFromCharacterSelectionAlsoEndsAtTheMainScreen) {
    Picker p("en", false);
    p.game.director()->replaceScene(CharacterSelection::createScene());
    p.game.step();
    auto* selection = p.game.runningLayer<CharacterSelection>();
    ASSERT_NE(selection, nullptr);
    // The first picker left with the replaced scene, so the pointer to it is cleared before open()
    // sets a new one.
    Multi_Main = nullptr;
    p.open(selection);
    // open() fills in Multi_Main alone. Multi_Level is set here so that the last check can see the
    // restart clear it.
    Multi_Level = p.picker;
    p.game.tap(at(button(8)));
    EXPECT_EQ(p.languageCalls(), std::vector<std::string>{"2"});
    p.game.advance(0.35);
    EXPECT_NE(p.game.runningLayer<Mainscreen>(), nullptr);
    EXPECT_EQ(Multi_Level, nullptr);
}

// Close: gone 0.3 s later; the home-screen popup comes back only on the main screen.
TEST(LanguagePicker, CloseRemovesThePickerAndGivesTheHostItsButtonsBack) {
    struct Case {
        bool onMainScreen;
        std::vector<std::string> hostCalls;
    };
    for (const Case& c : {Case{true, {"showMore", "mainScreenTrue"}}, Case{false, {"showMore"}}}) {
        SCOPED_TRACE(c.onMainScreen ? "main screen" : "character selection");
        Picker p("en", c.onMainScreen);
        p.game.tap(kClose);
        EXPECT_EQ(p.clicks(), 1);
        p.game.advance(0.25);
        EXPECT_NE(p.scene->getChildByTag(LanguageSelection::kTag), nullptr);
        // At 0.25 s the picker is still there and the host has heard nothing; removal and calls
        // come together after the wait.
        EXPECT_TRUE(p.game.host().methods().empty());
        p.game.advance(0.1);
        EXPECT_EQ(p.scene->getChildByTag(LanguageSelection::kTag), nullptr);
        EXPECT_EQ(Multi_Main, nullptr);
        EXPECT_EQ(p.game.host().methods(), c.hostCalls);
        EXPECT_FALSE(p.game.store().getBoolForKey("IsLocalAppLanguage"));
        EXPECT_NE(p.game.runningLayer<PatternScene>(), nullptr);
        // The scene underneath takes touches again.
        p.game.tap(kClose);
        EXPECT_EQ(p.scene->taps.size(), 1u);
    }
}

// After the first press nothing else reacts while the picker waits to go.
TEST(LanguagePicker, ASecondTapDuringTheWaitDoesNothing) {
    // storedLanguage is what the store holds after both taps. In the first row button 1 stores 19,
    // and the later tap on button 8 must not turn that into 2.
    struct Case {
        engine::Vec2 first;
        engine::Vec2 second;
        int storedLanguage;  // 0: nothing stored
        bool restarts;
    };
    const Case cases[] = {
        {at(button(1)), at(button(8)), 19, true},
        {at(button(1)), kClose, 19, true},
        {kClose, at(button(8)), 0, false},
    };
    for (const Case& c : cases) {
        Picker p;
        p.game.tap(c.first);
        p.game.advance(0.1);
        p.game.tap(c.second);
        EXPECT_EQ(p.clicks(), 1);
        EXPECT_EQ(p.game.store().getIntegerForKey("MyMultiLanguageID"), c.storedLanguage);
        // One call after a language button, none after close; a second would mean that the second
        // tap got through.
        EXPECT_LE(p.languageCalls().size(), 1u);
        EXPECT_TRUE(p.scene->taps.empty());
        p.game.advance(0.3);
        EXPECT_EQ(p.game.runningLayer<Mainscreen>() != nullptr, c.restarts);
        if (!c.restarts) {
            EXPECT_EQ(p.scene->getChildByTag(LanguageSelection::kTag), nullptr);
            EXPECT_EQ(p.game.host().methods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
        }
    }
}

TEST(LanguagePicker, ATapOutsideEveryButtonDoesNothingAndStaysInThePicker) {
    Picker p;
    // Between buttons on the box, the box's corner, the dimmed edge of the window.
    for (const engine::Vec2& point :
         {onScreen(355, 497), onScreen(150, 680), engine::Vec2{5.0f, 5.0f}, engine::Vec2{1019.0f, 763.0f}}) {
        p.game.tap(point);
    }
    p.game.back();
    p.game.advance(0.5);
    EXPECT_EQ(p.clicks(), 0);
    EXPECT_TRUE(p.scene->taps.empty());
    EXPECT_TRUE(p.game.host().methods().empty());
    EXPECT_NE(p.scene->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_NE(p.game.runningLayer<PatternScene>(), nullptr);
}

// The whole road through the two screens that open the picker: the new main screen is built in the
// chosen language, and character selection is left behind.
TEST(LanguagePicker, FromEitherScreenTheChoiceRebuildsTheMainScreenInThatLanguage) {
    struct Case {
        bool fromMainScreen;
        int button;
        bool englishTitle;
    };
    // The choices are 2, 13 and 26; of these only 13, English, shows the English title. The device
    // is French, so that title can come from the choice alone.
    for (const Case c : {Case{true, 8, false}, Case{false, 10, true}, Case{false, 6, false}}) {
        SCOPED_TRACE((c.fromMainScreen ? "main screen, button " : "character selection, button ") +
                     std::to_string(c.button));
        harness::GameHarness game(harness::GameBoot{.language = "fr"});
        ASSERT_TRUE(game.launch());
        game.advance(0.3);
        engine::Node* opener = game.runningLayer<Mainscreen>();
        ASSERT_NE(opener, nullptr);
        if (c.fromMainScreen) {
            // The main screen takes no taps in its first 5 s, so the tap on its language button
            // waits until 6 s.
            game.advance(6.0);
            game.tap({53, 421});
        } else {
            game.director()->replaceScene(CharacterSelection::createScene());
            game.step();
            opener = game.runningLayer<CharacterSelection>();
            ASSERT_NE(opener, nullptr);
            game.advance(1.1);
            game.tap({58, 617});
        }
        ASSERT_NE(dynamic_cast<LanguageSelection*>(opener->getChildByTag(LanguageSelection::kTag)), nullptr);
        game.advance(1.1);  // the opening button's input pause
        game.tap(at(button(c.button)));
        game.advance(0.35);
        auto* screen = game.runningLayer<Mainscreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen, opener);
        EXPECT_TRUE(isMainScreen);
        EXPECT_EQ(LanguageID, button(c.button).language);
        EXPECT_EQ(screen->englishTitle, c.englishTitle);
        EXPECT_EQ(game.store().getIntegerForKey("MyMultiLanguageID"), button(c.button).language);
        EXPECT_EQ(Multi_Main, nullptr);
        EXPECT_EQ(Multi_Level, nullptr);
    }
}

}  // namespace
