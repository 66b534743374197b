/*
 * Decides which numbers a stored board and its previews may hold, and packs the tests with their
 * descriptions for GameState.
 */
#include "games/number_lines/NumberLinesRange.h"

#include <limits>
#include <string>

namespace brickyard {

namespace {

// NumberLinesTurn::RandomNumber deals 1 to 8; the opening bricks go up to 1 << 5.
constexpr std::int32_t kHighestOpening = 32;

// A power of two has a single bit set, so clearing its lowest bit leaves 0.
bool IsPowerOfTwoUpTo(std::int64_t number, std::int64_t highest) {
    return number >= 1 && number <= highest && (number & (number - 1)) == 0;
}

}  // namespace

bool NumberLinesRange::IsReachable(std::int32_t number, std::int32_t bricksToMerge) {
    // The saturated value is no such product, so the loop would refuse it.
    if (number == std::numeric_limits<std::int32_t>::max()) return true;
    std::int64_t n = number;
    while (n >= 1) {
        // With 3 to merge, 144 goes to 48 and then 16, which passes; 100 leaves a remainder and
        // fails.
        if (IsPowerOfTwoUpTo(n, kHighestOpening)) return true;
        // Dividing by 1 would never end.
        if (bricksToMerge < 2 || n % bricksToMerge != 0) return false;
        n /= bricksToMerge;
    }
    return false;
}

GameState::Range NumberLinesRange::Of(std::int32_t bricksToMerge) {
    GameState::Range range;
    range.cells = {[bricksToMerge](double v) {
                       return v == 0.0 || IsReachable(static_cast<std::int32_t>(v), bricksToMerge);
                   },
                   "0 or a number up to 32 times a power of " + std::to_string(bricksToMerge)};
    range.previews = {[bricksToMerge](double v) {
                          return v <= 0.0 ||
                                 IsReachable(static_cast<std::int32_t>(v), bricksToMerge);
                      },
                      "a number a cell can hold"};
    return range;
}

}  // namespace brickyard
