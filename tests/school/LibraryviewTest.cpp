/*
 * Checks the library screen: who sits where for the chosen child, when the book, the arrow and the
 * back key respond, and which voices are heard. The fixture sets the child and opens the scene,
 * then each test moves time on and sends taps or key presses. Book and arrow both lead to another
 * screen about two seconds after the tap. The event dispatcher belongs to the director and
 * outlives the scene, so the tests also look at whether input is on again after the change.
 */
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "minigames/Minigame_levelscreen.h"
#include "school/Canteenview.h"
#include "school/Libraryview.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "skeleton/SkeletonNode.h"

namespace {

// The whole layer is scaled to 0.85 across, so a tap needs the narrowed point, while getPosition
// still reports the unscaled 534.
const engine::Vec2 kBook = narrow(534, 192);
const engine::Vec2 kArrow = narrow(12, 235);

class LibraryviewTest : public SchoolStage {
protected:
    Libraryview* enter(int character = 1) {
        Which_character = character;
        library = open<Libraryview>();
        return library;
    }
    bool inputOn() { return game.director()->getEventDispatcher()->isEnabled(); }

    Libraryview* library = nullptr;
};

TEST_F(LibraryviewTest, TheReaderTakesTheSeatOfTheChosenChild) {
    // The far-off place where the chosen child's ordinary figure is put, so that it does not share
    // the seat with the reader.
    const engine::Vec2 out{100000, 100000};
    const struct {
        int character;
        engine::Vec2 seat;
        float readerScaleX;
        int readerZ;
    } cases[] = {
        {1, {293, 2}, 0.5f, 2},
        {2, {210, -95}, 0.5f, 3},
        {3, {759, -5}, -0.5f, 2},
        {4, {828, -95}, -0.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        ASSERT_NE(enter(c.character), nullptr);
        skeleton::SkeletonNode* reader = library->figures[5];
        EXPECT_EQ(reader->getPosition(), c.seat);
        // A negative x scale mirrors the figure: the seats on the right, at x 759 and 828, face
        // the other way from those on the left.
        EXPECT_FLOAT_EQ(reader->getScaleX(), c.readerScaleX);
        EXPECT_EQ(reader->getLocalZOrder(), c.readerZ);
        for (int k = 1; k <= 4; ++k) {
            // Comparing two booleans checks both directions: the chosen figure must be away, and
            // the other three must not be.
            EXPECT_EQ(library->figures[k]->getPosition() == out, k == c.character) << k;
        }
        EXPECT_FLOAT_EQ(library->figures[3]->getScaleX(), -0.52f);
        EXPECT_FLOAT_EQ(library->figures[2]->getScaleX(), 0.52f);
    }
    EXPECT_FLOAT_EQ(library->getScaleX(), 0.85f);
    // The background makes up for the layer's squeeze: 0.85 * 1.2 = 1.02, slightly more than full
    // width.
    EXPECT_FLOAT_EQ(library->background->getScaleX(), 1.2f);
    EXPECT_EQ(library->arrow->getPosition(), (engine::Vec2{17, 235}));
    EXPECT_EQ(library->books[1]->getPosition(), (engine::Vec2{534, 192}));
    EXPECT_EQ(library->player->getPosition(), (engine::Vec2{550, -15}));
    EXPECT_FLOAT_EQ(library->player->getSlotAlpha("Bag"), 0.0f);
    EXPECT_FLOAT_EQ(library->figures[1]->getSlotAlpha("patta"), 0.0f);
}

TEST_F(LibraryviewTest, TheBookOpensTheLibraryPickerFromTheFirstTouch) {
    enter();
    // There is no wait before this tap, unlike the arrow, which refuses taps at first.
    game.tap(kBook);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 1);
    // Input goes off with the first tap, so a second one cannot start another change of screen
    // during the fade.
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(library->books[1]->getNumberOfRunningActions(), 2u);
    game.advance(1.0);
    EXPECT_TRUE(fading());
    game.advance(1.05);
    EXPECT_TRUE(runs<Minigame_levelscreen>());
    // If the dispatcher stayed off, the picker would open but take no taps.
    EXPECT_TRUE(inputOn());
}

TEST_F(LibraryviewTest, TheArrowShowsAfterASecondAndLeadsOn) {
    enter();
    runUntil(0.5);
    game.tap(kArrow);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 0);
    runUntil(1.05);
    EXPECT_EQ(played("Aww It's Study time.mp3"), 1);
    EXPECT_TRUE(library->hintLayer->tapHandSprite->isVisible());
    expectHintOn(library->hintLayer, library->books[1]);
    runUntil(1.2);
    game.tap(kArrow);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(library->arrow->isVisible());
    game.advance(1.0);
    EXPECT_TRUE(fading());
    game.advance(1.05);
    EXPECT_TRUE(runs<Canteenview>());
    EXPECT_TRUE(inputOn());
}

TEST_F(LibraryviewTest, TheExitQuestionHoldsTheTapsAndTheKeyRestsAfterClosingIt) {
    enter();
    runUntil(1.1);
    game.back();
    game.step();
    ASSERT_NE(library->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_EQ(exit_popup12, library->getChildByTag(kExitQuestionTag));
    // Both targets would take a tap at this moment if the question were not open, so the silence
    // comes from the question alone.
    game.tap(kBook);
    game.tap(kArrow);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 0);

    game.back();
    game.step();
    EXPECT_EQ(library->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(library->commonLayer->menuButton->isVisible());
    // The key is still resting 0.6 s after the question closed and works again at 0.8 s, which
    // puts the end of the rest between the two.
    game.advance(0.6);
    game.back();
    game.step();
    EXPECT_EQ(library->getChildByTag(kExitQuestionTag), nullptr);
    game.advance(0.2);
    game.back();
    game.step();
    EXPECT_NE(library->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(LibraryviewTest, EachSeatSpeaksWithItsOwnPrefix) {
    // Girl 1 is the player: the boy on seat 1 still speaks as "Boy 1", the reader (empty prefix) never.
    enter(3);
    game.advance(40.0);
    int boyOne = 0;
    for (const std::string& file : game.audio().effectFiles()) {
        boyOne += file.rfind("Boy 1_", 0) == 0;
        // An empty prefix joined to a clip name would give a file starting with an underscore, so
        // that first character would give the reader away.
        EXPECT_NE(file.front(), '_') << file;
    }
    EXPECT_GT(boyOne, 0);
}

}  // namespace
