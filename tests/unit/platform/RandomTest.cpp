/*
 * Checks the engine's random source for repeatability, range bounds, evenness and the ordering of
 * its 128-bit keys. The tests draw from local generators with fixed seeds, so their statistical
 * limits give the same verdict on every run. The first one also reseeds the generator behind
 * Shared, which is state common to the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/random/Random.h"

using engine::Key128;
using engine::Random;

namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<std::uint64_t> first, second, other;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextU64());
        second.push_back(b.NextU64());
        other.push_back(c.NextU64());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);

    Random::SetSeed(9);
    const int x = Random::Shared().Range(0, 1000000);
    const Key128 key = Random::Shared().NewKey();
    // Reseeding restarts the shared generator. The two draws are repeated in the same order
    // because both take from one sequence.
    Random::SetSeed(9);
    EXPECT_EQ(Random::Shared().Range(0, 1000000), x);
    EXPECT_EQ(Random::Shared().NewKey(), key);
}

TEST(Random, IntegerRangesExcludeTheMaximumAndReachEveryOtherValue) {
    const struct {
        int Min;
        int Max;
    } cases[] = {{0, 1}, {0, 2}, {0, 7}, {-3, 3}, {100, 112}, {INT_MAX - 3, INT_MAX}};
    Random random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + ".." + std::to_string(c.Max));
        std::set<int> seen;
        // The widest case has 12 values, so the chance of 2000 draws missing a given one is
        // (11/12)^2000, practically zero. A gap therefore points at the mapping onto the range.
        for (int i = 0; i < 2000; ++i) {
            const int n = random.Range(c.Min, c.Max);
            ASSERT_GE(n, c.Min);
            ASSERT_LT(n, c.Max);
            seen.insert(n);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.Max - c.Min));
    }
    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, which does not fit an int, so a signed subtraction would
        // overflow.
        const int n = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
    }
    // An empty range gives its minimum.
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed bounds count as an empty range and give back the first argument; the float overload
    // below accepts them in either order.
    EXPECT_EQ(random.Range(7, 2), 7);
}

TEST(Random, IntegersAreUniform) {
    Random random(3);
    constexpr int BUCKETS = 10;
    constexpr int DRAWS = 100000;
    int counts[BUCKETS] = {};
    for (int i = 0; i < DRAWS; ++i) ++counts[random.Range(0, BUCKETS)];
    double chiSquare = 0;
    for (int count : counts) {
        const double expected = DRAWS / BUCKETS;
        // Each bucket expects 10000 draws, so one holding 10100 adds 100 * 100 / 10000 = 1 to the
        // sum.
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 27.9);  // p = 0.001 for 9 degrees of freedom
}

TEST(Random, FloatRangesIncludeBothBounds) {
    Random random(5);
    const struct {
        float A;
        float B;
    } cases[] = {{0.5f, 2.0f}, {2.0f, 0.5f}, {-1.0f, 1.0f}, {3.0f, 3.0f}, {-3.4e38f, 3.4e38f}};
    // The last case spans 6.8e38, more than a float can hold, so a width computed in float would
    // become infinite.
    for (const auto& c : cases) {
        const float low = std::min(c.A, c.B), high = std::max(c.A, c.B);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float f = random.Range(c.A, c.B);
            ASSERT_GE(f, low);
            ASSERT_LE(f, high);
            sum += f;
        }
        // The mean may stray from the midpoint by 2% of the width: for 0.5 to 2.0 that is 1.25
        // give or take 0.03. The extra 1e-6 leaves some room when both bounds are equal.
        EXPECT_NEAR(sum / 5000, (double(low) + high) / 2, (double(high) - low) * 0.02 + 1e-6);
    }
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.Value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // With 200000 even draws the smallest is expected near 1/200000 = 5e-6, far inside this limit;
    // the same holds at the top.
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
}

TEST(Random, KeysAreFreshAndOrderLikeOneUnsignedNumber) {
    // The first field is the high half, so it outweighs any value in the second.
    EXPECT_LT((Key128{0, UINT64_MAX}), (Key128{1, 0}));
    EXPECT_LT((Key128{1, 2}), (Key128{1, 3}));
    EXPECT_EQ((Key128{0xabc, 1}).ToString(), "0000000000000abc0000000000000001");

    Random random(11);
    std::set<Key128> keys;
    for (int i = 0; i < 10000; ++i) keys.insert(random.NewKey());
    // A set drops duplicates, so the full count means that no key came twice.
    EXPECT_EQ(keys.size(), 10000u);

    // Shuffling by sorting on fresh keys puts each element in each place equally often.
    constexpr int N = 4;
    int placed[N][N] = {};
    for (int round = 0; round < 8000; ++round) {
        std::vector<std::pair<Key128, int>> deck;
        for (int i = 0; i < N; ++i) deck.push_back({random.NewKey(), i});
        // Pairs compare by key first, so the element number would matter only if two keys were
        // equal.
        std::sort(deck.begin(), deck.end());
        for (int at = 0; at < N; ++at) ++placed[deck[at].second][at];
    }
    for (const auto& row : placed) {
        // 8000 rounds over 4 places give 2000 each, with a standard deviation of about sqrt(8000 *
        // 1/4 * 3/4) = 39, so 200 is roughly five deviations.
        for (int count : row) EXPECT_NEAR(count, 2000, 200);
    }
}

}  // namespace
