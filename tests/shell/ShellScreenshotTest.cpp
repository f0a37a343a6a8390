// The main screen and character selection as a screenshot shows them: every generated picture drawn keeps
// the generator's record of the words on it, and none of those words is a file or part name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "shell/CharacterSelection.h"
#include "shell/GameGlobals.h"
#include "shell/Mainscreen.h"
#include "support/GameHarness.h"
#include "support/PngWords.h"

namespace {

namespace fs = std::filesystem;

// Lower-cases the text and turns '_' and '-' into spaces, so a file stem and a painted word
// compare alike: "MS_school-bg" becomes "ms school bg".
std::string plain(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c == '_' || c == '-' ? ' ' : char(std::tolower(c)); });
    return text;
}

struct Screenshot {
    // Keyed by file name, so a picture drawn several times has one entry. A picture without words
    // keeps an empty list, which lets count() tell whether it was drawn at all.
    std::map<std::string, std::vector<std::string>> wordsByPicture;
    std::set<std::string> words() const {
        std::set<std::string> all;
        for (const auto& [picture, words] : wordsByPicture) all.insert(words.begin(), words.end());
        return all;
    }
};

// The generated pictures the next frame draws, each with the words its record says it shows.
Screenshot take(harness::GameHarness& game) {
    const fs::path folder =
        fs::path(engine::FileUtils::getInstance()->fullPathForFilename("Default.png")).parent_path();
    // Draws carry just a texture id, so this map leads back from the id to the file. It is filled
    // before the frame is stepped, so a picture has to be in the cache under its bare file name by
    // then to be recognised.
    std::map<std::uint64_t, std::string> pictureOfTexture;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png")
            continue;
        if (const engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(name))
            pictureOfTexture[texture->getId()] = name;
    }
    // Recording covers a single step, which limits the result to one frame.
    game.renderer().setRecording(true);
    game.step();
    Screenshot shot;
    for (const auto& draw : game.renderer().getDraws()) {
        const auto picture = pictureOfTexture.find(draw.textureId);
        if (picture == pictureOfTexture.end())
            continue;
        const auto words = harness::readPngWords((folder / picture->second).string());
        EXPECT_TRUE(words) << picture->second << " keeps no record of its words";
        // A missing record fails the test but still enters the picture with no words, so the
        // callers' checks for drawn pictures keep working.
        shot.wordsByPicture[picture->second] = words.value_or(std::vector<std::string>{});
    }
    game.renderer().setRecording(false);

    std::set<std::string> names;  // of pictures and skeletons (a sound may share a word with a sign)
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png" || entry.path().extension() == ".atlas")
            names.insert(plain(entry.path().stem().string()));
    }
    for (const auto& [picture, words] : shot.wordsByPicture) {
        const std::string own = plain(fs::path(picture).stem().string());
        // Two checks: the word may not equal the stem of any picture or atlas, nor contain the
        // stem of its own picture. "PLAY" on MS_play.png passes both, since "play" is neither a
        // whole stem such as "ms play" nor contains it.
        for (const std::string& word : words) {
            EXPECT_FALSE(names.count(plain(word))) << picture << " shows a file name: " << word;
            EXPECT_EQ(plain(word).find(own), std::string::npos) << picture << " shows its own name: " << word;
        }
    }
    return shot;
}

class ShellScreenshot : public ::testing::Test {
protected:
    // The shell's globals outlive a test, so they are reset for the next one. The destructor body
    // runs before the game member is destroyed.
    ~ShellScreenshot() override {
        isMainScreen = false;
        Multi_Main = nullptr;
    }
    harness::GameHarness game;
};

TEST_F(ShellScreenshot, TheMainScreenShowsNoFileNamesOnlyTheWordsOfItsSignsAndPlayButton) {
    ASSERT_TRUE(game.launch());
    game.advance(6.5);  // everything has come in
    ASSERT_NE(game.runningLayer<Mainscreen>(), nullptr);
    const Screenshot shot = take(game);
    for (const char* shown :
         {"MS_sky-bg.png", "MS_school-bg.png", "MS_play.png", "Setting_share.png", "Post_Boy_1-page.png",
          "Boy_4-page.png", "giirl2-page.png", "Girl_Swing_1-page.png"}) {
        EXPECT_TRUE(shot.wordsByPicture.count(shown)) << shown << " is not on the screen";
    }
    // Compared exactly and with case kept, so "SCHOOL" and "school" count as two words and any
    // extra word fails.
    EXPECT_EQ(shot.words(), (std::set<std::string>{"PLAY", "Pebblewick", "SCHOOL", "day", "school"}));
}

TEST_F(ShellScreenshot, CharacterSelectionShowsNoWordsAtAll) {
    ASSERT_TRUE(game.launch());
    game.step();
    // One step after launch the splash is still up; replacing it here goes straight to character
    // selection without passing through the main screen.
    game.director()->replaceScene(CharacterSelection::createScene());
    game.advance(1.0);
    ASSERT_NE(game.runningLayer<CharacterSelection>(), nullptr);
    const Screenshot shot = take(game);
    // These pictures must be found first, or the empty word set below would also hold for a frame
    // that drew nothing.
    for (const char* shown : {"Ch_bg.png", "Ch_1.png", "Ch_4.png", "Setting_home.png", "Setting_multi.png",
                              "Setting_next.png", "Front_Boy_1-page.png"}) {
        EXPECT_TRUE(shot.wordsByPicture.count(shown)) << shown << " is not on the screen";
    }
    EXPECT_EQ(shot.words(), std::set<std::string>{});
}

}  // namespace
