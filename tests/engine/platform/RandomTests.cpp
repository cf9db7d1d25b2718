// Tests for Random and Pcg32: the generator matches the published PCG32 output, a seed replays
// its sequence, and every range holds its bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { Random::InitState(0x5EED); }

    // A mix of every kind of draw, so a replay covers them all.
    static std::vector<double> Draws(int count) {
        std::vector<double> draws;
        for (int i = 0; i < count; ++i) {
            draws.push_back(Random::Value());
            draws.push_back(Random::Range(-50, 50));
            draws.push_back(Random::Range(-2.0f, 3.0f));
        }
        return draws;
    }
};

TEST(RandomPcg32Test, MatchesTheReferenceOutput) {
    // The first outputs of O'Neill's pcg32 demo, seeded with 42 on stream 54.
    Pcg32 generator(42, 54);
    for (uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(generator.NextUInt(), expected);
}

TEST(RandomPcg32Test, BoundedDrawsStayBelowTheBound) {
    Pcg32 generator(7, 3);
    EXPECT_EQ(generator.NextBounded(0), 0u);
    for (uint32_t bound : {1u, 3u, 1000u, 0x80000001u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 2000; ++i) ASSERT_LT(generator.NextBounded(bound), bound) << bound;
    }
}

TEST(RandomPcg32Test, StreamsDiffer) {
    Pcg32 a(1, 1), b(1, 2);
    bool differ = false;
    for (int i = 0; i < 4; ++i) differ |= a.NextUInt() != b.NextUInt();
    EXPECT_TRUE(differ);
}

TEST_F(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::InitState(1234);
    std::vector<double> first = Draws(200);
    Random::InitState(1234);
    EXPECT_EQ(Draws(200), first);

    Random::InitState(1235);
    EXPECT_NE(Draws(200), first);
}

TEST_F(RandomTest, ValueStaysInUnitInterval) {
    Random::InitState(99);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Spread over the whole interval, not stuck in part of it.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, IntRangeHoldsItsBoundsAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{0, 6}, Case{-3, 4}, Case{INT_MAX - 2, INT_MAX},
                   Case{INT_MIN, INT_MIN + 5}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(c.max) - c.min);
    }
    // The widest range spans both signs without overflowing.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, FloatRangeHoldsItsBounds) {
    struct Case {
        float min, max;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{-5.0f, 5.0f}, Case{1e6f, 1e6f + 1.0f}, Case{3.0f, -1.0f},
                   Case{-3.0e38f, 3.0e38f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float lowest = hi, highest = lo;
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        const double span = static_cast<double>(hi) - lo;
        EXPECT_LT(lowest, lo + span * 0.01);
        EXPECT_GT(highest, hi - span * 0.01);
    }
}

TEST_F(RandomTest, DegenerateRangesGiveTheMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(-1.0f, std::numeric_limits<float>::quiet_NaN()), -1.0f);
    EXPECT_EQ(Random::Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

}  // namespace
}  // namespace engine
