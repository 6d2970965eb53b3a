// The seeded random source: a committed sequence (so any change to it shows), and the bounds
// of its ranges.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>

namespace regolith {
namespace {

// Pins the seeded generator from two sides: exact outputs for fixed seeds, and the bounds and
// coverage of its float and integer ranges. Each test builds its own Random, so draws in one test
// cannot shift the sequence seen by another. The exact sequences catch a change in the generator
// or in how a word becomes a number, while the range tests also feed it equal, reversed and very
// wide bounds.
TEST(Random, MatchesThePublishedPcg32Output) {
    // The reference output of PCG32 for seed 42 on stream 54.
    Random random(42);
    for (std::uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(random.next(), expected);
    }
}

TEST(Random, SeedOneGivesTheCommittedSequence) {
    Random words(1);
    for (std::uint32_t expected : {0x9b6bdda9u, 0x0c31fc48u, 0xce97f8efu, 0x822c03d4u, 0x943e8cf2u,
                                   0x1b75dde3u, 0xafde6f30u, 0xc9748b79u}) {
        EXPECT_EQ(words.next(), expected);
    }
    // The same seed restarts the sequence, so these floats come from the words above: 0x9b6bdda9
    // is about 0.6071 of 2^32, and -2.5 + 0.6071 * 9.5 is about 3.2676.
    Random floats(1);
    for (float expected : {3.26758909f, -2.04744172f, 5.16656113f, 2.33059907f}) {
        EXPECT_EQ(floats.range(-2.5f, 7.0f), expected);
    }
    // The integers agree with scaling the word, not with a remainder: 0.6071 * 10 gives 6, while
    // 0x9b6bdda9 modulo 10 would give 7.
    Random ints(1);
    for (int expected : {6, 0, 8, 5, 5, 1, 6, 7, 1, 4}) EXPECT_EQ(ints.range(0, 10), expected);
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    Random a(1);
    Random b(2);
    EXPECT_NE(a.next(), b.next());
}

TEST(RandomFloatRange, StaysWithinBothBoundsAndSpansThem) {
    Random random(7);
    // Both start beyond the opposite bound, so the first draw replaces them.
    float lowest = 10;
    float highest = -10;
    for (int i = 0; i < 10000; ++i) {
        float value = random.range(4.5f, 7.0f);
        ASSERT_GE(value, 4.5f);
        ASSERT_LE(value, 7.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // A margin of 0.01 is 0.4% of the width 2.5, so about 40 of the 10000 draws should land in it.
    EXPECT_LT(lowest, 4.51f);
    EXPECT_GT(highest, 6.99f);
}

TEST(RandomFloatRange, ReversedOrEqualBounds) {
    Random random(7);
    for (int i = 0; i < 1000; ++i) {
        float value = random.range(3.0f, -1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 3.0f);
    }
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomIntRange, CoversEveryValueAndNeverTheExclusiveBound) {
    Random random(3);
    std::array<int, 10> counts{};
    for (int i = 0; i < 10000; ++i) {
        int value = random.range(-5, 5);
        ASSERT_GE(value, -5);
        ASSERT_LT(value, 5);
        // Shifts -5..4 to the indices 0..9; the two asserts above end the test before a bad index
        // is used.
        ++counts[value + 5];
    }
    // Each value expects 1000 draws; 800 is far outside chance for a uniform source.
    for (int count : counts) EXPECT_GT(count, 800);
}

TEST(RandomIntRange, EmptyReversedAndWidestRanges) {
    Random random(3);
    EXPECT_EQ(random.range(4, 4), 4);
    std::set<int> seen;
    // With reversed bounds the first is still the inclusive one: range(3, 0) gives 3, 2 or 1.
    for (int i = 0; i < 1000; ++i) seen.insert(random.range(3, 0));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int.
        EXPECT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_GT(random.range(INT_MAX, INT_MIN), INT_MIN);
    }
}

}  // namespace
}  // namespace regolith
