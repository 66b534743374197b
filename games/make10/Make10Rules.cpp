#include "games/make10/Make10Rules.h"

#include <algorithm>
#include <functional>

#include "platform/Random.h"

namespace brickyard {

namespace {

// Running sums of a figure's work grid: the column's below a cell and the row's to its
// left, passed on through gaps.
struct Sums {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// Walks the shape's bricks in brick order, asking `choose` for each number not given,
// with the largest the brick may take.
void Walk(const FiguresMake10::Shape& shape, const Make10Rules::Bounds& bounds,
          const std::vector<std::int32_t>& given,
          const std::function<std::int32_t(std::int32_t limit)>& choose,
          std::vector<std::int32_t>& numbers) {
    const auto rows = static_cast<std::int32_t>(shape.size());
    const auto columns = static_cast<std::int32_t>(shape.front().size());
    Grid<Sums> sums(columns, rows);
    numbers.clear();
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const std::int32_t below = r > 0 ? sums.at(c, r - 1).column : 0;
            const std::int32_t left = c > 0 ? sums.at(c - 1, r).row : 0;
            if (shape[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)] != 1) {
                sums.at(c, r) = {below, left};
                continue;
            }
            if (numbers.size() < given.size()) {
                numbers.push_back(given[numbers.size()]);
                continue;
            }
            const std::int32_t limit =
                std::min({bounds.maxNumber - below - (rows - r),
                          bounds.maxNumber - left - (columns - c), bounds.maxValue});
            const std::int32_t n = choose(limit);
            sums.at(c, r) = {below + n, left + n};
            numbers.push_back(n);
        }
    }
}

}  // namespace

std::int64_t Make10Rules::RowSum(const Values& values, std::int32_t y) {
    std::int64_t sum = 0;
    for (std::int32_t x = 0; x < values.Width(); ++x) sum += values.at(x, y);
    return sum;
}

std::int64_t Make10Rules::ColumnSum(const Values& values, std::int32_t x) {
    std::int64_t sum = 0;
    for (std::int32_t y = 0; y < values.Height(); ++y) sum += values.at(x, y);
    return sum;
}

Make10Rules::Lines Make10Rules::GetBrickLines(const Values& values, Coords cell,
                                              std::int32_t maxNumber) {
    Lines lines;
    lines.target = cell;
    if (RowSum(values, cell.y) == maxNumber) {
        ++lines.count;
        for (std::int32_t x = 0; x < values.Width(); ++x) {
            if (values.at(x, cell.y) != 0) lines.cells.push_back({x, cell.y});
        }
    }
    if (ColumnSum(values, cell.x) == maxNumber) {
        ++lines.count;
        for (std::int32_t y = 0; y < values.Height(); ++y) {
            if (values.at(cell.x, y) != 0) lines.cells.push_back({cell.x, y});
        }
    }
    return lines;
}

Make10Rules::Lines Make10Rules::BestLines(const Values& values,
                                          const std::vector<Coords>& candidates,
                                          std::int32_t maxNumber) {
    Lines best;
    for (const Coords cell : candidates) {
        Lines lines = GetBrickLines(values, cell, maxNumber);
        if (lines.count > best.count) best = std::move(lines);
    }
    return best;
}

std::vector<Coords> Make10Rules::OccupiedCells(const Values& values) {
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < values.Width(); ++x) {
        for (std::int32_t y = 0; y < values.Height(); ++y) {
            if (values.at(x, y) != 0) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<std::int32_t> Make10Rules::DrawNumbers(const FiguresMake10::Shape& shape,
                                                   const Bounds& bounds,
                                                   const std::vector<std::int32_t>& given) {
    std::vector<std::int32_t> numbers;
    // Bounds are checked when the game is authored; were they not, the draw still keeps
    // to minValue rather than ask for an empty range.
    const auto draw = [&](std::int32_t limit) {
        return Random::Range(bounds.minValue, std::max(limit, bounds.minValue) + 1);
    };
    Walk(shape, bounds, given, draw, numbers);
    return numbers;
}

bool Make10Rules::BoundsHold(const Bounds& bounds) {
    if (bounds.minValue < 1 || bounds.maxValue < bounds.minValue) return false;
    // A later limit only shrinks as earlier numbers grow in its row or column, so the
    // tightest case is among the draws that take either end of their range.
    for (const auto& shape : FiguresMake10::Figures()) {
        std::int32_t bricks = 0;
        for (const auto& row : shape)
            bricks += static_cast<std::int32_t>(std::count(row.begin(), row.end(), 1));
        for (std::uint32_t ends = 0; ends < (1u << bricks); ++ends) {
            std::uint32_t step = 0;
            bool tight = false;
            const auto pick = [&](std::int32_t limit) {
                tight = tight || limit < bounds.minValue;
                return (ends >> step++) & 1u ? limit : bounds.minValue;
            };
            std::vector<std::int32_t> numbers;
            Walk(shape, bounds, {}, pick, numbers);
            if (tight) return false;
        }
    }
    return true;
}

}  // namespace brickyard
