/*
 * Works out merges, placement and dealing on a plain grid of numbers, keeping nothing between
 * calls. A merge takes two steps: MergeArea gathers the connected equal cells, and MergePaths
 * routes them to the first cell of that list. Both searches use the same neighbours and equality
 * test. Dealing and restoring draw through one helper, which keeps a drawn number unlike the rest
 * of its group.
 */
#include "games/merged/MergedRules.h"

#include <algorithm>

#include "framework/WaveAlgorithm.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

auto Holds(std::int32_t number) {
    return [number](std::int32_t cell) { return cell == number; };
}

bool Contains(const std::vector<std::int32_t>& numbers, std::int32_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// A number from 1 to kHighestDealt that none of `taken` carries.
std::int32_t DrawDistinct(const std::vector<std::int32_t>& taken) {
    std::int32_t number = 0;
    // Redraws until the number is free, so one call may use several random draws. At least one
    // number from 1 to kHighestDealt must be missing from `taken`, or the loop would not end.
    do {
        number = Random::Range(1, MergedRules::kHighestDealt + 1);
    } while (Contains(taken, number));
    return number;
}

}  // namespace

MergedRules::Around::Around(const Board& board, Coords c) {
    for (const Coords n :
         {Coords{c.x, c.y + 1}, Coords{c.x, c.y - 1}, Coords{c.x - 1, c.y}, Coords{c.x + 1, c.y}}) {
        // Packs the neighbours that exist at the front, so a corner cell ends with count_ at 2 and
        // iteration stops there.
        if (board.InBounds(n)) cells_[count_++] = n;
    }
}

std::vector<Coords> MergedRules::MergeArea(const Board& board, Coords cell,
                                           std::int32_t bricksToMerge) {
    const std::int32_t number = board.at(cell);
    // Empty cells all hold 0 and would otherwise join up as a group.
    if (number == 0) return {};
    const auto around = [&board](Coords c) { return Around(board, c); };
    std::vector<Coords> area = WaveAlgorithm::GetArea(board, cell, around, Holds(number));
    if (static_cast<std::int32_t>(area.size()) < bricksToMerge) return {};
    return area;
}

std::vector<std::vector<Coords>> MergedRules::MergePaths(const Board& board,
                                                         const std::vector<Coords>& area) {
    std::vector<std::vector<Coords>> paths;
    if (area.empty()) return paths;
    const Coords target = area.front();
    // The group's cells must still hold their number here, so the paths are needed before the
    // merge changes the board.
    const auto same = Holds(board.at(target));
    const auto around = [&board](Coords c) { return Around(board, c); };
    paths.reserve(area.size() - 1);
    // paths[i - 1] belongs to area[i]: for (1,1), (1,2), (1,3) merging at (1,1), the last brick's
    // path is (1,2), (1,1).
    for (std::size_t i = 1; i < area.size(); ++i) {
        std::vector<Coords> path = WaveAlgorithm::GetPath(board, area[i], target, around, same);
        // The brick already stands on the first cell of its route.
        if (!path.empty()) path.erase(path.begin());
        paths.push_back(std::move(path));
    }
    return paths;
}

bool MergedRules::IsCanPlaceBricks(const Board& board, Coords cell, std::int32_t count) {
    if (board.at(cell) != 0) return false;
    if (count == 1) return true;
    for (const Coords n : Around(board, cell)) {
        if (board.at(n) == 0) return true;
    }
    return false;
}

bool MergedRules::IsCanPlaceBricks(const Board& board, std::int32_t count) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (IsCanPlaceBricks(board, {x, y}, count)) return true;
        }
    }
    return false;
}

std::int32_t MergedRules::DealtCount(const Board& board, std::int32_t count) {
    // Does not ask whether a single brick fits, so a full board also turns 2 into 1 and the loss
    // has to be found separately.
    if (count >= 2 && !IsCanPlaceBricks(board, count)) return count - 1;
    return count;
}

std::vector<std::int32_t> MergedRules::DrawNumbers(std::int32_t count) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < count; ++i) numbers.push_back(DrawDistinct(numbers));
    return numbers;
}

std::vector<std::int32_t> MergedRules::RestoredNumbers(const std::vector<std::int32_t>& stored,
                                                       std::int32_t maxCount,
                                                       std::string& problems) {
    problems.clear();
    // A negative maxCount becomes 0 before the cast, which would otherwise make it a huge size.
    const auto count = std::min(stored.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    if (stored.size() > count) {
        problems = std::to_string(stored.size()) + " waiting numbers, only the first " +
                   std::to_string(count) + " are kept";
    }
    std::vector<std::int32_t> numbers(stored.begin(),
                                      stored.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::int32_t& number : numbers) {
        if (number >= 1) continue;
        if (!problems.empty()) problems += "; ";
        problems += "the waiting number " + std::to_string(number) + " is drawn afresh";
        // Compared with the whole group, later numbers included: stored {0, 3} gets a first number
        // other than 3.
        number = DrawDistinct(numbers);
    }
    return numbers;
}

}  // namespace brickyard
