/*
 * Limits the numbers a stored cell may hold by the board's size: 25 cells allow up to 2 * 25 + 5 -
 * 1 = 54.
 */
#include "games/get11/Get11Range.h"

#include <cstdint>
#include <limits>
#include <string>

#include "games/get11/Get11Rules.h"

namespace brickyard {

GameState::Range Get11Range::Of(Coords size) {
    const std::int64_t cells = std::int64_t{size.x} * std::int64_t{size.y};
    // The largest possible highest number yields the top dealt number, 5.
    const std::int64_t dealt = Get11Rules::NewNumberMax(std::numeric_limits<std::int32_t>::max());
    const auto highest = static_cast<double>(2 * cells + dealt - 1);
    GameState::Range range;
    range.cells = {[highest](double v) { return v <= highest; },
                   "at most " + std::to_string(2 * cells + dealt - 1)};
    return range;
}

}  // namespace brickyard
