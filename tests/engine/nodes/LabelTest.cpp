/*
 * Checks the size, font choice and re-layout of labels. SetUp copies an installed font into a
 * folder under the name the labels ask for and makes that folder the only search path; TearDown
 * puts the old paths back. Expected sizes mostly come from the rendered helper, which calls the
 * text renderer directly, so few font measurements are written down here.
 */
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TempFolder.h"
#include "engine/services/TextRenderer.h"
#include "engine/services/TextureCache.h"
#include "support/EngineHarness.h"

namespace {

using engine::Label;

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // copy_file throws if the source is missing, so the DejaVu font must be installed. The
        // name is appended without a separator, so fonts.path() has to end in one.
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   fonts.path() + "Cookies.ttf");
        // Saved before the next line replaces them, because the FileUtils instance is shared and
        // outlives the test.
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({fonts.path()});
    }
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths(saved); }

    static engine::Size rendered(const std::string& text, const std::string& file, const std::string& system,
                                 float size) {
        engine::TextStyle style;
        style.fontFile = file;
        style.systemFontName = system;
        style.fontSize = size;
        const auto out = engine::TextRenderer::getInstance().render(text, style);
        return {float(out.width), float(out.height)};
    }

    // Has the same name as the namespace. This works because a name before :: is never looked up
    // as a variable, so engine::Size and engine.runScene can stand side by side.
    harness::EngineHarness engine;
    TempFolder fonts;
    std::vector<std::string> saved;
};

TEST_F(LabelTest, TheExitQuestionsLabelsHaveTheirTextsSize) {
    auto* scene = engine::Scene::create();
    auto* button = engine::Sprite::createWithTexture(engine.addPicture("popup_btn1.png", 234, 76));
    button->setPosition({359, 319});
    scene->addChild(button);

    Label* yes = Label::createWithTTF("Yes", "Cookies.ttf", 32);
    // The middle of the 234 x 76 button, in the button's own space. The bounding box checked below
    // is in that space too.
    yes->setPosition({117, 38});
    button->addChild(yes, 1);
    Label* chinese = Label::createWithSystemFont("你确定要退出吗？", "Arial Rounded MT Bold", 28);
    scene->addChild(chinese);
    engine.runScene(scene);

    EXPECT_EQ(yes->getContentSize(), rendered("Yes", "Cookies.ttf", "", 32));
    EXPECT_GT(yes->getContentSize().width, 32.0f);
    EXPECT_EQ(yes->getColor(), engine::Color3B::WHITE);
    EXPECT_FALSE(yes->isSystemFont());
    const engine::Rect box = yes->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 117.0f) << "labels are placed by their centre";
    EXPECT_FLOAT_EQ(box.getMidY(), 38.0f);

    // Eight full-width characters, question mark included, each as wide as the font size: 224 in
    // all.
    EXPECT_EQ(chinese->getContentSize().width, 8 * 28.0f);
    EXPECT_EQ(chinese->getContentSize(), rendered("你确定要退出吗？", "", "Arial Rounded MT Bold", 28));
    EXPECT_TRUE(chinese->isSystemFont());
    EXPECT_EQ(chinese->getSystemFontSize(), 28.0f);
    EXPECT_TRUE(chinese->getTexture()->hasPixels());
}

TEST_F(LabelTest, SetStringLaysTheTextOutAgain) {
    Label* number = Label::createWithSystemFont("7", "Arial Rounded MT Bold", 65);
    const float one = number->getContentSize().width;
    number->setString("12");
    EXPECT_EQ(number->getString(), "12");
    EXPECT_GT(number->getContentSize().width, one);
    number->setString("");
    EXPECT_EQ(number->getContentSize().width, 0.0f);
    number->setString("1\n2");
    EXPECT_EQ(number->getStringNumLines(), 2);
    // Fixed dimensions take the place of the text's own size.
    number->setDimensions(300, 200);
    EXPECT_EQ(number->getContentSize(), (engine::Size{300, 200}));
}

TEST_F(LabelTest, AMissingFontFileFallsBackToTheSystemFontWithOneLogLine) {
    engine.clearLog();
    Label* first = Label::createWithTTF("Yes", "Nothing.ttf", 32);
    Label* second = Label::createWithTTF("No", "Nothing.ttf", 35);
    // Both labels ask for the same file, at different sizes, yet the miss is logged once.
    EXPECT_EQ(engine.countLogged("[Nothing.ttf] not found"), 1);
    // The missing file's name is passed on as the system font name.
    EXPECT_EQ(first->getContentSize(), rendered("Yes", "", "Nothing.ttf", 32));
    EXPECT_GT(second->getContentSize().width, 0.0f);
}

}  // namespace
