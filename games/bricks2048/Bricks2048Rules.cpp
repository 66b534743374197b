/*
 * Answers the game's rule questions on a grid of numbers where 0 is an empty cell and y counts up
 * from the bottom row. No state is kept between calls: the dealing functions draw from Random, and
 * Settle changes the grid it is given. The order of draws and scans matters, as it decides the
 * numbers dealt and how falls are listed.
 */
#include "games/bricks2048/Bricks2048Rules.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Mathf.h"
#include "platform/Random.h"

namespace brickyard {

std::int32_t Bricks2048Rules::GetRandomNumber() {
    return 1 << Random::Range(1, 5);
}

std::int32_t Bricks2048Rules::GetColorIndex(std::int32_t number) {
    if (number < 2) return 0;
    // Rounding absorbs any floating-point error in the logarithm: 2 gives 0, 4 gives 1 and 16
    // gives 3.
    return Mathf::RoundToInt(std::log2(static_cast<double>(number)) - 1.0);
}

bool Bricks2048Rules::IsBrickNumber(std::int32_t number) {
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is
    // 8.
    return number >= 2 && (number & (number - 1)) == 0;
}

std::vector<std::int32_t> Bricks2048Rules::OpeningRow(std::int32_t width) {
    std::vector<std::int32_t> powers;
    // Stopping at exponent 30 keeps the shift within int32, so a width above 30 still yields 30
    // numbers.
    for (std::int32_t p = 1; p <= width && p < 31; ++p) powers.push_back(1 << p);
    std::vector<std::int32_t> row;
    row.reserve(powers.size());
    while (!powers.empty()) {
        const auto i =
            static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(powers.size())));
        row.push_back(powers[i]);
        powers.erase(powers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return row;
}

std::int32_t Bricks2048Rules::MergedNumber(std::int32_t number, std::size_t size) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto clamped =
        static_cast<std::int32_t>(std::min<std::size_t>(size, static_cast<std::size_t>(kMax)));
    // Multiplied in 64 bits so that the cap below sees the true product. Three bricks of 8 count
    // as four and make 32.
    const std::int64_t merged = std::int64_t{number} * Mathf::ClosestPowerOfTwo(clamped);
    // Beyond the largest power of two that fits, the brick stays the largest.
    return static_cast<std::int32_t>(std::min<std::int64_t>(merged, std::int64_t{1} << 30));
}

bool Bricks2048Rules::CanEnter(const Values& values, Coords cell) {
    return values.InBounds(cell) && values.at(cell) == 0;
}

std::optional<std::int32_t> Bricks2048Rules::TapTarget(const Values& values, Coords from,
                                                       std::int32_t column) {
    if (column < 0 || column >= values.Width()) return std::nullopt;
    const std::int32_t step = column < from.x ? -1 : 1;
    // x advances before the test, so the brick's own cell is not checked but the tapped column is.
    // From column 2, a tap on 0 with column 1 filled returns 2.
    for (std::int32_t x = from.x; x != column;) {
        x += step;
        if (values.at(x, from.y) != 0) return from.x;
    }
    return column;
}

std::vector<Bricks2048Rules::Drop> Bricks2048Rules::Settle(Values& values) {
    std::vector<Drop> drops;
    for (std::int32_t x = 0; x < values.Width(); ++x) {
        // Going upward, each brick falls onto cells already settled: 0, 2, 0, 4 becomes 2, 4, 0,
        // 0, with falls 1 to 0 and 3 to 1.
        for (std::int32_t y = 0; y < values.Height(); ++y) {
            if (values.at(x, y) == 0) continue;
            std::int32_t to = y;
            while (to > 0 && values.at(x, to - 1) == 0) --to;
            // A resting brick must be skipped, or the move below would write it and then zero the
            // same cell.
            if (to == y) continue;
            values.at(x, to) = values.at(x, y);
            values.at(x, y) = 0;
            drops.push_back({{x, y}, {x, to}});
        }
    }
    return drops;
}

std::optional<std::string> Bricks2048Rules::StoredGameProblem(
    const std::vector<std::int32_t>& field, Coords size, std::int32_t currentBrick,
    std::int32_t nextBrick) {
    const auto cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    if (field.size() != cells) return "its board has " + std::to_string(field.size()) + " cells";
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != 0 && !IsBrickNumber(field[i])) {
            return "cell " + std::to_string(i) + " holds " + std::to_string(field[i]);
        }
    }
    const Coords spawn = SpawnCell(size);
    // The field is stored column by column, and the length check above keeps this index inside it.
    // On a 5 by 7 board the spawn cell (2, 6) is index 20.
    if (field[static_cast<std::size_t>(spawn.x * size.y + spawn.y)] != 0)
        return "its spawn cell is taken";
    if (!IsBrickNumber(currentBrick)) return "its falling brick is " + std::to_string(currentBrick);
    if (!IsBrickNumber(nextBrick)) return "its next brick is " + std::to_string(nextBrick);
    return std::nullopt;
}

}  // namespace brickyard
