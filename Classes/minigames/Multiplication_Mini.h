#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "toolkit/GameScene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// Three buckets of animals with a square above each and three cards "a * b": the child drags each card
/// onto the square of the bucket holding a·b animals, where it locks and spells out the whole sum. A next
/// arrow lays out a new set from ten fixed ones.
class Multiplication_Mini : public SceneBase<Multiplication_Mini> {
public:
    static const SceneSetup setup;

    /// One card and its five labels: a, "*", b, "=" and the product.
    struct Card {
        engine::Sprite* sprite = nullptr;
        engine::Label* labels[5] = {};
        int a = 0;
        int b = 0;
        int product = 0;
    };

    void Create_PlayArea() override;
    /// "Let's Learn Multiplication.mp3".
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Draws one of the ten sets and lays out its cards and animals.
    void Random_generate();
    /// The three animal place tables.
    void Item_set();
    /// Clears the set and lays out a new one.
    void reset();
    /// One of eight praise clips.
    void appreciation();
    /// One of two correction clips.
    void wrong_appreciation();
    /// Back to a new classroom-side picker through a round fade.
    void redirect_library();
    /// Both the back button and the next arrow.
    void showUi();
    void hideUi();

    engine::Sprite* backButton = nullptr;
    engine::Sprite* nextArrow = nullptr;
    /// Indexed 1 to 3: bucket k holds the product of card k, under square k.
    engine::Sprite* buckets[4] = {};
    engine::Sprite* squares[4] = {};
    engine::Rect squareRects[4];
    Card cards[4];
    engine::Vec2 cardPositions[4];
    /// Animal places, from 1: the animals of bucket k take the first p_k of its table.
    engine::Vec2 bucketPoints1[10];
    engine::Vec2 bucketPoints2[21];
    engine::Vec2 bucketPoints3[29];
    /// The animals of this set, by bucket.
    std::vector<engine::Sprite*> animals[4];
    int animalKind = 0;
    /// The card being dragged, 0 for none.
    int heldCard = 0;
    /// Cards locked in this set.
    int solvedCount = 0;

private:
    /// The card's centre rides 50 above the finger.
    engine::Vec2 raisedPoint() const;
    void lockCard(int k);
    void sendCardHome(int k);
};
