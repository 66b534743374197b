/*
 * Checks the rules of the rings game on hand-drawn boards: which sets fit a cell, which lines
 * complete and score, how many colours are in play, how a set is dealt and which stored slots are
 * accepted. RingsPicture puts the top text row at the highest y, so (0, 0) is the bottom-left
 * cell, and the slots of a cell run big, middle, small. The dealing tests take two routes:
 * scripted values pin the exact order and bounds of the draws, while seeded runs check shares and
 * invariants over many deals.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "games/rings/RingsRules.h"
#include "games/rings/support/RingsPicture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

TEST(RingsRulesTest, ASetFitsWhenNoSlotIsTakenTwiceWhateverTheColours) {
    struct Case {
        const char* cell;
        const char* set;
        bool fits;
    };
    // Fitting is decided slot by slot, and the colour in a taken slot does not matter. "12." fails
    // on "0.." because both use the big slot, while an empty set fits even the full cell "012".
    const Case cases[] = {
        {"0.1", ".2.", true},   // a middle ring between a big and a small one
        {".1.", ".1.", false},  // the middle slot is taken, same colour
        {".1.", ".3.", false},  // ... or another
        {"...", "12.", true},  {"0..", "12.", false}, {"012", "...", true}, {"012", "..3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RingsRules::CanMerge(Cell(c.cell), Cell(c.set)), c.fits)
            << c.cell << " <- " << c.set;
    }
}

TEST(RingsRulesTest, CellColoursAndTheOneColourCell) {
    EXPECT_EQ(RingsRules::GetColors(Cell("1.1")), (std::vector<std::int32_t>{1, 1}))
        << "one entry per ring";
    // A full cell of one colour gives that colour. Mixed colours, or a missing ring as in "44.",
    // give nullopt, so callers must test the result before using it.
    EXPECT_EQ(RingsRules::OneColor(Cell("444")), 4);
    EXPECT_EQ(RingsRules::OneColor(Cell("012")), std::nullopt);
    EXPECT_EQ(RingsRules::OneColor(Cell("44.")), std::nullopt) << "only a full cell";
    EXPECT_EQ(RingsRules::Merged(Cell("0.1"), Cell(".5.")), Cell("051"));
    EXPECT_EQ(RingsRules::FreeStates(Cell(".5.")), 2);
}

TEST(RingsRulesTest, ALineNeedsOneColourInEveryCellInAnySize) {
    // The left column holds colour 2 as a big, a middle and a small ring, so size plays no part in
    // a match. The bottom row has three rings of different colours and must not count.
    const RingValues board = RingsPicture({
        "2.. ... ...",
        ".2. 1.. ...",
        "..2 ..0 3..",
    });
    const auto lines = RingsRules::CompletedLines(board);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].cells, (std::vector<Coords>{{0, 0}, {0, 1}, {0, 2}}))
        << "the left column, bottom first";
    EXPECT_EQ(lines[0].colors, std::vector<std::int32_t>{2});
}

TEST(RingsRulesTest, LinesAreFoundInColumnsRowsAndBothDiagonals) {
    struct Case {
        const char* what;
        RingValues board;
        std::vector<Coords> cells;
    };
    // Cells are expected in a fixed order, by rising x here, and the comparison depends on it. The
    // falling diagonal therefore starts at the top left, (0, 2), and ends at (2, 0).
    const Case cases[] = {
        {"row",
         RingsPicture({"... ... ...", "1.. .1. ..1", "... ... ..."}),
         {{0, 1}, {1, 1}, {2, 1}}},
        {"rising",
         RingsPicture({"... ... 3..", "... .3. ...", "..3 ... ..."}),
         {{0, 0}, {1, 1}, {2, 2}}},
        {"falling",
         RingsPicture({"5.. ... ...", "... 5.. ...", "... ... .5."}),
         {{0, 2}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        const auto lines = RingsRules::CompletedLines(c.board);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].cells, c.cells) << c.what;
    }
    // Three occupied cells are not enough: the 2 in the middle breaks the row of 1s.
    EXPECT_TRUE(
        RingsRules::CompletedLines(RingsPicture({"1.. 2.. 1..", "... ... ...", "... ... ..."}))
            .empty());
}

TEST(RingsRulesTest, ADoubledColourScoresTwoAndTwoLinesCountTheSharedCellOnce) {
    RingValues doubled = RingsPicture({
        "... ... ...",
        "... ... ...",
        "1.1 .1. 1.4",
    });
    // Lines have to be found before scoring, because ScoreLines takes the matched rings off the
    // board it is given.
    const auto one = RingsRules::CompletedLines(doubled);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(RingsRules::ScoreLines(doubled, one), 4) << "2 + 1 + 1 rings, one line";
    // All the rings of the line's colour are gone, both from the doubled cell too, but the small 4
    // that shared a cell with a 1 stays.
    EXPECT_EQ(doubled, RingsPicture({"... ... ...", "... ... ...", "... ... ..4"}));

    // The bottom row and the left column share the corner, which holds colour 1 once.
    RingValues crossing = RingsPicture({
        "1.. ... ...",
        ".1. ... ...",
        "..1 1.. .1.",
    });
    const auto two = RingsRules::CompletedLines(crossing);
    ASSERT_EQ(two.size(), 2u);
    // Five different cells hold one matching ring each, and the sum is multiplied by the number of
    // lines: 5 * 2 = 10. Counting the corner once per line would give 6 * 2 = 12.
    EXPECT_EQ(RingsRules::ScoreLines(crossing, two), (3 + 2) * 2);
}

TEST(RingsRulesTest, ColoursInPlayFollowTheThresholdsWithinTheMost) {
    const std::vector<std::int32_t> thresholds = {20, 50, 100, 200, 350};
    // Each threshold reached adds one colour to the start count of 3, and reaching it exactly is
    // enough: 19 gives 3, 20 gives 4. At 350 all five are reached, 3 + 5 = 8.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 3}, {19, 3}, {20, 4}, {49, 4}, {50, 5}, {100, 6}, {200, 7}, {350, 8}, {9999, 8}};
    for (const auto& [score, colours] : cases) {
        EXPECT_EQ(RingsRules::ColorsCount(score, 3, 8, thresholds), colours) << score;
    }
    // Five thresholds on top of 6 would make 11, so the limit of 8 decides.
    EXPECT_EQ(RingsRules::ColorsCount(9999, 6, 8, thresholds), 8) << "clamped to the most";
    EXPECT_EQ(RingsRules::ColorsCount(500, 3, 8, {}), 3) << "no thresholds: the start count";
}

// A random source that hands out the values it was given, in order.
struct Scripted {
    std::deque<std::int32_t> integers;
    std::deque<float> floats;
    // The bounds asked for in each integer draw, in call order, so a test can check what was being
    // chosen from as well as the outcome.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;

    // The returned functions hold a pointer to this object, so it must outlive them and stay where
    // it is. A script needs a value for each draw, since front() on an empty deque is undefined.
    // The float draw ignores its bounds and does not record them.
    RingsRules::DealRandom Source() {
        return {[this](std::int32_t min, std::int32_t max) {
                    ranges.emplace_back(min, max);
                    const std::int32_t v = integers.front();
                    integers.pop_front();
                    return v;
                },
                [this](float, float) {
                    const float v = floats.front();
                    floats.pop_front();
                    return v;
                }};
    }
};

TEST(RingsRulesTest, ADealDrawsSlotThenWeightedColourThenTheSecondWithoutTheFirst) {
    const RingValues board = RingsPicture({"0.. 01. 012", "... 0.. 012", "012 012 012"});
    Scripted random;
    // Two rings; the cells with two free slots or more are (0, 1), (0, 2), (1, 1): the
    // second, (0, 2) = "0..", leaves slots 1 and 2; slot index 1 (small); colour by weight.
    random.integers = {1, 1, 1, 0};
    // With colour 2 taken out, colours 0 and 1 remain with weight 1 each, and 0.5 falls in the
    // share of colour 0.
    random.floats = {2.5f, 0.5f};  // weights 1,1,1: 2.5 -> colour 2; then (0,1): 0.5 -> 0
    const RingCell set = RingsRules::DealSet(board, {0, 1, 2}, {1, 1, 1}, random.Source());
    // The first ring goes to the small slot with colour 2, the second to the middle slot with
    // colour 0.
    EXPECT_EQ(set, Cell(".02"));
    // Upper bounds are exclusive: two ring counts, three candidate cells, two free slots, then the
    // one slot left. Adding, dropping or reordering a draw in DealSet changes this list.
    EXPECT_EQ(random.ranges,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {0, 3}, {0, 2}, {0, 1}}));
}

TEST(RingsRulesTest, AFullBoardGetsALoneBigOrSmallRing) {
    const RingValues full = RingsPicture({"012 012 012", "012 012 012", "012 012 012"});
    // No ring fits anywhere, yet DealSet must still hand out a set.
    EXPECT_EQ(RingsRules::MaxRingsCount(full), 0);
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::InitState(seed);
        const RingCell set =
            RingsRules::DealSet(full, {0, 1, 2}, {1, 1, 1}, RingsRules::DealRandom::Engine());
        EXPECT_EQ(RingsRules::FreeStates(set), 2) << "one ring";
        EXPECT_EQ(set[1], RingsRules::kEmpty) << "big or small, never middle";
    }
}

TEST(RingsRulesTest, SingleRingColoursFollowTheWeights) {
    // Every cell has one free slot: each deal is a single ring.
    const RingValues board = RingsPicture({"01. 01. 01.", "01. 01. 01.", "01. 01. 01."});
    Random::InitState(9);
    std::map<std::int32_t, int> seen;
    constexpr int kDeals = 8000;
    for (int i = 0; i < kDeals; ++i) {
        const RingCell set =
            RingsRules::DealSet(board, {0, 1, 2}, {1, 1, 2}, RingsRules::DealRandom::Engine());
        // The big and middle slots must be empty, because the small slot is the one free in this
        // board. The colour is compared with itself here; the counts below check it.
        ASSERT_EQ(set, (RingCell{-1, -1, set[2]}));
        ++seen[set[2]];
    }
    // Weights 1, 1, 2 add up to 4, so the expected counts are 2000, 2000 and 4000. The tolerance
    // of 200 is more than four standard deviations for these counts, which leaves room for
    // ordinary scatter.
    EXPECT_NEAR(seen[0], kDeals / 4, kDeals / 40);
    EXPECT_NEAR(seen[1], kDeals / 4, kDeals / 40);
    EXPECT_NEAR(seen[2], kDeals / 2, kDeals / 40);
}

TEST(RingsRulesTest, EveryDealHasDifferentSizesAndColoursAndFitsSomeCell) {
    Random::InitState(5);
    for (int round = 0; round < 500; ++round) {
        // Slots are filled independently, so cells may repeat a colour and boards may already hold
        // complete lines. Dealing has to cope with such boards too.
        RingValues board(3, 3, RingsRules::kEmptyCell);
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                for (auto& slot : board.at(x, y))
                    slot = Random::Range(0, 3) == 0 ? RingsRules::kEmpty : Random::Range(0, 4);
            }
        }
        const RingCell set = RingsRules::DealSet(board, {0, 1, 2, 3}, {1, 1, 1, 1},
                                                 RingsRules::DealRandom::Engine());
        const auto colours = RingsRules::GetColors(set);
        ASSERT_GE(colours.size(), 1u);
        ASSERT_LE(colours.size(), 2u);
        if (colours.size() == 2) {
            EXPECT_NE(colours[0], colours[1]);
        }
        // On a full board the lone ring fits nowhere, so the fit check is skipped. The checks on
        // ring count and colours above still apply to it.
        if (RingsRules::MaxRingsCount(board) == 0) continue;
        bool fits = false;
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y)
                fits = fits || RingsRules::CanMerge(board.at(x, y), set);
        }
        EXPECT_TRUE(fits) << "round " << round;
    }
}

TEST(RingsRulesTest, StoredSlotsAreThreeKnownColoursOrEmpty) {
    // With 8 colours the valid numbers are 0 to 7, plus -1 for an empty slot, so 8 and -2 are
    // refused. The list must also have exactly three entries; shorter, longer and empty ones fail.
    const std::pair<std::vector<std::int32_t>, bool> cases[] = {
        {{-1, -1, -1}, true}, {{0, 7, -1}, true},    {{0, 8, -1}, false}, {{-2, 0, 0}, false},
        {{0, 0}, false},      {{0, 0, 0, 0}, false}, {{}, false},
    };
    for (const auto& [slots, valid] : cases)
        EXPECT_EQ(RingsRules::IsValidStored(slots, 8), valid) << slots.size();
}

}  // namespace
}  // namespace brickyard
