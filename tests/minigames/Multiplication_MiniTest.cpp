/*
 * Drives the multiplication scene with simulated touches and checks what a child would see and
 * hear. The fixture opens the scene on a fixed first set, so positions and products can be written
 * out as constants, and the tests then press, drag, lift or cancel at layer points mapped through
 * onScreen. Results are read from the scene's own fields, the recorded sounds and the fade to the
 * next screen. Time moves on just when a test advances the game, so the waits in a test add up
 * along its timeline.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/MinigameStage.h"
#include "minigames/Minigame_levelscreen2.h"
#include "minigames/Multiplication_Mini.h"

namespace {

const engine::Vec2 kBack{-27, 710};
const engine::Vec2 kNext{963, 710};
// Entry 0 is a blank so that the index is the card's number: card k belongs on square k, for k
// from 1 to 3.
const engine::Vec2 kSquares[4] = {{}, {139, 389}, {458, 389}, {834, 389}};

// A finger this far below a square's centre carries the card's centre onto it.
engine::Vec2 fingerFor(int square) {
    // For square 1 the finger goes to (119, 329). The drop rectangle reaches 50 left of the centre
    // but 20 right of it, so the shift of 20 to the left keeps the card well inside.
    return {kSquares[square].x - 20.0f, kSquares[square].y - 60.0f};
}

class MultiplicationTest : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        // The first set: 1 x 9 at y 618, 2 x 4 at y 699, 3 x 4 at y 537.
        engine::setRandomSource([] { return 0u; });
        // The set is dealt while the scene opens, so the all-zero source has to be in place before
        // this call.
        scene = open<Multiplication_Mini>();
        ASSERT_NE(scene, nullptr);
        // The fixed source is given up once the first set is dealt, so that later sets can differ.
        engine::setRandomSource({});
    }

    // Looks the sprite up afresh on each call, because a new set replaces the cards; a pointer
    // kept from before would be the old one.
    engine::Sprite* card(int k) const { return scene->cards[k].sprite; }
    void dragCard(int k, const engine::Vec2& finger) {
        game.drag(onScreen(scene->cardPositions[k]), onScreen(finger), 0.3);
    }
    // A wrong drop is answered by one of two clips, so tests count both together and expect the
    // sum to grow by one.
    int correctionClips() { return played("AmmHmm,That's Wrong.mp3") + played("That's Incorrect.mp3"); }

    Multiplication_Mini* scene = nullptr;
};

TEST_F(MultiplicationTest, LaysOutBucketsSquaresAndTheFirstSet) {
    expectCreatedAs("Multiplication_Mini");
    const engine::Vec2 buckets[4] = {{}, {136, 176}, {455, 176}, {829, 176}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(scene->buckets[k]->getPosition(), buckets[k]);
        EXPECT_EQ(scene->squares[k]->getPosition(), kSquares[k]);
        // Square 1, centred on (139, 389), takes drops from x 89 to 159 and y 339 to 409, so the
        // rectangle is not centred on the picture.
        EXPECT_EQ(scene->squareRects[k].origin, engine::Vec2(kSquares[k].x - 50, kSquares[k].y - 50));
        EXPECT_EQ(scene->squareRects[k].size, engine::Size(70, 70));
    }
    EXPECT_EQ(scene->cardPositions[1], engine::Vec2(243, 618));
    EXPECT_EQ(scene->cards[1].labels[0]->getString(), "1");
    EXPECT_EQ(scene->cards[1].labels[2]->getString(), "9");
    EXPECT_EQ(scene->cards[1].labels[4]->getString(), "9");
    // The labels start at scale 0 and grow when the card is solved, so the product is there but
    // can't be read yet.
    EXPECT_FLOAT_EQ(scene->cards[1].labels[4]->getScaleX(), 0.0f);
    EXPECT_TRUE(game.logged("answer1=9 answer2=8 answer3=12"));
    EXPECT_EQ(scene->animals[3].size(), 12u);
    EXPECT_EQ(scene->animals[3][11]->getPosition(), engine::Vec2(740, 194));
    EXPECT_EQ(scene->backButton->getPosition(), kBack);
    EXPECT_FALSE(scene->nextArrow->isVisible());
    EXPECT_TRUE(scene->nextArrow->isFlippedX());
    game.advance(1.05);
    EXPECT_EQ(played("Let's Learn Multiplication.mp3"), 1);
}

// Deals 200 sets, one per seed, so a failure can be repeated from the seed in its trace.
TEST_F(MultiplicationTest, EverySetHasThreeDistinctProductsCountedInTheBuckets) {
    std::set<int> firstProducts;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::seedRandom(seed);
        scene->reset();
        SCOPED_TRACE(seed);
        std::set<int> products;
        std::set<float> rows;
        for (int k = 1; k <= 3; ++k) {
            const auto& c = scene->cards[k];
            ASSERT_EQ(c.product, c.a * c.b);
            ASSERT_EQ(scene->animals[k].size(), static_cast<std::size_t>(c.product));
            EXPECT_EQ(c.labels[4]->getString(), std::to_string(c.product));
            EXPECT_EQ(scene->cardPositions[k].x, 243.0f);
            products.insert(c.product);
            rows.insert(scene->cardPositions[k].y);
        }
        EXPECT_EQ(products.size(), 3u);
        // Three cards fill a set of three rows, so equality also proves that no two cards share a
        // row.
        EXPECT_EQ(rows, (std::set<float>{537, 618, 699}));
        EXPECT_LE(scene->cards[1].product, 9);
        EXPECT_LE(scene->cards[2].product, 16);
        EXPECT_LE(scene->cards[3].product, 20);
        // Packs two products into one key: the first set gives 9 * 100 + 12 = 912. The third
        // product is at most 20, so it can't spill into the hundreds and two different pairs can't
        // give the same key.
        firstProducts.insert(scene->cards[1].product * 100 + scene->cards[3].product);
    }
    // All ten sets came up.
    EXPECT_EQ(firstProducts.size(), 10u);
}

TEST_F(MultiplicationTest, ACardLocksOnItsSquareWhileTheFingerIsStillDown) {
    game.touchDown(onScreen(scene->cardPositions[1]));
    EXPECT_EQ(scene->heldCard, 1);
    EXPECT_FALSE(scene->backButton->isVisible());
    game.touchMove(onScreen(fingerFor(1)));
    // Read before the finger lifts: the move itself locks the card, and 0 means that no card is
    // held.
    EXPECT_EQ(scene->heldCard, 0);
    EXPECT_EQ(card(1)->getPosition(), kSquares[1]);
    // Opacity 254 and z-order 2 mark a locked card; a free one has 255 and 5.
    EXPECT_EQ(card(1)->getOpacity(), 254);
    EXPECT_EQ(card(1)->getLocalZOrder(), 2);
    EXPECT_EQ(card(1)->getFileName(), "multimini_square1.png");
    EXPECT_EQ(played("Put Sound1.mp3"), 1);
    // The praise is picked from eight clips, so the sum must be exactly one whichever was drawn.
    EXPECT_EQ(played("Amazing.mp3") + played("Good Job.mp3") + played("Good One.mp3") +
                  played("Good Work.mp3") + played("Great.mp3") + played("Marvelous.mp3") +
                  played("Well Done.mp3") + played("Terrific.mp3"),
              1);
    EXPECT_EQ(scene->solvedCount, 1);
    EXPECT_TRUE(scene->backButton->isVisible());
    game.touchUp(onScreen(fingerFor(1)));
    // The lift that follows a lock must not be judged as a second drop.
    EXPECT_EQ(correctionClips(), 0);

    // The sum spells out left to right.
    game.advance(0.35);
    // At 0.35 s the first label is full size while the product has not begun to grow; by 0.75 s
    // all five are at 1.
    EXPECT_FLOAT_EQ(scene->cards[1].labels[0]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->cards[1].labels[4]->getScaleX(), 0.0f);
    game.advance(0.4);
    for (int label = 0; label < 5; ++label) {
        EXPECT_FLOAT_EQ(scene->cards[1].labels[label]->getScaleX(), 1.0f) << label;
    }
    EXPECT_EQ(scene->cards[1].labels[1]->getPosition(), engine::Vec2(69, 42));

    // A locked card stays put.
    game.tap(onScreen(kSquares[1]));
    EXPECT_EQ(scene->heldCard, 0);
}

TEST_F(MultiplicationTest, ACardLiftedOnItsOwnSquareAfterAMoveOutsideIsRight) {
    // With square 1 the finger moves to (119, 284), too low to lock, and lifts at (119, 314). No
    // move is sent in between, so the lift has to test the square by itself.
    const engine::Vec2 outside{fingerFor(1).x, fingerFor(1).y - 45};
    game.touchDown(onScreen(scene->cardPositions[1]));
    game.touchMove(onScreen(outside));
    EXPECT_EQ(scene->heldCard, 1);
    game.touchUp(onScreen({outside.x, outside.y + 30}));
    EXPECT_EQ(card(1)->getOpacity(), 254);
    EXPECT_EQ(card(1)->getPosition(), kSquares[1]);
    EXPECT_EQ(scene->solvedCount, 1);
    EXPECT_EQ(correctionClips(), 0);
}

TEST_F(MultiplicationTest, OtherSquaresAndFilledOnesAreWrongAndTheCardGoesHome) {
    dragCard(1, fingerFor(2));
    EXPECT_EQ(correctionClips(), 1);
    EXPECT_EQ(card(1)->getPosition(), scene->cardPositions[1]);
    EXPECT_EQ(card(1)->getLocalZOrder(), 5);
    EXPECT_EQ(card(1)->getOpacity(), 255);

    dragCard(1, fingerFor(1));
    // Square 1 already holds card 1, so card 2 is wrong there and adds a second correction.
    dragCard(2, fingerFor(1));
    EXPECT_EQ(correctionClips(), 2);
    EXPECT_EQ(card(2)->getPosition(), scene->cardPositions[2]);

    // This point is above all three squares, so the card goes home without a clip and the count
    // stays at 2.
    dragCard(2, {700, 600});
    EXPECT_EQ(correctionClips(), 2);
    EXPECT_EQ(card(2)->getPosition(), scene->cardPositions[2]);
    EXPECT_TRUE(scene->backButton->isVisible());
    EXPECT_EQ(scene->solvedCount, 1);
}

TEST_F(MultiplicationTest, TheNextArrowShowsAfterTheFirstDragAndLaysOutANewSet) {
    EXPECT_FALSE(scene->nextArrow->isVisible());
    game.tap(onScreen(kNext));
    EXPECT_EQ(played("Other button.mp3"), 0);

    // A drop that hits no square is enough to bring the arrow out; nothing has to be solved.
    dragCard(2, {700, 600});
    EXPECT_TRUE(scene->nextArrow->isVisible());
    engine::Sprite* oldCard = card(1);
    const std::size_t children = scene->getChildrenCount();
    game.tap(onScreen(kNext));
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_FALSE(scene->nextArrow->isVisible());
    EXPECT_NE(card(1), oldCard);
    EXPECT_EQ(scene->solvedCount, 0);
    const std::size_t animals =
        scene->animals[1].size() + scene->animals[2].size() + scene->animals[3].size();
    // The first set put 9 + 8 + 12 = 29 animals on the layer. Taking them off and adding the new
    // ones must give the new count exactly, or the reset left old nodes behind or lost some.
    EXPECT_EQ(scene->getChildrenCount(), children - 29 + animals);
}

TEST_F(MultiplicationTest, TheArrowPulsesWhenCardOneOrTwoIsLockedLast) {
    dragCard(1, fingerFor(1));
    dragCard(2, fingerFor(2));
    dragCard(3, fingerFor(3));
    EXPECT_EQ(scene->solvedCount, 3);
    EXPECT_TRUE(scene->nextArrow->isVisible());
    // With card 3 locked last the arrow shows but stays still.
    EXPECT_FALSE(isBusy(scene->nextArrow));

    // The last card does not lay out a set of its own; the arrow does, once.
    game.tap(onScreen(kNext));
    EXPECT_EQ(scene->solvedCount, 0);
    game.tap(onScreen(kNext));  // hidden now: nothing
    EXPECT_EQ(played("Other button.mp3"), 1);

    for (int set = 0; set < 3; ++set) {
        scene->reset();
        const int order[3] = {3, 2, 1};
        // Card 1 comes last here, which starts the pulse. Exactly one running action in each of
        // three sets shows that pulses don't pile up.
        for (int k : order) {
            // The card's own square.
            dragCard(k, fingerFor(k));
        }
        EXPECT_EQ(scene->solvedCount, 3) << set;
        EXPECT_EQ(scene->nextArrow->getNumberOfRunningActions(), 1u) << set;
    }
}

TEST_F(MultiplicationTest, ACancelledDragSendsTheCardHome) {
    game.touchDown(onScreen(scene->cardPositions[3]));
    game.touchMove(onScreen({600, 500}));
    // The cancel comes over the card's own square, where a lift would have locked it.
    game.touchCancel(onScreen(fingerFor(3)));
    EXPECT_EQ(card(3)->getPosition(), scene->cardPositions[3]);
    EXPECT_EQ(card(3)->getOpacity(), 255);
    EXPECT_EQ(scene->heldCard, 0);
    EXPECT_TRUE(scene->backButton->isVisible());
}

TEST_F(MultiplicationTest, AHiddenBackButtonAndOtherFingersTakeNoTap) {
    game.touchDown(onScreen(scene->cardPositions[1]));
    game.touchDown(onScreen(kBack), 1);
    game.touchUp(onScreen(kBack), 1);
    // Longer than the second a back tap needs to start the fade, so a tap wrongly taken would show
    // by now.
    game.advance(1.1);
    EXPECT_EQ(fade(), nullptr);
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(scene->heldCard, 1);
    game.touchUp(onScreen({700, 600}));
}

TEST_F(MultiplicationTest, TheBackButtonAndTheBackKeyLeadToTheClassroomPicker) {
    game.tap(onScreen(kBack));
    EXPECT_EQ(played("Other button.mp3"), 1);
    game.advance(1.05);
    EXPECT_NE(fadingTo<Minigame_levelscreen2>(), nullptr);
    // The button lets sounds play on, whereas the back key stops them.
    EXPECT_EQ(stopAlls(), 0);
}

TEST_F(MultiplicationTest, TheBackKeyCutsTheSoundsFirst) {
    game.advance(1.0);
    game.back();
    // One frame is enough for the key to start the fade; the button takes about a second.
    game.step();
    EXPECT_EQ(stopAlls(), 1);
    EXPECT_NE(fadingTo<Minigame_levelscreen2>(), nullptr);
}

}  // namespace
