/*
 * Answers questions about a board without changing it: what a merge makes and scores, which bricks
 * fall, where the holes are and how high new numbers may go. Row 0 is the bottom and 0 marks a
 * hole. Falls gives its moves in an order that callers must keep when they apply them, as Fallen
 * does on a copy.
 */
#include "games/get11/Get11Rules.h"

#include <algorithm>
#include <limits>

namespace brickyard {

namespace {

std::int32_t SaturatedSum(std::int32_t a, std::int32_t b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Adding in 64 bits and then capping keeps the largest 32-bit number where it is instead of
    // overflowing.
    return static_cast<std::int32_t>(std::min(std::int64_t{a} + std::int64_t{b}, kMax));
}

}  // namespace

std::int32_t Get11Rules::MergedNumber(std::int32_t number) {
    return SaturatedSum(number, 1);
}

std::int32_t Get11Rules::ScoreAfter(std::int32_t score, std::int32_t merged) {
    return SaturatedSum(score, merged);
}

std::int32_t Get11Rules::Highest(const Board& board) {
    std::int32_t highest = 0;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y)
            highest = std::max(highest, board.at(x, y));
    }
    return highest;
}

// A highest number of 4 allows up to 3, 5 allows 4, and 6 or more allows 5, so from 4 on a new
// brick stays below the highest.
std::int32_t Get11Rules::NewNumberMax(std::int32_t highest) {
    if (highest > 5) return 5;
    if (highest == 5) return 4;
    return 3;
}

std::vector<Get11Rules::Fall> Get11Rules::Falls(const Board& board) {
    std::vector<Fall> falls;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        // Each column fills from the bottom: the next brick lands on the lowest free row.
        std::int32_t landing = 0;
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (board.at(x, y) == 0) continue;
            // A brick already on its landing row is no fall, but it still takes that row.
            if (landing != y) falls.push_back({{x, y}, {x, landing}});
            ++landing;
        }
    }
    return falls;
}

Get11Rules::Board Get11Rules::Fallen(const Board& board) {
    Board fallen = board;
    for (const Fall& fall : Falls(board)) {
        fallen.at(fall.to) = fallen.at(fall.from);
        fallen.at(fall.from) = 0;
    }
    return fallen;
}

std::vector<Coords> Get11Rules::EmptyCells(const Board& board) {
    std::vector<Coords> cells;
    // Rows are the outer loop because this order decides which hole gets which drawn number.
    for (std::int32_t y = 0; y < board.Height(); ++y) {
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            if (board.at(x, y) == 0) cells.push_back({x, y});
        }
    }
    return cells;
}

bool Get11Rules::HasMerge(const Board& board, const Neighbours& neighbours) {
    // A group of two or more exists exactly when two neighbours share a number.
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            const std::int32_t number = board.at(x, y);
            // Holes side by side are not a pair.
            if (number < 1) continue;
            for (const Coords n : neighbours({x, y})) {
                if (board.at(n) == number) return true;
            }
        }
    }
    return false;
}

}  // namespace brickyard
