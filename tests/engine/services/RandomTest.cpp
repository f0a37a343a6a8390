/*
 * Checks that the engine controls arc4random: a seed repeats its sequence, and a test can supply
 * its own source.
 */
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

std::vector<uint32_t> draw(int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(arc4random());
    }
    return values;
}

TEST(Random, TheGamesArc4randomRepeatsForOneSeed) {
    engine::seedRandom(7);
    const auto first = draw(64);
    engine::seedRandom(7);
    EXPECT_EQ(draw(64), first);
    engine::seedRandom(8);
    EXPECT_NE(draw(64), first);

    // The uses the game makes of it spread over their whole ranges.
    engine::seedRandom(1);
    std::set<uint32_t> reactions, praise;
    // With 400 draws over 8 values a gap is extremely unlikely, and the fixed seed makes every run
    // alike.
    for (int i = 0; i < 400; ++i) {
        reactions.insert(arc4random() % 8);
        praise.insert(arc4random() & 3);
    }
    EXPECT_EQ(reactions.size(), 8u);
    EXPECT_EQ(praise.size(), 4u);
}

TEST(Random, ATestCanDictateTheValues) {
    uint32_t next = 0;
    engine::setRandomSource([&] { return next++; });
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{0, 1, 2}));
    // An empty source brings back the seeded generator. It must be set before the captured counter
    // goes out of scope.
    engine::setRandomSource({});
    engine::seedRandom(7);
    const auto seeded = draw(2);
    engine::seedRandom(7);
    EXPECT_EQ(draw(2), seeded);
}

}  // namespace
