/*
 * Checks which value a weighted draw picks for a given random number, what range it asks the
 * random source for, and which inputs it refuses. PinnedRandom stands in for the engine's
 * generator, so draws can land exactly on the boundary between two shares; the ranges it records
 * also show whether a draw took place at all. One test uses the seeded engine generator instead
 * and compares proportions. The table-driven tests take their cases from structs whose names
 * become part of the test names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/Probabilities.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

// Hands out the given draws in order and remembers the ranges it was asked for.
class PinnedRandom {
public:
    explicit PinnedRandom(std::deque<float> draws) : draws_(std::move(draws)) {}

    // The returned function keeps a pointer to this object, so the PinnedRandom must outlive it.
    // Copies of the function use up the same queue of draws.
    Probabilities::RandomSource Source() {
        return [this](float min, float max) {
            // The range is recorded before the queue is checked, so even a draw too many shows in
            // Ranges(). The exception is a plain logic_error, which an EXPECT_THROW for the
            // derived invalid_argument does not accept.
            ranges_.emplace_back(min, max);
            if (draws_.empty()) throw std::logic_error("more draws than pinned");
            const float r = draws_.front();
            draws_.pop_front();
            return r;
        };
    }

    const std::vector<std::pair<float, float>>& Ranges() const { return ranges_; }

private:
    std::deque<float> draws_;
    std::vector<std::pair<float, float>> ranges_;
};

// Gives the very next float after f, the smallest possible step past a boundary. Above(0.0f) is
// the smallest positive float, not zero.
float Above(float f) {
    return std::nextafter(f, std::numeric_limits<float>::infinity());
}

// One pinned draw r against a list of weights. The expected value counts from 1, so it is the
// index of the chosen weight plus one.
struct DrawCase {
    std::string name;
    std::vector<float> weights;  // for the values 1, 2, 3, ...
    float r;
    int expected;

    // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class WeightedDrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDrawTest, PicksTheValueWhoseShareHoldsTheDraw) {
    const DrawCase& c = GetParam();
    std::vector<int> values;
    float total = 0.0f;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        values.push_back(static_cast<int>(i) + 1);
        // Summed as float, because the range check at the end compares exactly, without a
        // tolerance.
        total += c.weights[i];
    }
    PinnedRandom random({c.r});
    EXPECT_EQ(Probabilities::GetRandomValue(values, c.weights, random.Source()), c.expected);
    // One value costs exactly one draw. This is an ASSERT because the next line reads element 0.
    ASSERT_EQ(random.Ranges().size(), 1u);
    EXPECT_EQ(random.Ranges()[0], std::make_pair(0.0f, total));
}

// Weights {1, 2, 3} put the upper ends of the shares at 1, 3 and 6: a draw of 3 still gives value
// 2, the next float gives 3. When all weights are zero the range is 0 to 0, and the draw of 0
// falls to the first value. The lambda at the end supplies the test name suffix, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Probabilities, WeightedDrawTest,
    testing::Values(
        // A draw exactly on a boundary goes to the earlier value.
        DrawCase{"BottomEnd", {1, 2, 3}, 0.0f, 1}, DrawCase{"OnFirstBoundary", {1, 2, 3}, 1.0f, 1},
        DrawCase{"JustPastFirstBoundary", {1, 2, 3}, Above(1.0f), 2},
        DrawCase{"OnSecondBoundary", {1, 2, 3}, 3.0f, 2},
        DrawCase{"JustPastSecondBoundary", {1, 2, 3}, Above(3.0f), 3},
        DrawCase{"TopEnd", {1, 2, 3}, 6.0f, 3},
        // Leading zero weights: only a draw of exactly 0 reaches the first value.
        DrawCase{"LeadingZerosAtZero", {0, 0, 5}, 0.0f, 1},
        DrawCase{"LeadingZerosJustAboveZero", {0, 0, 5}, Above(0.0f), 3},
        DrawCase{"LeadingZerosAtTop", {0, 0, 5}, 5.0f, 3},
        // A zero weight between two others is skipped even on the boundary.
        DrawCase{"InnerZeroOnBoundary", {2, 0, 1}, 2.0f, 1},
        DrawCase{"InnerZeroPastBoundary", {2, 0, 1}, Above(2.0f), 3},
        // A zero last weight: the top end still belongs to the value before it.
        DrawCase{"TrailingZeroAtTop", {1, 1, 0}, 2.0f, 2}, DrawCase{"AllZero", {0, 0, 0}, 0.0f, 1},
        DrawCase{"SingleValue", {0}, 0.0f, 1}),
    [](const auto& info) { return info.param.name; });

TEST(ProbabilitiesTest, EngineDrawsFollowTheWeights) {
    // A fixed seed makes the counts below the same on each run.
    Random::InitState(99);
    const std::vector<char> values{'a', 'b', 'c'};
    const std::vector<float> weights{1, 3, 0};
    int a = 0;
    int b = 0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const char v = Probabilities::GetRandomValue(values, weights);
        // A zero weight must not come up even at the top end: a draw of exactly 4 belongs to 'b',
        // whose share ends there.
        ASSERT_NE(v, 'c');
        (v == 'a' ? a : b) += 1;
    }
    // Weight 1 out of 4 gives an expected share of 0.25. With 20000 draws the standard deviation
    // is about 0.003, so the tolerance is nearly five of them, or 300 draws either way.
    EXPECT_NEAR(static_cast<double>(a) / draws, 0.25, 0.015);
    EXPECT_EQ(a + b, draws);
}

TEST(ProbabilitiesTest, ManyValuesAreIndependentDrawsInOrder) {
    const std::vector<int> values{10, 20, 30};
    const std::vector<float> weights{1, 2, 3};
    // With boundaries at 1, 3 and 6, the draw 6 gives 30, 0 gives 10 and 2.5 gives 20. The
    // repeated 6 shows that a value stays available after it was picked.
    PinnedRandom random({6.0f, 0.0f, 6.0f, 6.0f, 2.5f});
    EXPECT_EQ(Probabilities::GetRandomValues(values, weights, 5, random.Source()),
              (std::vector<int>{30, 10, 30, 30, 20}));
    EXPECT_EQ(random.Ranges().size(), 5u);
}

TEST(ProbabilitiesTest, NoValuesDrawsNothing) {
    // Nothing is pinned, so a single draw would throw.
    PinnedRandom random({});
    EXPECT_TRUE(Probabilities::GetRandomValues(std::vector<int>{1, 2}, std::vector<float>{1, 1}, 0,
                                               random.Source())
                    .empty());
    EXPECT_TRUE(random.Ranges().empty());
    // A count of zero is a valid request with an empty result, while a negative count is an error.
    EXPECT_THROW(Probabilities::GetRandomValues(std::vector<int>{1}, std::vector<float>{1}, -1),
                 std::invalid_argument);
}

struct BadWeightsCase {
    std::string name;
    std::vector<int> values;
    std::vector<float> weights;

    friend void PrintTo(const BadWeightsCase& c, std::ostream* os) { *os << c.name; }
};

class BadWeightsTest : public testing::TestWithParam<BadWeightsCase> {};

// These cannot describe chances; drawing anyway would skew or crash silently.
TEST_P(BadWeightsTest, IsRefused) {
    const BadWeightsCase& c = GetParam();
    // A draw is pinned although none should be used: if bad weights were accepted, the call would
    // finish and fail the test for not throwing, rather than stop on an empty queue.
    PinnedRandom random({0.0f});
    EXPECT_THROW(Probabilities::GetRandomValue(c.values, c.weights, random.Source()),
                 std::invalid_argument);
    // The refusal comes before the random source is touched.
    EXPECT_TRUE(random.Ranges().empty());
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case breaks one rule. NaN needs its own case because comparisons such as w < 0 are false
// for it. In TotalTooLarge both weights are finite, but their float sum overflows to infinity.
INSTANTIATE_TEST_SUITE_P(Probabilities, BadWeightsTest,
                         testing::Values(BadWeightsCase{"NoValues", {}, {}},
                                         BadWeightsCase{"FewerWeights", {1, 2, 3}, {1, 1}},
                                         BadWeightsCase{"MoreWeights", {1, 2}, {1, 1, 1}},
                                         BadWeightsCase{"NegativeWeight", {1, 2}, {3, -1}},
                                         BadWeightsCase{"NotANumber", {1, 2}, {1, std::nanf("")}},
                                         BadWeightsCase{"Infinite", {1, 2}, {kInf, 1}},
                                         BadWeightsCase{"TotalTooLarge",
                                                        {1, 2},
                                                        {std::numeric_limits<float>::max(),
                                                         std::numeric_limits<float>::max()}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brickyard
