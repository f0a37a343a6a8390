/*
 * Plays the main screen of a launched game through its timeline and checks the nodes, the recorded
 * audio and the host calls at chosen moments. start() or restart() must come first: they set the
 * screen and its creation time, from which until() and tapAt() count. Time only runs forward, so
 * the moments in a test rise, and many come in pairs just before and after an event. The sound
 * switches, the language and the screen flags are globals shared with the game, so tests read and
 * sometimes set them directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/RecordingAudio.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "shell/Mainscreen.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/TransitionRoundFade.h"

namespace {

namespace fs = std::filesystem;

// Where the buttons rest once they have come in.
const engine::Vec2 kLanguage{53, 421};
const engine::Vec2 kShare{53, 518};
const engine::Vec2 kMusic{53, 616};
const engine::Vec2 kEffects{53, 714};
const engine::Vec2 kPlay{402, 150};
const engine::Vec2 kTitle{554, 614};

// Uses the bounding box because a node's position is its anchor point, which need not be in its
// middle.
engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// A launched game whose splash has just given way to the main screen; times are from its creation.
class MainScreen : public ::testing::Test {
protected:
    // These globals outlive the game, so they are put back for whichever test runs next.
    ~MainScreen() override {
        isMainScreen = false;
        Multi_Main = nullptr;
    }

    // Builds a game, launches it and steps until the main screen runs, then notes that moment as
    // time zero. Returns null when the screen does not come, so callers assert on the result.
    // Calling it again first destroys the previous game, and with it the nodes behind any older
    // screen pointer.
    Mainscreen* start(const char* language = "en",
                      std::vector<std::pair<std::string, std::string>> assets = {}) {
        game.emplace(harness::GameBoot{.language = language, .assets = std::move(assets)});
        game->launch();
        // The limit of one second keeps the loop from running forever when the main screen fails
        // to appear.
        while (game->runningLayer<Mainscreen>() == nullptr && game->now() < 1.0) {
            game->step();
        }
        created = game->now();
        screen = game->runningLayer<Mainscreen>();
        return screen;
    }
    // A fresh main screen replacing the running one, as the language picker makes it.
    Mainscreen* restart() {
        game->director()->replaceScene(Mainscreen::createScene());
        // The replacement takes effect with the next frame, so the step has to come before the
        // running layer is read.
        game->step();
        created = game->now();
        screen = game->runningLayer<Mainscreen>();
        return screen;
    }
    // seconds is a moment since the screen's creation, not a delay: until(1.05) after until(0.95)
    // advances by about 0.1 s.
    void until(double seconds) { game->advance(created + seconds - game->now()); }
    void tapAt(double seconds, const engine::Vec2& point) {
        until(seconds);
        game->tap(point);
    }

    // Counts how often the file was started since the game began, whether or not it still sounds.
    // Tests that need a difference take a count beforehand.
    int played(const std::string& file) {
        const auto files = game->audio().effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    // Counts calls since the host record was last cleared.
    int called(const std::string& method) {
        const auto methods = game->host().methods();
        return static_cast<int>(std::count(methods.begin(), methods.end(), method));
    }
    // The dispatcher serves the whole game, so false means that no touch anywhere is being
    // delivered.
    bool inputOn() const { return game->director()->getEventDispatcher()->isEnabled(); }
    engine::AudioEngine* audio() const { return engine::AudioEngine::getInstance(); }
    std::string sharePath() const { return game->writablePath() + "Image_Save.png"; }

    // Optional because a game is built in start(), where the language and extra assets are known,
    // and because loops replace or reset it per case.
    std::optional<harness::GameHarness> game;
    Mainscreen* screen = nullptr;
    double created = 0.0;
};

TEST_F(MainScreen, ComesInAlongItsTimeline) {
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(isMainScreen);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.7f);
    ASSERT_NE(screen->particleLayer, nullptr);
    EXPECT_EQ(screen->particleLayer->getLocalZOrder(), 100);
    for (engine::Sprite* button :
         {screen->languageButton, screen->shareButton, screen->musicButton, screen->effectsButton}) {
        // The buttons start at -53, the mirror of their resting x of 53, and slide in from the
        // left edge.
        EXPECT_FLOAT_EQ(button->getPositionX(), -53.0f);
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.75f);
    }
    EXPECT_EQ(screen->playButton->getOpacity(), 0);
    EXPECT_FLOAT_EQ(screen->playButton->getScaleY(), 0.0f);
    const auto views = game->host().calls();
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [](const host::Call& call) {
        return call.method == "sendScreen" &&
               call.args == std::vector<host::Arg>{std::string("pebblewick : Mainscreen")};
    }));
    // Clears the calls of the launch and the scene's start, so that the exact list at 1.05 s holds
    // just what the first second brings.
    game->host().clear();

    until(0.95);
    // Still silent at 0.95 s; the music begins at 1 s and the title clip at about 1.5 s.
    EXPECT_TRUE(game->audio().musicFile().empty());
    EXPECT_EQ(played("Pebblewick.mp3"), 0);
    until(1.05);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    EXPECT_EQ(screen->girl->getPosition(), (engine::Vec2{546, 205}));
    // mainScreenTrue is expected twice, and showMore after both.
    EXPECT_EQ(game->host().methods(),
              (std::vector<std::string>{"mainScreenTrue", "mainScreenTrue", "showMore"}));
    EXPECT_EQ(game->audio().musicFile(), "MAIN SCREEN .mp3");
    EXPECT_TRUE(game->audio().isMusicLooping());
    until(1.55);
    EXPECT_EQ(played("Pebblewick.mp3"), 1);

    until(2.8);
    EXPECT_EQ(screen->languageButton->getPosition(), kLanguage);
    EXPECT_EQ(screen->shareButton->getPosition(), kShare);
    EXPECT_EQ(screen->musicButton->getPosition(), kMusic);
    EXPECT_EQ(screen->effectsButton->getPosition(), kEffects);
    EXPECT_EQ(screen->playButton->getOpacity(), 255);
    EXPECT_FLOAT_EQ(screen->playButton->getScaleY(), 1.0f);
    EXPECT_EQ(screen->titlePicture->getPosition(), kTitle);

    // The idle pulses keep every button busy from 5.5 s on.
    until(5.4);
    // No action may be left over from the slide-in, so the one action per button found at 5.6 s is
    // the pulse.
    EXPECT_EQ(screen->shareButton->getNumberOfRunningActions(), 0u);
    until(5.6);
    for (engine::Sprite* button : {screen->languageButton, screen->shareButton, screen->musicButton,
                                   screen->effectsButton, screen->playButton}) {
        EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    }

    until(15.4);
    EXPECT_EQ(played("play.mp3"), 0);
    until(15.6);
    EXPECT_EQ(played("play.mp3"), 1);
    // The boys' "Play" animation runs on track 1 and starts together with the sound.
    for (skeleton::SkeletonNode* boy : screen->boys) {
        ASSERT_NE(boy->getCurrent(1), nullptr);
        EXPECT_EQ(boy->getCurrent(1)->getAnimationName(), "Play");
    }
    // The game of football repeats after about 15 s: first near 15.5 s, again by 30.6 s.
    until(30.6);
    EXPECT_EQ(played("play.mp3"), 2);
}

// English gets the five pieces (the picture stays hidden); another language its own picture; a language
// without a picture of its own the English pieces too.
TEST_F(MainScreen, TitleForTheLanguage) {
    struct Case {
        const char* device;
        int languageAtBuild;  // -1: the launch's choice
        bool pieces;
        const char* picture;
    };
    // The last row switches to index 7 and takes MS_title7.png away, so the screen has to fall
    // back to the English pieces and MS_title13.png.
    const Case cases[] = {
        {"en", -1, true, "MS_title13.png"},
        {"fr", -1, false, "MS_title19.png"},
        {"ja", -1, false, "MS_title26.png"},
        {"en", 7, true, "MS_title13.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.languageAtBuild));
        ASSERT_NE(start(c.device), nullptr);
        std::string hiddenFolder;
        if (c.languageAtBuild >= 0) {
            // The same assets less the index's own title picture.
            hiddenFolder = game->writablePath() + "assets-without-title/";
            fs::create_directories(hiddenFolder);
            // The assets are looked up through the last search path; its files are linked one by
            // one, leaving out the missing picture.
            const std::string generated = engine::FileUtils::getInstance()->getSearchPaths().back();
            const std::string missing = "MS_title" + std::to_string(c.languageAtBuild) + ".png";
            for (const auto& entry : fs::directory_iterator(generated)) {
                if (entry.path().filename() != missing) {
                    fs::create_symlink(entry.path(), hiddenFolder + entry.path().filename().string());
                }
            }
            // The linked folder becomes the sole search path, or the picture would still be found
            // in the original one.
            engine::FileUtils::getInstance()->setSearchPaths({hiddenFolder});
            // Set after the launch, which picks the language itself, and before restart(), because
            // the title is chosen while the screen is being built.
            LanguageID = c.languageAtBuild;
            ASSERT_NE(restart(), nullptr);
        }
        EXPECT_EQ(screen->englishTitle, c.pieces);
        EXPECT_EQ(screen->titlePicture->getFileName(), c.picture);
        // With the pieces on show the picture is hidden, yet it still moves to its place, as the
        // position check below requires.
        EXPECT_EQ(screen->titlePicture->isVisible(), !c.pieces);
        EXPECT_EQ(screen->titleLayer->getLocalZOrder(), 6);
        EXPECT_EQ(screen->titleLayer->getChildrenCount(), c.pieces ? 5u : 0u);
        until(2.9);
        EXPECT_EQ(screen->titlePicture->getPosition(), kTitle);
        if (c.pieces) {
            const engine::Vec2 places[] = {{541, 613}, {548, 759}, {505, 698}, {652, 650}, {563, 640}};
            for (int i = 0; i < 5; ++i) {
                engine::Sprite* part = screen->titleParts[i];
                ASSERT_NE(part, nullptr);
                EXPECT_EQ(part->getFileName(), "MS_title_part" + std::to_string(i + 1) + ".png");
                EXPECT_EQ(part->getPosition(), places[i]);
                EXPECT_EQ(part->getOpacity(), 255);
                EXPECT_FLOAT_EQ(part->getScaleX(), 1.0f);
                EXPECT_FLOAT_EQ(part->getScaleY(), 1.0f);
                // The fourth piece, index 3, lies above the others.
                EXPECT_EQ(part->getLocalZOrder(), i == 3 ? 2 : 1);
            }
            // The piece spins while coming in, so any whole number of turns counts as upright.
            EXPECT_FLOAT_EQ(std::fmod(screen->titleParts[3]->getRotation(), 360.0f), 0.0f);
        } else {
            EXPECT_EQ(screen->titleParts[0], nullptr);
        }

        // A tap on the title's place replays the clip and bounces the title (the pieces with it).
        const int clips = played("Pebblewick.mp3");
        tapAt(6.0, kTitle);
        EXPECT_EQ(played("Pebblewick.mp3"), clips + 1);
        until(6.3);
        EXPECT_NEAR(screen->titlePicture->getScaleX(), 0.9f, 0.02f);
        // Without pieces the layer is empty and stays at 1.0; the bounce then shows on the picture
        // alone.
        EXPECT_NEAR(screen->titleLayer->getScaleX(), c.pieces ? 0.9f : 1.0f, 0.02f);
        // After the tap at 6.0 s the title rests: 1.8 s later a tap is refused, 2.0 s later one is
        // taken.
        tapAt(7.8, kTitle);
        EXPECT_EQ(played("Pebblewick.mp3"), clips + 1);
        tapAt(8.0, kTitle);
        EXPECT_EQ(played("Pebblewick.mp3"), clips + 2);
    }
}

// Nothing is taken in the first 5 s, nor within 2 s of a share tap: the buttons, the title and the girl.
TEST_F(MainScreen, TapsRestWhileTheSchoolYardIsBusy) {
    ASSERT_NE(start(), nullptr);
    // Share comes last on purpose. If it were taken by mistake it would rest the other targets and
    // hide their failure.
    const std::vector<engine::Vec2> everything = {kMusic, kEffects, kTitle, centre(screen->girl), kShare};
    auto tapEverything = [&](double at) {
        for (const engine::Vec2& point : everything) {
            tapAt(at, point);
        }
    };
    // Adds up the sounds that taps cause, so an unchanged sum means that no tap was heard.
    auto heard = [&] {
        return played("Other button.mp3") + played("girltap.mp3") + played("Pebblewick.mp3");
    };
    // By 3 s the title clip of the opening has played, so it is part of the count taken before the
    // taps.
    until(3.0);
    const int before = heard();
    tapEverything(4.9);
    EXPECT_EQ(heard(), before);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    // The saved picture is the sign of a share, so its absence shows that the early share tap was
    // refused too.
    EXPECT_FALSE(fs::exists(sharePath()));

    tapAt(5.1, kShare);
    EXPECT_TRUE(fs::exists(sharePath()));
    const int shared = heard();
    // 7.0 s is 1.9 s after the share and still refused; 7.2 s is 2.1 s after it and taken.
    tapEverything(7.0);
    EXPECT_EQ(heard(), shared);
    EXPECT_EQ(music, 1);

    tapAt(7.2, centre(screen->girl));
    EXPECT_EQ(played("girltap.mp3"), 1);
    // Taken right after the girl's tap: her giggle does not rest the buttons.
    tapAt(7.2, kMusic);
    EXPECT_EQ(music, 0);
}

// Each switch turns once per second at most, shows its state and sets its volume; the tap is heard
// before the effects go silent; the state holds over a trip to the background and into a new screen.
TEST_F(MainScreen, SoundSwitches) {
    // button and volume are functions rather than values because restart() makes new sprites and a
    // volume must be read at the moment of the check.
    struct Case {
        const char* name;
        engine::Vec2 point;
        int* global;
        std::function<engine::Sprite*(Mainscreen*)> button;
        std::function<float()> volume;
        const char* off;
        const char* on;
        engine::AudioCallKind volumeCall;
    };
    const Case cases[] = {
        {"music", kMusic, &music, [](Mainscreen* s) { return s->musicButton; },
         [] { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }, "soundof.png",
         "soundon.png", engine::AudioCallKind::SetMusicVolume},
        {"effects", kEffects, &effects, [](Mainscreen* s) { return s->effectsButton; },
         [] { return engine::AudioEngine::getInstance()->getEffectsVolume(); }, "Setting_micof.png",
         "Setting_micon.png", engine::AudioCallKind::SetEffectsVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(start(), nullptr);
        tapAt(6.0, c.point);
        EXPECT_EQ(*c.global, 0);
        EXPECT_EQ(c.volume(), 0.0f);
        // The tag marks the button's rest: 10 just after a tap, back to 9 once the second has
        // passed, as checked at 7.1 s.
        EXPECT_EQ(c.button(screen)->getTag(), 10);
        // The new picture is checked one frame after the tap.
        game->step();
        EXPECT_EQ(c.button(screen)->getFileName(), c.off);
        EXPECT_EQ(played("Other button.mp3"), 1);
        const auto& calls = game->audio().calls();
        const auto click = std::find_if(calls.begin(), calls.end(), [](const engine::AudioCall& call) {
            return call.kind == engine::AudioCallKind::PlayEffect && call.file == "Other button.mp3";
        });
        const auto silence = std::find_if(calls.begin(), calls.end(), [&](const engine::AudioCall& call) {
            return call.kind == c.volumeCall && call.volume == 0.0f;
        });
        // The position in the call record gives the order: the click must start before the volume
        // drops to zero.
        EXPECT_LT(click - calls.begin(), silence - calls.begin());

        // Within the second: ignored.
        tapAt(6.9, c.point);
        EXPECT_EQ(*c.global, 0);
        EXPECT_EQ(played("Other button.mp3"), 1);

        // Going to the background silences everything, so this shows that the return follows the
        // switch and does not just turn the volume up.
        game->background();
        game->foreground();
        EXPECT_EQ(c.volume(), 0.0f);
        ASSERT_NE(restart(), nullptr);
        // Waits until the new screen has started its music at 1 s, which must not undo the switch.
        until(1.1);
        EXPECT_EQ(c.button(screen)->getFileName(), c.off);
        EXPECT_EQ(c.volume(), 0.0f);
        EXPECT_EQ(game->audio().musicFile(), "MAIN SCREEN .mp3");

        tapAt(6.0, c.point);
        EXPECT_EQ(*c.global, 1);
        EXPECT_EQ(c.volume(), 1.0f);
        game->step();
        EXPECT_EQ(c.button(screen)->getFileName(), c.on);
        until(7.1);
        EXPECT_EQ(c.button(screen)->getTag(), 9);
        game->background();
        game->foreground();
        EXPECT_EQ(c.volume(), 1.0f);
        game.reset();
    }
}

TEST_F(MainScreen, ShareSavesTheScreenWithoutItsButtonsAndHandsItToTheHost) {
    ASSERT_NE(start(), nullptr);
    // The host keeps room for its banner; the screenshot is taken at full height all the same.
    ScalePixels = 90.0f;
    until(6.0);
    game->host().clear();
    game->tap(kShare);
    EXPECT_EQ(called("hideMore"), 1);
    EXPECT_EQ(called("SaveImageAndroidJNI"), 1);
    // With ScalePixels at 90 the scene stands at 0.9 of its height after the shot, though the
    // picture itself is full size.
    EXPECT_FLOAT_EQ(game->director()->getRunningScene()->getScaleY(), 0.9f);
    // The buttons are hidden for the shot alone and are visible again within the same tap.
    for (engine::Sprite* button : {screen->languageButton, screen->shareButton, screen->musicButton,
                                   screen->effectsButton, screen->playButton}) {
        EXPECT_TRUE(button->isVisible());
    }
    const auto saved = engine::readWholeFile(sharePath());
    ASSERT_TRUE(saved.has_value());
    const auto picture = engine::Image::decodePng(*saved);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->getWidth(), 1024);
    EXPECT_EQ(picture->getHeight(), 768);
    // Row 1 is at the top of the picture. Something other than zero above the low eight bits there
    // shows that the scene filled the full height.
    EXPECT_NE(picture->pixel(512, 1) >> 8, 0u);
    // The share button's place shows the yard behind it, not the button.
    const auto button =
        engine::Image::decodePng(*engine::FileUtils::getInstance()->getContents("Setting_share.png"));
    ASSERT_TRUE(button.has_value());
    // Samples the middle column, a quarter of the way down the button's own picture.
    const uint32_t buttonColour = button->pixel(button->getWidth() / 2, button->getHeight() / 4);
    // Picture rows count from the top, node positions from the bottom, so the button's centre is
    // at row 768 - 518 = 250. A button 80 high would reach up to row 210, and 250 - 20 = 230 is
    // the same quarter below its top.
    const uint32_t there = picture->pixel(53, 768 - 518 - button->getHeight() / 4);
    EXPECT_NE(there, buttonColour);
    EXPECT_NE(there >> 8, 0u);

    // The host's buttons return about 1.5 s after the tap: not yet at 7.4 s, once by 7.6 s.
    until(7.4);
    EXPECT_EQ(called("showMore"), 0);
    until(7.6);
    EXPECT_EQ(called("showMore"), 1);

    // A second share replaces the first; no temporary file is left behind.
    const auto first = *saved;
    // Late enough to be taken, as a share rests the screen for 2 s from 6.0 s.
    tapAt(8.1, kShare);
    EXPECT_EQ(called("SaveImageAndroidJNI"), 2);
    const auto second = engine::readWholeFile(sharePath());
    ASSERT_TRUE(second.has_value());
    // The yard keeps moving, so equal bytes would mean that the old picture was left in place.
    EXPECT_NE(*second, first);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(game->writablePath())) {
        // Matching on the beginning of the name also catches a temporary file with another ending.
        if (entry.path().filename().string().starts_with("Image_Save")) {
            files.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(files, std::vector<std::string>{"Image_Save.png"});
}

TEST_F(MainScreen, AFailedSaveSharesNothingAndBringsTheButtonsBack) {
    ASSERT_NE(start(), nullptr);
    // A folder where the picture should go: the rename over it fails.
    fs::create_directories(sharePath());
    // The entry inside keeps the folder from being empty, so a plain remove cannot make room for
    // the picture.
    fs::create_directories(sharePath() + "/keep");
    tapAt(6.0, kShare);
    EXPECT_EQ(called("SaveImageAndroidJNI"), 0);
    EXPECT_EQ(game->countLogged("Image_Save.png\" was not saved"), 1);
    EXPECT_TRUE(fs::is_directory(sharePath()));
    for (engine::Sprite* button : {screen->languageButton, screen->shareButton, screen->musicButton,
                                   screen->effectsButton, screen->playButton}) {
        EXPECT_TRUE(button->isVisible());
    }
    until(7.6);
    EXPECT_EQ(called("showMore"), 2);  // the popup at 1 s and the share's return
}

TEST_F(MainScreen, BackKeyClosesThePickerOrGoesToTheHost) {
    ASSERT_NE(start(), nullptr);
    until(0.9);
    game->back();
    // getInstance is the host call by which the test recognises a back key passed on; in the first
    // second the key is ignored.
    EXPECT_EQ(called("getInstance"), 0);
    until(1.1);
    game->back();
    EXPECT_EQ(called("getInstance"), 1);
    EXPECT_EQ(game->runningLayer<Mainscreen>(), screen);

    tapAt(6.0, kLanguage);
    engine::Node* picker = screen->getChildByTag(LanguageSelection::kTag);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker, Multi_Main);
    EXPECT_EQ(picker->getLocalZOrder(), 500);
    // The picker's x scale comes from BtnScaleY, despite the Y in that name.
    EXPECT_FLOAT_EQ(picker->getScaleX(), BtnScaleY);
    EXPECT_EQ(played("Other button.mp3"), 1);
    // Opening the picker pauses all input for a while.
    EXPECT_FALSE(inputOn());
    // The switches under the open picker stay as they are.
    tapAt(7.1, kMusic);
    // The opening's pause is over by 7.1 s, so it is the picker that keeps this tap from the
    // switch.
    EXPECT_EQ(music, 1);

    game->host().clear();
    game->back();
    // The back key removes the picker at once, without the 0.3 s that its close button takes.
    EXPECT_EQ(screen->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(game->host().methods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(game->runningLayer<Mainscreen>(), screen);
}

TEST_F(MainScreen, PlayStopsEverythingAndFadesToCharacterSelection) {
    ASSERT_NE(start(), nullptr);
    tapAt(6.0, kPlay);
    // Both timers must be off, or a boy's or football sound could start during the way out.
    EXPECT_FALSE(screen->isScheduled("randomAnimation"));
    EXPECT_FALSE(screen->isScheduled("play_football"));
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(game->audio().soundingEffects().empty());
    const auto& calls = game->audio().calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const engine::AudioCall& call) {
        // The recorded call shows that the effects were stopped and had not simply run out.
        return call.kind == engine::AudioCallKind::StopAllEffects;
    }));
    // The sound of the press follows the stop, since at the tap itself nothing was sounding;
    // started earlier it would have been cut off.
    until(6.3);
    EXPECT_EQ(played("Tool Complete 1.mp3"), 1);
    EXPECT_TRUE(isMainScreen);

    until(6.95);
    EXPECT_EQ(game->runningLayer<Mainscreen>(), screen);
    until(7.05);
    // During the fade the running scene is the transition itself; character selection becomes the
    // running layer when it ends.
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game->runningScene()), nullptr);
    EXPECT_FALSE(isMainScreen);
    until(7.9);
    EXPECT_FALSE(inputOn());
    // The fade's end gives input back, about 2 s after the tap.
    until(8.1);
    EXPECT_NE(game->runningLayer<CharacterSelection>(), nullptr);
    EXPECT_TRUE(inputOn());
    // Looks once more later on, in case something switched input off again after the fade.
    until(9.5);
    EXPECT_TRUE(inputOn());
}

TEST_F(MainScreen, TheGirlGigglesOncePerTapThenReturnsToHerIdles) {
    ASSERT_NE(start(), nullptr);
    const engine::Vec2 girl = centre(screen->girl);
    tapAt(6.0, girl);
    EXPECT_EQ(played("girltap.mp3"), 1);
    EXPECT_EQ(screen->girl->getCurrent(1)->getAnimationName(), "Tap");
    tapAt(6.5, girl);
    EXPECT_EQ(played("girltap.mp3"), 1);

    // The length is read from the skeleton, so the moments below follow the animation data instead
    // of a fixed number.
    const float giggle = screen->girl->getAnimationDuration("Tap");
    until(6.0 + giggle + 0.05);
    skeleton::TrackEntry* next = screen->girl->getCurrent(1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->getAnimationName(), "Tap");
    std::vector<std::string> queue;
    // Walks the entries queued behind the current one: after a first idle come "Idle" and
    // "Idle_EB", in that order.
    for (skeleton::TrackEntry* entry = next->getNext(); entry != nullptr; entry = entry->getNext()) {
        queue.push_back(entry->getAnimationName());
    }
    EXPECT_EQ(queue, (std::vector<std::string>{"Idle", "Idle_EB"}));
    tapAt(6.0 + giggle + 0.1, girl);
    EXPECT_EQ(played("girltap.mp3"), 2);
}

// The boys speak their reactions ("%s.mp3"); the girl never does, even where a clip of her reaction's name
// exists.
TEST_F(MainScreen, OnlyTheBoysSpeakTheirIdleReactions) {
    // The clips named after the girl's reactions are added to the assets, so her silence cannot be
    // put down to missing files.
    ASSERT_NE(start("en", {{"Idle_Down.mp3", "clip"}, {"Idle_Left.mp3", "clip"}, {"Idle_Right.mp3", "clip"}}),
              nullptr);
    until(90.0);
    // Proves that reactions did happen in the 90 s; without it the zero counts below could mean
    // that nothing ran.
    EXPECT_GT(played("Laugh.mp3"), 0);
    for (const char* girlOnly : {"Idle_Down.mp3", "Idle_Left.mp3", "Idle_Right.mp3"}) {
        EXPECT_EQ(played(girlOnly), 0) << girlOnly;
    }
}

// Once the side buttons' idle pulses start, each button waits its own delay before it first shrinks.
TEST_F(MainScreen, EachSideButtonPulsesAfterItsOwnDelay) {
    ASSERT_NE(start(), nullptr);
    until(2.5);  // the buttons have slid in
    // Waits for the first action on the language button, which marks the start of the pulses for
    // all four. The limit of 10 s ends the loop if they never begin.
    while (screen->languageButton->getNumberOfRunningActions() == 0 && game->now() < created + 10.0) {
        game->step();
    }
    const double pulsesStart = game->now() - created;
    const struct {
        engine::Sprite* button;
        double delay;
    } cases[] = {{screen->languageButton, 3.0},
                 {screen->effectsButton, 4.0},
                 {screen->musicButton, 5.0},
                 {screen->shareButton, 7.0}};
    const float rest = screen->languageButton->getScaleX();
    for (const auto& c : cases) {
        ASSERT_FLOAT_EQ(c.button->getScaleX(), rest);
    }
    // The rows are sorted by delay because time cannot go back. For the first, 3 s, the scale must
    // still be at rest at 2.95 s and smaller at 3.25 s.
    for (const auto& c : cases) {
        until(pulsesStart + c.delay - 0.05);
        EXPECT_FLOAT_EQ(c.button->getScaleX(), rest) << c.delay;
        until(pulsesStart + c.delay + 0.25);
        EXPECT_LT(c.button->getScaleX(), rest) << c.delay;
    }
}

}  // namespace
