/*
 * Runs a drag game in which three multiplication cards go onto the squares above matching groups
 * of animals. Create_PlayArea lays out the fixed parts and calls Random_generate, which picks a
 * set and builds its cards, labels and animals. A drag lives in heldCard: the touch start sets it,
 * and lockCard or sendCardHome ends the drag and puts it back to 0. Card, square, bucket and
 * animal list share one index, 1 to 3. reset removes a set before the next is drawn.
 */
#include "minigames/Multiplication_Mini.h"

#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Random.h"
#include "minigames/MinigameHelpers.h"
#include "minigames/Minigame_levelscreen2.h"
#include "toolkit/HelperFunctions.h"
#include "toolkit/TransitionRoundFade.h"

const SceneSetup Multiplication_Mini::setup{
    .className = "Multiplication_Mini",
    .background = "multimini_BG.png",
    .texturePurges = 0,
    .narrow = true,
    .backKey = BackKey::ToScene,
    .backTarget = &Minigame_levelscreen2::createScene,
};

namespace {

constexpr float kLabelSize = 45.0f;
// A free card at 5 lies over the squares and buckets at 1, the dragged one at 10 over the other
// cards, and a locked one at 2 just above its square.
constexpr int kCardZ = 5;
constexpr int kHeldCardZ = 10;
constexpr int kLockedCardZ = 2;
constexpr int kAnimalZ = 2;
constexpr float kRaise = 50.0f;
constexpr int kArrowPulseTag = 71;

const engine::Vec2 kBucketPlaces[4] = {{}, {136, 176}, {455, 176}, {829, 176}};
const engine::Vec2 kSquarePlaces[4] = {{}, {139, 389}, {458, 389}, {834, 389}};

// Label places on a free and on a locked card, in the order a, "*", b, "=", p.
const engine::Vec2 kFreePlaces[5] = {{59, 53}, {114, 42}, {165, 53}, {125, 52}, {165, 52}};
// The last two places equal those in kFreePlaces, so lockCard moves only labels 0 to 2 and leaves
// "=" and the product where they were made.
const engine::Vec2 kLockedPlaces[5] = {{39, 53}, {69, 42}, {95, 53}, {125, 52}, {165, 52}};

struct Problem {
    int a;
    int b;
    float y;
};
// Card 1, 2, 3 of each set; all cards stand at x 243.
const Problem kSets[11][3] = {
    {},
    {{1, 9, 618}, {2, 4, 699}, {3, 4, 537}},
    {{2, 2, 618}, {8, 1, 537}, {5, 2, 699}},
    {{3, 2, 699}, {3, 3, 618}, {3, 4, 537}},
    {{1, 4, 537}, {4, 2, 699}, {6, 2, 618}},
    {{5, 1, 618}, {6, 2, 537}, {7, 2, 699}},
    {{1, 8, 699}, {4, 3, 537}, {8, 2, 618}},
    {{1, 6, 618}, {6, 2, 537}, {5, 3, 699}},
    {{4, 2, 699}, {4, 4, 618}, {7, 2, 537}},
    {{1, 8, 618}, {3, 5, 537}, {6, 3, 699}},
    {{1, 5, 537}, {2, 7, 699}, {5, 4, 618}},
};
constexpr float kCardX = 243.0f;

// Each table needs a place for every animal up to the largest product of its card, plus the empty
// slot 0. In kSets card 1 reaches 9 (1 times 9) against nine places here, card 2 reaches 16
// against 20, and card 3 reaches 20 against 28. A new set has to stay within these.
const engine::Vec2 kPoints1[10] = {{},         {193, 213}, {148, 218}, {99, 224},  {196, 169},
                                   {205, 120}, {64, 131},  {83, 177},  {148, 173}, {140, 128}};
const engine::Vec2 kPoints2[21] = {{},         {485, 119}, {563, 119}, {427, 122}, {534, 119}, {374, 121},
                                   {542, 148}, {489, 151}, {399, 153}, {447, 154}, {371, 192}, {348, 154},
                                   {509, 186}, {474, 189}, {431, 189}, {544, 186}, {545, 227}, {505, 228},
                                   {461, 232}, {423, 231}, {382, 229}};
const engine::Vec2 kPoints3[29] = {{},         {964, 192}, {867, 193}, {916, 193}, {778, 193}, {819, 194},
                                   {947, 222}, {714, 228}, {849, 226}, {801, 225}, {756, 228}, {898, 222},
                                   {740, 194}, {968, 160}, {891, 129}, {979, 129}, {939, 129}, {849, 127},
                                   {873, 160}, {918, 159}, {697, 194}, {679, 158}, {730, 157}, {772, 158},
                                   {813, 158}, {805, 127}, {766, 128}, {732, 128}, {684, 130}};

// Both arrays must have the same length N or the call does not compile, so a longer source table
// needs a longer member table too. Slot 0 is skipped.
template <std::size_t N>
void scaleInto(engine::Vec2 (&target)[N], const engine::Vec2 (&source)[N]) {
    for (std::size_t i = 1; i < N; ++i) {
        target[i] = {source[i].x * POSX, source[i].y * POSY};
    }
}

}  // namespace

// -- building ------------------------------------------------------------------

void Multiplication_Mini::Create_PlayArea() {
    backButton = createSprite(this, "Minigame_back-button.png", 61.0f - 2.0f * I5_Width, 710, 10);
    for (int k = 1; k <= 3; ++k) {
        buckets[k] = createSprite(this, numberedFile("multimini_Bucket%d.png", k), 454, 454, 1);
        buckets[k]->setPosition(kBucketPlaces[k]);
        squares[k] = createSprite(this, "multimini_square2.png", 454, 454, 1);
        squares[k]->setPosition(kSquarePlaces[k]);
    }
    for (int k = 1; k <= 3; ++k) {
        // The drop area is not centred: on each axis it runs from 50 before the square's position
        // to 20 past it, scaled by POSX and POSY.
        const engine::Vec2 square = squares[k]->getPosition();
        squareRects[k] =
            engine::Rect(square.x - 50.0f * POSX, square.y - 50.0f * POSY, 70.0f * POSX, 70.0f * POSY);
    }
    Random_generate();
    nextArrow = createSprite(this, "Minigame_back-button.png", 963, 710, 10);
    nextArrow->setFlippedX(true);
    nextArrow->setVisible(false);
}

void Multiplication_Mini::Start_Vocal() {
    playEffectOnce("Let's Learn Multiplication.mp3");
}

void Multiplication_Mini::Random_generate() {
    // Gives 1 to 10. Row 0 of kSets is an empty placeholder, and drawing it would make all three
    // products 0.
    const int set = static_cast<int>(arc4random() % 10) + 1;
    for (int k = 1; k <= 3; ++k) {
        const Problem& problem = kSets[set][k - 1];
        Card& card = cards[k];
        cardPositions[k] = {kCardX, problem.y};
        card.sprite = createSprite(this, "multimini_square3.png", cardPositions[k], kCardZ);
        card.sprite->setOpacity(255);
        card.a = problem.a;
        card.b = problem.b;
        card.product = problem.a * problem.b;
        const std::string texts[5] = {std::to_string(card.a), "*", std::to_string(card.b), "=",
                                      std::to_string(card.product)};
        for (int label = 0; label < 5; ++label) {
            card.labels[label] = addMinigameLabel(card.sprite, texts[label], kLabelSize, kFreePlaces[label]);
        }
        // The answer stays hidden on a free card; lockCard grows both labels to full size once the
        // card is in place.
        card.labels[3]->setScale(0.0f);
        card.labels[4]->setScale(0.0f);
    }
    engine::log("answer1=%d answer2=%d answer3=%d", cards[1].product, cards[2].product, cards[3].product);

    // Has to come before the loop that places the animals, which reads the scaled tables filled
    // here.
    Item_set();
    animalKind = static_cast<int>(arc4random() & 3) + 1;
    const std::string animal = numberedFile("maths_Animal%d.png", animalKind);
    const engine::Vec2* tables[4] = {nullptr, bucketPoints1, bucketPoints2, bucketPoints3};
    for (int k = 1; k <= 3; ++k) {
        for (int i = 1; i <= cards[k].product; ++i) {
            animals[k].push_back(createSprite(this, animal, tables[k][i], kAnimalZ));
        }
    }
}

void Multiplication_Mini::Item_set() {
    scaleInto(bucketPoints1, kPoints1);
    scaleInto(bucketPoints2, kPoints2);
    scaleInto(bucketPoints3, kPoints3);
}

// Builds new cards rather than restoring the old ones, because a locked card has another texture,
// moved labels and a used mark.
void Multiplication_Mini::reset() {
    solvedCount = 0;
    for (int k = 1; k <= 3; ++k) {
        cards[k].sprite->removeFromParentAndCleanup(true);
        cards[k] = Card{};
        for (engine::Sprite* animal : animals[k]) {
            animal->removeFromParentAndCleanup(true);
        }
        animals[k].clear();
    }
    Random_generate();
}

// -- touches -------------------------------------------------------------------

engine::Vec2 Multiplication_Mini::raisedPoint() const {
    return {touchPoint.x, touchPoint.y + kRaise * POSY};
}

bool Multiplication_Mini::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The cards are tested first because a hit hides both buttons, so the same touch cannot also
    // work the arrow or the back button.
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* card = cards[k].sprite;
        if (card->getBoundingBox().containsPoint(touchPoint) && isUnused(card)) {
            TapSound();
            hideUi();
            heldCard = k;
            card->setPosition(touchPoint);
        }
    }
    if (nextArrow->getBoundingBox().containsPoint(touchPoint) && nextArrow->isVisible()) {
        nextArrow->setVisible(false);
        TapButtonSound();
        reset();
    }
    // Hidden while a card is dragged, and then it takes no tap.
    if (backButton->isVisible() && backButton->getBoundingBox().containsPoint(touchPoint)) {
        TapButtonSound();
        Touch_Method(1.0f);
        scheduleOnce(unlessLeaving([this] { redirect_library(); }), 1.0f, "redirect_library");
    }
    return true;
}

// Follows the finger and locks the card as soon as it reaches its own square, without waiting for
// the finger to lift. lockCard sets heldCard to 0, so the rest of that drag and its end do
// nothing.
void Multiplication_Mini::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (heldCard == 0) {
        return;
    }
    engine::Sprite* card = cards[heldCard].sprite;
    card->setPosition(touchPoint.x, touchPoint.y + kRaise);
    card->setLocalZOrder(kHeldCardZ);
    if (squareRects[heldCard].containsPoint(raisedPoint())) {
        lockCard(heldCard);
    }
}

void Multiplication_Mini::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (heldCard == 0) {
        return;
    }
    const int k = heldCard;
    const engine::Vec2 raised = raisedPoint();
    // A card lifted on its own square is right even when the last move fell just outside it.
    if (squareRects[k].containsPoint(raised)) {
        lockCard(k);
        return;
    }
    // The card's own square was ruled out above, so a hit here is another card's square and earns
    // the spoken correction; a drop outside the squares goes home without one. The test compares
    // indexes, not products, so the three products of a set must differ, as 9, 8 and 12 do in set
    // 1.
    for (int square = 1; square <= 3; ++square) {
        if (squareRects[square].containsPoint(raised)) {
            wrong_appreciation();
            break;
        }
    }
    sendCardHome(k);
}

void Multiplication_Mini::sendCardHome(int k) {
    cards[k].sprite->setPosition(cardPositions[k]);
    cards[k].sprite->setLocalZOrder(kCardZ);
    heldCard = 0;
    showUi();
}

// Ends a successful drag, from onTouchesMoved or onTouchesEnded. The used mark keeps
// onTouchesBegan from picking the card up again, so a card counts once in solvedCount and 3 means
// the set is done.
void Multiplication_Mini::lockCard(int k) {
    Card& card = cards[k];
    playEffectOnce("Put Sound1.mp3");
    markUsed(card.sprite);
    card.sprite->setLocalZOrder(kLockedCardZ);
    card.sprite->setPosition(squares[k]->getPosition());
    card.sprite->setTexture("multimini_square1.png");

    ++solvedCount;
    if (solvedCount == 3) {
        nextArrow->setVisible(true);
        // Once started the pulse runs for good; a later set does not start a second one beside it.
        if (k != 3 && nextArrow->getActionByTag(kArrowPulseTag) == nullptr) {
            engine::Action* pulse =
                nextArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f))));
            pulse->setTag(kArrowPulseTag);
        }
    }
    showUi();

    // The whole sum grows in piece by piece, left to right.
    for (int label = 0; label < 3; ++label) {
        card.labels[label]->setScale(0.0f);
        card.labels[label]->setPosition(kLockedPlaces[label]);
    }
    // Label n waits 0.1 times (n + 1) seconds and grows for 0.2, so the first starts at 0.1, the
    // product at 0.5, and the sum is complete at 0.7.
    for (int label = 0; label < 5; ++label) {
        card.labels[label]->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * (label + 1)),
                                                               engine::ScaleTo::create(0.2f, 1.0f)));
    }
    heldCard = 0;
    appreciation();
}

// -- voices and the way back -----------------------------------------------------

void Multiplication_Mini::appreciation() {
    playPraiseClip();
}

void Multiplication_Mini::wrong_appreciation() {
    playCorrectionClip();
}

void Multiplication_Mini::redirect_library() {
    replaceSceneOnce(TransitionRoundFade::create(1.0f, Minigame_levelscreen2::createScene()));
}

void Multiplication_Mini::showUi() {
    backButton->setVisible(true);
    nextArrow->setVisible(true);
}

void Multiplication_Mini::hideUi() {
    backButton->setVisible(false);
    nextArrow->setVisible(false);
}
